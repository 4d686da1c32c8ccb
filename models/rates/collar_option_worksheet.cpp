// Worksheet functions over the options on collars: XCOL and XCOL2 with their twins, and XCOL3.
#include "addin/frame.h"
#include "models/day_count.h"
#include "models/rates/cap_option.h"
#include "models/rates/collar_option.h"

namespace {

// Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, then SwapVol, VolSpread, OptExpDays, Cap, Floor,
// OptIntRt, Tsteps and, by function, OptType and RetType.
constexpr int kTstepsAt = 10;

// Calls model with the strip (expiries in years) and the shared arguments, once the step count
// is accepted; the count is checked before truncation.
template <class Model>
CellResult with_collar_args(const RangeArgs& args, Model model) {
    const double steps = args.scalar[kTstepsAt];
    if (!tree_steps_accepted(steps)) return CellResult::refuse(xlerrNum);
    const int n = args.shortest_range();
    double exp_years[kMaxRangeCells];
    for (int k = 0; k < n; ++k) exp_years[k] = args.range[3].cells[k] / kDaysPerYear;
    const double* s = args.scalar;
    return model(args.range[0].cells, args.range[1].cells, args.range[2].cells, exp_years, s[4], s[5],
                 s[6] / kDaysPerYear, s[7], s[8], s[9], truncate_to_int(steps), n);
}

CellResult xcol_body(const RangeArgs& args, int) {
    return with_collar_args(args, [](auto... strip) { return xcol(strip...); });
}

CellResult xcol2_body(const RangeArgs& args, int) {
    const int ret = truncate_to_int(args.scalar[11]);
    return with_collar_args(args, [ret](auto... strip) { return xcol2(strip..., ret); });
}

CellResult xcol3_body(const RangeArgs& args, int) {
    const int opt_type = truncate_to_int(args.scalar[11]), ret = truncate_to_int(args.scalar[12]);
    return with_collar_args(args, [=](auto... strip) { return xcol3(strip..., opt_type, ret); });
}

}  // namespace

QX_WORKSHEET(XCOL, 11, range_function(4, no_ret_type(), ranges_or_all_numbers, xcol_body))
QX_WORKSHEET(xXCOL, 11, range_function(4, no_ret_type(), ranges_or_all_numbers, xcol_body))
QX_WORKSHEET(XCOL2, 12, range_function(4, no_ret_type(), ranges_or_all_numbers, xcol2_body))
QX_WORKSHEET(xXCOL2, 12, range_function(4, no_ret_type(), ranges_or_all_numbers, xcol2_body))
QX_WORKSHEET(XCOL3, 13, range_function(4, no_ret_type(), ranges_or_all_numbers, xcol3_body))
