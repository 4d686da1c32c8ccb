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
    // Each entry is an offset from the tail pointer that price_strip receives, so this order must
    // match the worksheet argument order after the month arguments. For example, astrip2m_body
    // passes a + 10, so Strike is read from a[11] and RetMonth from a[18].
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

// These pointers are borrowed, not owned, and must outlive the price_strip call. next and end are
// passed on as the models' t1 and T. n is the month count, and price_strip reads n entries from
// every array.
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
    // For scalar outputs this is 0, so RetMonth is ignored. For per-month outputs, a RetMonth of
    // 2.7 with n = 3 gives out[1], while 0.5 or 3 with n = 2 gives -1 and #NUM!.
    const int at = strip_output_index(ret, tail[kRetMonth], m.n);
    if (at < 0 || !strip_months_valid(m.settles, m.n)) return CellResult::refuse(xlerrNum);
    // Both values reach the model as ints; the header has opttype's units digit choose put (0) or
    // call (anything else).
    const int set_days = truncate_to_int(tail[kSetDays]), opttype = truncate_to_int(tail[kOpttype]);
    // The buffer is sized n because per-month outputs fill every entry. Scalar outputs use out[0],
    // which exists because strip_months_valid has already required n >= 1.
    std::vector<double> out(m.n);
    bool priced;
    if (monthly_volume != nullptr) {
        std::vector<double> daily(m.n);
        // Volume is spread over the same truncated day count that make_strip uses, so 2100 over 21
        // settlement days weighs each day by 100. The validation above keeps each truncated count
        // at 1 or more, so the division never divides by zero.
        for (int k = 0; k < m.n; ++k) daily[k] = monthly_volume[k] / std::trunc(m.settles[k]);
        // The models take to_exp before t1 and T. Next_rng and End_rng become the windows t1 and
        // T.
        priced = asian_strip_volume(m.F, tail[kStrike], tail[kIntRt], m.sigma, daily.data(),
                                    tail[kCorrel], tail[kSetPrice], m.settles, set_days,
                                    tail[kToExp], m.next, m.end, opttype, m.n, ret, out.data());
    } else {
        priced = asian_strip(m.F, tail[kStrike], tail[kIntRt], m.sigma, tail[kCorrel],
                             tail[kSetPrice], m.settles, set_days, tail[kToExp], m.next, m.end,
                             opttype, m.n, ret, out.data());
    }
    // The months were already checked, so here false means a RetType outside 0..9.
    if (!priced) return CellResult::refuse(xlerrNum);
    // strip_model writes the price to out[0] and then the output asked for. For Price, out[0]
    // stays the price, and scalar sensitivities overwrite it.
    return out[at];
}

// Price_rng, Vol_rng, Next_rng, End_rng, Settles_rng, then the tail; n the shortest range.
CellResult astrip_body(const RangeArgs& a, int ret) {
    // Ranges 0..4 map to F, sigma, next, end and settles. Cells past the shortest range are never
    // read.
    const MonthArrays m{a.range[0].cells, a.range[1].cells, a.range[2].cells, a.range[3].cells,
                        a.range[4].cells, a.shortest_range()};
    // The tail begins at argument 5, right after the five ranges.
    return price_strip(m, nullptr, &a.scalar[5], ret);
}

// Price_rng, Vol_rng, Volume_rng, Next_rng, End_rng, Settles_rng, then the tail.
CellResult astripmv_body(const RangeArgs& a, int ret) {
    // Volume_rng, range 2, is skipped here and passed separately as monthly_volume, so Next, End
    // and Settles come from ranges 3..5.
    const MonthArrays m{a.range[0].cells, a.range[1].cells, a.range[3].cells, a.range[4].cells,
                        a.range[5].cells, a.shortest_range()};
    // The tail starts one argument later than in ASTRIP because of the extra range.
    return price_strip(m, a.range[2].cells, &a.scalar[6], ret);
}

// Price1, Price2, Vol1, Vol2, Next1, Next2, End1, End2, Settle1, Settle2, then the tail.
CellResult astrip2m_body(const double* a, int ret) {
    // Each array is a pair of consecutive arguments, month one then month two: prices at a[0..1],
    // volatilities at a[2..3], and so on up to settlement days at a[8..9].
    const MonthArrays m{a + 0, a + 2, a + 4, a + 6, a + 8, 2};
    // The tail follows the ten month arguments.
    return price_strip(m, nullptr, a + 10, ret);
}

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, Next1, Next2, End1, End2, Settle1, Settle2, then the
// tail: the strip on the adjusted windows and second-month volatility.
CellResult adj_astrip2m_body(const double* a, int ret) {
    // These stack arrays are filled by adj_strip_window and read by price_strip before this
    // function returns.
    double next[2], end[2], vol[2];
    // adj_strip_window takes (next, end, vol, sig), which sit at a + 6, a + 8, a + 2 and a + 4,
    // not in argument order. vol's first entry is copied unchanged, so only the second month's
    // volatility can move.
    adj_strip_window(a + 6, a + 8, a + 2, a + 4, next, end, vol);
    // Prices come straight from the arguments, settlement days from a[10..11], and volatilities
    // from the adjusted vol rather than the contract Vol.
    const MonthArrays m{a + 0, vol, next, end, a + 10, 2};
    return price_strip(m, nullptr, a + 12, ret);
}

