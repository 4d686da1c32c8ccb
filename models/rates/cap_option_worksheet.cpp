// Worksheet functions over the option on a cap or floor: XCAP and its twin.
#include "addin/frame.h"
#include "models/day_count.h"
#include "models/rates/cap_option.h"

namespace {

// Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, Qty_rng, then StripVol, CfStrike, CompStrike,
// OptExpDays, OptIntRt, OptType, RetType, Tsteps. The model takes CompStrike before CfStrike, and
// the option's rate twice: as the discount rate and as the tree's carry.
CellResult xcap_body(const RangeArgs& args, int) {
    const double* s = args.scalar;
    const double steps = s[12];
    if (!tree_steps_accepted(steps)) return CellResult::refuse(xlerrNum);
    const int n = args.shortest_range();
    double exp_years[kMaxRangeCells];
    for (int k = 0; k < n; ++k) exp_years[k] = args.range[3].cells[k] / kDaysPerYear;
    return xcap(args.range[0].cells, args.range[1].cells, args.range[2].cells, exp_years, args.range[4].cells,
                s[5], s[7], s[6], s[8] / kDaysPerYear, s[9], s[9], truncate_to_int(steps), n,
                truncate_to_int(s[10]), truncate_to_int(s[11]));
}

}  // namespace

QX_WORKSHEET(XCAP, 13, range_function(5, no_ret_type(), ranges_or_all_numbers, xcap_body))
QX_WORKSHEET(xXCAP, 13, range_function(5, no_ret_type(), ranges_or_all_numbers, xcap_body))
