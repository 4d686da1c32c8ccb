// Worksheet functions over the annual strip of daily options: YRSTRIP and its twin.
#include "addin/frame.h"
#include "addin/xloper.h"
#include "models/asian/annual_strip.h"

namespace {

enum YrstripArg {
    kPriceRng, kStrikeRng, kIntRtRng, kVolRng, kToSetRng, kBegDaysRng, kEndDaysRng, kQtyRng,
    kAnnualQty, kOpttype, kRetType, kYrstripArgs
};
constexpr int kYrstripRanges = kQtyRng + 1;
static_assert(kYrstripArgs == 11, "YRSTRIP takes eleven arguments");

// Eight ranges (or single numbers) of per-contract inputs, as many contracts as the shortest
// holds; AnnualQty; Opttype passed whole; RetType as the result code. A units digit of 9 names no
// output: #NUM!, like a code out of range.
CellResult yrstrip_body(const RangeArgs& a, int code) {
    const auto cells = [&](int arg) { return a.range[arg].cells; };
    double result = 0.0;
    if (!yrstrip(cells(kPriceRng), cells(kStrikeRng), cells(kIntRtRng), cells(kVolRng),
                 cells(kToSetRng), cells(kBegDaysRng), cells(kEndDaysRng), cells(kQtyRng),
                 a.scalar[kAnnualQty], truncate_to_int(a.scalar[kOpttype]), a.shortest_range(),
                 code, &result)) {
        return CellResult::refuse(xlerrNum);
    }
    return result;
}

constexpr WorksheetFunction kYrstrip = range_function(
    kYrstripRanges, ret_type(0, kAnnualStripMaxCode), ranges_or_all_numbers, yrstrip_body);

}  // namespace

QX_WORKSHEET(xYRSTRIP, 11, kYrstrip)
QX_WORKSHEET(YRSTRIP, 11, kYrstrip)
