// Worksheet functions over the strip models: ASTRIP and xASTRIP (ranges of months), ASTRIPMV
// (volume-weighted), ASTRIP2m and xASTRIP2m (two months as numbers), AdjASTRIP2m and
// xAdjASTRIP2m (two months with the window adjustment).
#include <cmath>
#include <vector>

#include "addin/frame.h"
#include "models/asian/asian_strip.h"

namespace {

// The arguments every strip function ends with, in this order.
enum TailArg {
    kSetDays,
    kStrike,
    kIntRt,
    kCorrel,
    kSetPrice,
    kToExp,
    kOpttype,
    kRetType,
    kRetMonth,
    kTailArgs,
};

struct MonthArrays {
    const double* F;
    const double* sigma;
    const double* next;
    const double* end;
    const double* settles;
    int n;
};

// Prices months m with the tail arguments; monthly_volume (total volume of each month), when
// given, weighs the average by daily volume. A RetMonth outside 1..n where a per-month output
// is read, or a month without a settlement day, is #NUM!.
CellResult price_strip(const MonthArrays& m, const double* monthly_volume, const double* tail,
                       int ret) {
    const int at = strip_output_index(ret, tail[kRetMonth], m.n);
    if (at < 0 || !strip_months_valid(m.settles, m.n)) return CellResult::refuse(xlerrNum);
    const int set_days = truncate_to_int(tail[kSetDays]), opttype = truncate_to_int(tail[kOpttype]);
    std::vector<double> out(m.n);
    bool priced;
    if (monthly_volume != nullptr) {
        std::vector<double> daily(m.n);
        for (int k = 0; k < m.n; ++k) daily[k] = monthly_volume[k] / std::trunc(m.settles[k]);
        priced = asian_strip_volume(m.F, tail[kStrike], tail[kIntRt], m.sigma, daily.data(),
                                    tail[kCorrel], tail[kSetPrice], m.settles, set_days,
                                    tail[kToExp], m.next, m.end, opttype, m.n, ret, out.data());
    } else {
        priced = asian_strip(m.F, tail[kStrike], tail[kIntRt], m.sigma, tail[kCorrel],
                             tail[kSetPrice], m.settles, set_days, tail[kToExp], m.next, m.end,
                             opttype, m.n, ret, out.data());
    }
    if (!priced) return CellResult::refuse(xlerrNum);
    return out[at];
}

// Price_rng, Vol_rng, Next_rng, End_rng, Settles_rng, then the tail; n the shortest range.
CellResult astrip_body(const RangeArgs& a, int ret) {
    const MonthArrays m{a.range[0].cells, a.range[1].cells, a.range[2].cells, a.range[3].cells,
                        a.range[4].cells, a.shortest_range()};
    return price_strip(m, nullptr, &a.scalar[5], ret);
}

// Price_rng, Vol_rng, Volume_rng, Next_rng, End_rng, Settles_rng, then the tail.
CellResult astripmv_body(const RangeArgs& a, int ret) {
    const MonthArrays m{a.range[0].cells, a.range[1].cells, a.range[3].cells, a.range[4].cells,
                        a.range[5].cells, a.shortest_range()};
    return price_strip(m, a.range[2].cells, &a.scalar[6], ret);
}

// Price1, Price2, Vol1, Vol2, Next1, Next2, End1, End2, Settle1, Settle2, then the tail.
CellResult astrip2m_body(const double* a, int ret) {
    const MonthArrays m{a + 0, a + 2, a + 4, a + 6, a + 8, 2};
    return price_strip(m, nullptr, a + 10, ret);
}

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, Next1, Next2, End1, End2, Settle1, Settle2, then the
// tail: the strip on the adjusted windows and second-month volatility.
CellResult adj_astrip2m_body(const double* a, int ret) {
    double next[2], end[2], vol[2];
    adj_strip_window(a + 6, a + 8, a + 2, a + 4, next, end, vol);
    const MonthArrays m{a + 0, vol, next, end, a + 10, 2};
    return price_strip(m, nullptr, a + 12, ret);
}

constexpr int kAstripRetType = 12, kAstripmvRetType = 13, kTwoMonthRetType = 17,
              kAdjTwoMonthRetType = 19;

}  // namespace

QX_WORKSHEET(xASTRIP, 14, range_function(5, ret_type_at(kAstripRetType, 0, kStripRetTypes - 1),
                                         ranges_or_all_numbers, astrip_body))
QX_WORKSHEET(ASTRIP, 14, range_function(5, ret_type_at(kAstripRetType, 0, kStripRetTypes - 1),
                                        ranges_or_all_numbers, astrip_body))
QX_WORKSHEET(ASTRIPMV, 15, range_function(6, ret_type_at(kAstripmvRetType, 0, kStripRetTypes - 1),
                                          ranges_or_all_numbers, astripmv_body))
QX_WORKSHEET(xASTRIP2m, 19, direct_function(ret_type_at(kTwoMonthRetType, 0, kStripRetTypes - 1),
                                            astrip2m_body))
QX_WORKSHEET(ASTRIP2m, 19, direct_function(ret_type_at(kTwoMonthRetType, 0, kStripRetTypes - 1),
                                           astrip2m_body))
QX_WORKSHEET(xAdjASTRIP2m, 21,
             direct_function(ret_type_at(kAdjTwoMonthRetType, 0, kStripRetTypes - 1),
                             adj_astrip2m_body))
QX_WORKSHEET(AdjASTRIP2m, 21,
             direct_function(ret_type_at(kAdjTwoMonthRetType, 0, kStripRetTypes - 1),
                             adj_astrip2m_body))