// Each value is the argument position of RetType: the month arguments plus kRetType, which is 7.
// That gives 5 + 7 = 12 for ASTRIP, 6 + 7 = 13 for ASTRIPMV, 10 + 7 = 17 for the two-month form
// and 12 + 7 = 19 for the adjusted one.
constexpr int kAstripRetType = 12, kAstripmvRetType = 13, kTwoMonthRetType = 17,
              kAdjTwoMonthRetType = 19;


// What a user reads about these functions (format in addin/description.h).
constexpr const char kAstripDoc[] = R"(
purpose | Call or put on the average of daily settlements over a strip of monthly contracts, each
  month with its own price, volatility and fixing window: its value or one of its sensitivities.
Price_rng | forward price of each month, one row or column (at most 256 months)
Vol_rng | volatility of each month's price, as a decimal a year
Next_rng | years to each month's next fixing
End_rng | years to each month's last fixing
Settles_rng | settlement days of each month, whole numbers of 1 or more
)" QX_DOC_STRIP_TAIL QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9) R"(
refuses | #VALUE! when the ranges are neither all ranges of more than one cell nor, with every
  other argument, all single numbers
)" QX_DOC_REFUSES_STRIP R"(
note | The strip has as many months as the shortest range; all times are in years.
example | ASTRIP({100,102,104},{0.3,0.3,0.3},{0.1,0.18,0.26},{0.16,0.24,0.33},{21,20,22},0,100,
  0.05,0.9,0,0.35,1,0,1)
)";

// The example is ASTRIP's with Volume_rng inserted as the third argument.
constexpr const char kAstripmvDoc[] = R"(
purpose | Call or put on the volume-weighted average of daily settlements over a strip of monthly
  contracts: its value or one of its sensitivities.
Price_rng | forward price of each month, one row or column (at most 256 months)
Vol_rng | volatility of each month's price, as a decimal a year
Volume_rng | volume of each month, spread evenly over its settlement days
Next_rng | years to each month's next fixing
End_rng | years to each month's last fixing
Settles_rng | settlement days of each month, whole numbers of 1 or more
)" QX_DOC_STRIP_TAIL QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9) R"(
refuses | #VALUE! when the ranges are neither all ranges of more than one cell nor, with every
  other argument, all single numbers
)" QX_DOC_REFUSES_STRIP R"(
note | The strip has as many months as the shortest range; all times are in years.
example | ASTRIPMV({100,102,104},{0.3,0.3,0.3},{2100,2000,2200},{0.1,0.18,0.26},{0.16,0.24,0.33},
  {21,20,22},0,100,0.05,0.9,0,0.35,1,0,1)
)";

// The example holds the first two months of ASTRIP's example, with ToExp 0.25.
constexpr const char kAstrip2mDoc[] = R"(
purpose | Call or put on the average of daily settlements over a strip of two monthly contracts
  given as single numbers: its value or one of its sensitivities.
Price1 | forward price of the first month, in the currency of the quote
Price2 | forward price of the second month
Vol1 | volatility of the first month's price, as a decimal a year
Vol2 | volatility of the second month's price, as a decimal a year
Next1 | years to the first month's next fixing
Next2 | years to the second month's next fixing
End1 | years to the first month's last fixing
End2 | years to the second month's last fixing
Settle1 | settlement days of the first month, a whole number of 1 or more
Settle2 | settlement days of the second month, a whole number of 1 or more
)" QX_DOC_STRIP_TAIL QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9)
    QX_DOC_REFUSES_STRIP R"(
note | ASTRIP over two months; all times are in years.
example | ASTRIP2m(100,102,0.3,0.3,0.1,0.18,0.16,0.24,21,20,0,100,0.05,0.9,0,0.25,1,0,1)
)";

// Sig is listed between Vol and Next, matching the a + 4 offset that adj_astrip2m_body reads.
constexpr const char kAdjAstrip2mDoc[] = R"(
purpose | Call or put on the average of daily settlements over two monthly contracts whose
  volatility during averaging differs from their contract volatility: its value or one of its
  sensitivities.
