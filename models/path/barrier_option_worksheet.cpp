// Worksheet functions over the barrier option: BRRR and its twin.
#include "addin/frame.h"
#include "models/path/barrier_option.h"

namespace {

// Price, Strike, IntRt, Yield, Vol, ExpDays, BarrPr, Rebate, OptType, KnockType, RetType; the
// routine takes the volatility third. An OptType other than 0, 1 or 2 prices as NaN: #NUM!.
CellResult brrr_body(const double* a, int ret) {
    return brrr(a[0], a[1], a[4], a[2], a[3], a[5], a[6], a[7], truncate_to_int(a[8]),
                truncate_to_int(a[9]), ret);
}

}  // namespace

QX_WORKSHEET(BRRR, 11, direct_function(ret_type(0, 5), brrr_body))
QX_WORKSHEET(xBRRR, 11, direct_function(ret_type(0, 5), brrr_body))
