// Worksheet functions over the geometric conditioning model: AGC and its twin xAGC.
#include "addin/frame.h"
#include "models/asian/geometric_conditioning.h"

namespace {

// Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType: the day
// counts and OptType truncated; the model takes the last fixing day before the first.
CellResult agc_body(const double* a, int ret) {
    return geometric_conditioning(a[0], a[1], a[2], a[3], a[4], a[5], a[6], truncate_to_int(a[8]),
                                  truncate_to_int(a[7]), truncate_to_int(a[9]), ret);
}

}  // namespace

// RetType 9 is accepted and answers the model's marker.
QX_WORKSHEET(xAGC, 11, direct_function(ret_type(0, kGeometricOutputs), agc_body))
QX_WORKSHEET(AGC, 11, direct_function(ret_type(0, kGeometricOutputs), agc_body))
