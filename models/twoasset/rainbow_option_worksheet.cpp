// Worksheet functions over the rainbow model: RBOW and its twin xRBOW.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/rainbow_option.h"

namespace {

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType. The one rate is
// the discount rate and both carry rates; ExpDays reaches the model in days. A negative price,
// strike or volatility gives no price (or a negative one) and is refused like an impossible
// correlation; an expired option is priced at its payoff.
CellResult rbow_body(const double* a, int ret) {
    const int type = truncate_to_int(a[8]);
    if (type < kRainbowCallOnMax || type > kRainbowBestOfCash) return CellResult::refuse(xlerrNum);
    if (a[0] < 0 || a[1] < 0 || a[2] < 0 || a[4] < 0 || a[5] < 0 || !is_correlation(a[6])) {
        return CellResult::refuse(xlerrNum);
    }
    return rbow(a[0], a[1], a[2], a[3], a[3], a[3], a[7], a[4], a[5], a[6], type, ret);
}

}  // namespace

QX_WORKSHEET(RBOW, 10, direct_function(ret_type(0, 10), rbow_body))
QX_WORKSHEET(xRBOW, 10, direct_function(ret_type(0, 10), rbow_body))
