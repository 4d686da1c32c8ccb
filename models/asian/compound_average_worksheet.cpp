// Worksheet function over the compound option on an average price option: CMPASN, nine contract
// ranges (or single numbers) then eight numbers.
#include <climits>

#include "addin/frame.h"
#include "models/asian/compound_average.h"
#include "models/day_count.h"

namespace {

enum CmpasnArg {
    kPrice, kIntRt, kVol1, kVol2, kSetPrice, kTotDays, kSetDays, kToNext, kExpDays,
    kCmpVol, kAsnStrike, kCompStrike, kCmpExpDays, kCmpIntRt, kCmpOptType, kRetType, kTsteps,
};

// The step count and the averaging window are checked as given, before any truncation; the
// counts of fixings are truncated, the days turned into years.
CellResult cmpasn_body(const RangeArgs& a, int ret) {
    const double steps = a.scalar[kTsteps];
    if (!(steps >= 1 && steps <= kCompoundAverageMaxSteps)) return CellResult::refuse(xlerrNum);
    const double window = a.range[kExpDays].cells[0] - a.range[kToNext].cells[0];
    if (!(window <= kCompoundAverageMaxWindowDays)) return CellResult::refuse(xlerrNum);
    const int count = a.shortest_range();
    int tot_days[kMaxRangeCells], set_days[kMaxRangeCells];
    double to_next[kMaxRangeCells], expiry[kMaxRangeCells];
    for (int i = 0; i < count; ++i) {
        tot_days[i] = truncate_to_int(a.range[kTotDays].cells[i]);
        set_days[i] = truncate_to_int(a.range[kSetDays].cells[i]);
        to_next[i] = a.range[kToNext].cells[i] / kDaysPerYear;
        expiry[i] = a.range[kExpDays].cells[i] / kDaysPerYear;
    }
    const AverageContracts contracts{a.range[kPrice].cells, a.range[kIntRt].cells,
                                     a.range[kVol1].cells,  a.range[kVol2].cells,
                                     a.range[kSetPrice].cells, tot_days, set_days, to_next,
                                     expiry, count};
    return compound_average(contracts, a.scalar[kCmpVol], a.scalar[kCompStrike],
                            a.scalar[kAsnStrike], a.scalar[kCmpExpDays] / kDaysPerYear,
                            a.scalar[kCmpIntRt], truncate_to_int(steps),
                            truncate_to_int(a.scalar[kCmpOptType]), ret);
}

}  // namespace

// RetType 0..5 and 11 on; 6..10 are refused by the model.
QX_WORKSHEET(CMPASN, 17,
             range_function(kCmpVol, ret_type_at(kRetType, 0, INT_MAX), ranges_or_all_numbers,
                            cmpasn_body))
