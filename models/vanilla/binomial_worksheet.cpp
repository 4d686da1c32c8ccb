// Worksheet functions over the lattice models: AMERB with its twin xAMERB, and WARRANT.
#include "addin/frame.h"
#include "models/vanilla/binomial.h"
#include "models/day_count.h"

namespace {

constexpr int kMinSteps = 2;  // gamma reads the second level of the lattice

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, Nsteps, RetType; OptType whole (2 is a
// call). A step count outside 2..20000, or a negative price or strike, which the lattice would
// price into a number with no meaning, leaves the result unwritten: #NUM!. The price and the
// delta come from the first lattice alone, the same numbers either way: for them the three
// bumped lattices of the other outputs are not run.
void amerb_body(const double* a, PricingResult& out) {
    const int steps = truncate_to_int(a[7]);
    if (steps < kMinSteps || steps > kBinomialMaxSteps) return;
    if (a[0] < 0 || a[1] < 0) return;
    const int ret = truncate_to_int(a[8]);
    const int mode = ret == kBinomialPrice || ret == kBinomialDelta ? kBinomialPriceOnly : kBinomialAll;
    binomial_american(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                      out.v, mode, steps);
}

// Price, Strike, IntRt, Yield, Vol, toVested, toExp (years), Nwar, Nshr, WarType, RetType.
// No shares outstanding leaves no dilution ratio, and a negative price or strike no meaning:
// #NUM!.
CellResult warrant_body(const double* a, int ret) {
    if (a[8] == 0 || a[0] < 0 || a[1] < 0) return CellResult::refuse(xlerrNum);
    return warrant_sensitivity(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                               truncate_to_int(a[9]), ret);
}

}  // namespace

QX_WORKSHEET(AMERB, 9, array_function(ret_type(0, 8), amerb_body))
QX_WORKSHEET(xAMERB, 9, array_function(ret_type(0, 8), amerb_body))
QX_WORKSHEET(WARRANT, 11, direct_function(ret_type(0, 5), warrant_body))