Price1 | forward price of the first month, in the currency of the quote
Price2 | forward price of the second month
Vol1 | contract volatility of the first month, as a decimal a year
Vol2 | contract volatility of the second month, as a decimal a year
Sig1 | volatility of the first month during averaging, as a decimal a year
Sig2 | volatility of the second month during averaging, as a decimal a year
Next1 | years to the first month's next fixing
Next2 | years to the second month's next fixing
End1 | years to the first month's last fixing
End2 | years to the second month's last fixing
Settle1 | settlement days of the first month, a whole number of 1 or more
Settle2 | settlement days of the second month, a whole number of 1 or more
)" QX_DOC_STRIP_TAIL QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9)
    QX_DOC_REFUSES_STRIP R"(
note | The fixing windows and the second month's volatility are adjusted for the difference
  between Sig and Vol, then priced as ASTRIP2m; all times are in years.
example | AdjASTRIP2m(100,102,0.3,0.3,0.35,0.35,0.1,0.18,0.16,0.24,21,20,0,100,0.05,0.9,0,0.25,
  1,0,1)
)";

// This is the description of the dASTRIP export attached to ASTRIP below, where settlement days
// are ints and arrays carry an explicit count.
constexpr const char kDAstripDoc[] = R"(
purpose | Call or put on the average of daily settlements over a strip of monthly contracts, as
  ASTRIP.
Price | (const double*) forward price of each month
Vol | (const double*) volatility of each month, as a decimal a year
Next | (const double*) years to each month's next fixing
End | (const double*) years to each month's last fixing
Settles | (const int*) settlement days of each month
count | (int) number of months
SetDays | (int) fixings already taken over the whole strip
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Correl | (double) correlation between the months, -1 to 1
SetPrice | (double) average of the fixings already taken
ToExp | (double) years to payment
Opttype | (int) 0 a put, any other number a call
RetType | (int) 0..9 as for ASTRIP
RetMonth | (int) the month, 1 to count, of a monthly output
)" QX_DOC_STATUS R"(
refuses | status -1 when count is below 0, Strike, SetPrice or ToExp is below 0, Correl is outside
  -1..1, a price or volatility is below 0, RetType is outside 0..9, or RetMonth names no month
  where a monthly output is asked for
note | Differs from ASTRIP: arrays by pointer with their count, and settlement days as ints.
example | dASTRIP(price, vol, next, end, settles, 3, 0, 100, 0.05, 0.9, 0, 0.35, 1, 0, 1, &status)
  with the three months of ASTRIP's example
same as | ASTRIP({100,102,104},{0.3,0.3,0.3},{0.1,0.18,0.26},{0.16,0.24,0.33},{21,20,22},0,100,
  0.05,0.9,0,0.35,1,0,1)
)";

// This single object serves both xASTRIP and ASTRIP. ret_type_at names RetType's position (12) and
// its range, 0 to kAsianStripRetTypes - 1, which is 9.
constexpr WorksheetFunction kAstrip = described(
    kAstripDoc, range_function(5, ret_type_at(kAstripRetType, 0, kAsianStripRetTypes - 1),
                               ranges_or_all_numbers, astrip_body));
// The two-month forms take plain numbers with no ranges, so the month count is fixed at 2 by
// astrip2m_body.
constexpr WorksheetFunction kAstrip2m = described(
    kAstrip2mDoc,
    direct_function(ret_type_at(kTwoMonthRetType, 0, kAsianStripRetTypes - 1), astrip2m_body));
// RetType sits two positions later than in ASTRIP2m because of Sig1 and Sig2.
constexpr WorksheetFunction kAdjAstrip2m = described(
    kAdjAstrip2mDoc,
    direct_function(ret_type_at(kAdjTwoMonthRetType, 0, kAsianStripRetTypes - 1), adj_astrip2m_body));

}  // namespace

// The argument counts are the month arguments plus the nine tail arguments: 5 + 9 = 14, 6 + 9 =
// 15, 10 + 9 = 19 and 12 + 9 = 21. The x and plain names share one function object, and only
// ASTRIP adds the dASTRIP export.
QX_WORKSHEET(xASTRIP, 14, kAstrip)
QX_WORKSHEET(ASTRIP, 14, with_export("dASTRIP", kDAstripDoc, kAstrip))
QX_WORKSHEET(ASTRIPMV, 15,
             described(kAstripmvDoc,
                       range_function(6, ret_type_at(kAstripmvRetType, 0, kAsianStripRetTypes - 1),
                                      ranges_or_all_numbers, astripmv_body)))
QX_WORKSHEET(xASTRIP2m, 19, kAstrip2m)
QX_WORKSHEET(ASTRIP2m, 19, kAstrip2m)
QX_WORKSHEET(xAdjASTRIP2m, 21, kAdjAstrip2m)
QX_WORKSHEET(AdjASTRIP2m, 21, kAdjAstrip2m)
