// Worksheet functions over the Wilcox spread option: WSPRD and its twin xWSPRD.
#include "addin/frame.h"
#include "models/twoasset/wilcox_spread.h"
#include "models/day_count.h"

namespace {


// FwdSpd, Strike, IntRt, Vol, ExpDays, OptType, RetType. A negative volatility would price the
// call below its discounted intrinsic value: refused.
CellResult wsprd_body(const double* a, int ret) {
    if (a[3] < 0) return CellResult::refuse(xlerrNum);
    return wsprd(a[0], a[1], a[2], a[3], a[4] / kDaysPerYear, truncate_to_int(a[5]), ret);
}

}  // namespace

QX_WORKSHEET(WSPRD, 7, direct_function(ret_type(0, 8), wsprd_body))
QX_WORKSHEET(xWSPRD, 7, direct_function(ret_type(0, 8), wsprd_body))
