// Worksheet function over the strip of daily spread options: OSTRIPSPRD.
#include "addin/frame.h"
#include "addin/xloper.h"
#include "models/twoasset/daily_spread_strip.h"

namespace {

// Price1, Price2, Vol1m, Vol1d, Vol2m, Vol2d, Correlm, Correld, Strike, NowToSet, BegDays,
// EndDays, IntRt, PctIndex, BasisOffset, FwdStFlag, OptType, RetType: days stay days; FwdStFlag
// and OptType are truncated. A strip the model refuses (day counts out of bounds, no day) is
// #NUM!.
CellResult ostripsprd_body(const double* a, int ret) {
    double result = 0.0;
    if (!ostripsprd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                    a[12], a[13], a[14], truncate_to_int(a[15]), truncate_to_int(a[16]), ret,
                    &result)) {
        return CellResult::refuse(xlerrNum);
    }
    return result;
}

}  // namespace

QX_WORKSHEET(OSTRIPSPRD, 18, direct_function(ret_type(0, kSpreadStripLast), ostripsprd_body))
