// Worksheet functions over the American approximation: AMER and its twin xAMER.
#include "addin/frame.h"
#include "models/vanilla/american.h"
#include "models/day_count.h"

namespace {

constexpr int kModeDigit = 10;  // OptType: units digit call/put, tens digit the mode

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType. OptType splits by truncating
// remainder and quotient, so -1 is a quick call and -11 a full one. A negative price or strike
// has no meaning (the intrinsic path would price it all the same): left unwritten, #NUM!.
void amer_body(const double* a, PricingResult& out) {
    if (a[0] < 0 || a[1] < 0) return;
    const int opt_type = truncate_to_int(a[6]);
    double scratch = 0.0;
    american_baw(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], opt_type % kModeDigit,
                 slots_into(out, &scratch), opt_type / kModeDigit);
}

}  // namespace

QX_WORKSHEET(AMER, 8, array_function(ret_type(0, 7), amer_body))
QX_WORKSHEET(xAMER, 8, array_function(ret_type(0, 7), amer_body))
