// Worksheet functions over the compound option: CMPDV and its twin.
#include "addin/frame.h"
#include "models/path/compound_option.h"

namespace {

// Price, StrOver, StrUnder, TimeOver, TimeUnder, IntRt, Yield, FwdVol, Vol, OptType, RetType;
// times in days.
CellResult cmpdv_body(const double* a, int ret) {
    return cmpdv(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], truncate_to_int(a[9]), ret);
}

}  // namespace

QX_WORKSHEET(CMPDV, 11, direct_function(ret_type(0, 5), cmpdv_body))
QX_WORKSHEET(xCMPDV, 11, direct_function(ret_type(0, 5), cmpdv_body))
