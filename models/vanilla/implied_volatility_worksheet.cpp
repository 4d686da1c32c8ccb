// Worksheet functions over the implied volatilities: EIMPVOL, IMPVOLAB and their x twins. The
// statuses -1 (premium not bracketed) and -2 (no convergence) are returned as numbers.
#include "addin/frame.h"
#include "models/vanilla/implied_volatility.h"
#include "models/day_count.h"

namespace {

constexpr int kMinSteps = 1;

// CallPutStr, Premium, Price, Strike, ExpDays, IntRt, Yield, MaxVol, Accuracy, Maxiter.
CellResult eimpvol_body(const double* a, int) {
    return implied_vol_european(truncate_to_int(a[0]), a[1], a[2], a[3], a[4] / kDaysPerYear, a[5],
                                a[6], a[7], a[8], truncate_to_int(a[9]));
}

// Premium, Price, Strike, IntRt, Yield, MaxVol, ExpDays, OptType, Nsteps, Accuracy. Up to 1000
// lattices per call: Nsteps outside 1..2000 is refused with #NUM!, and so is an Accuracy below 0,
// which no search can meet (it would run all 1000 lattices only to report no convergence).
CellResult impvolab_body(const double* a, int) {
    const int steps = truncate_to_int(a[8]);
    if (steps < kMinSteps || steps > kAmericanImpliedMaxSteps) return CellResult::refuse(xlerrNum);
    if (!(a[9] >= 0)) return CellResult::refuse(xlerrNum);
    return implied_vol_american(a[0], a[1], a[2], a[6] / kDaysPerYear, a[3], a[4], a[5],
                                truncate_to_int(a[7]), steps, a[9]);
}

}  // namespace

QX_WORKSHEET(EIMPVOL, 10, direct_function(no_ret_type(), eimpvol_body))
QX_WORKSHEET(xEIMPVOL, 10, direct_function(no_ret_type(), eimpvol_body))
QX_WORKSHEET(IMPVOLAB, 10, direct_function(no_ret_type(), impvolab_body))
QX_WORKSHEET(xIMPVOLAB, 10, direct_function(no_ret_type(), impvolab_body))
