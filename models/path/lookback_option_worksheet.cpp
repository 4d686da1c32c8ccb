// Worksheet functions over the lookback option: LKBK and its twin.
#include "addin/frame.h"
#include "models/path/lookback_option.h"
#include "models/day_count.h"

namespace {


// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType: all seven outputs, RetType picks.
void lkbk_body(const double* a, PricingResult& out) {
    lkbk(a[0], a[1], a[2], a[3], a[4], a[5], truncate_to_int(a[6]), kDaysPerYear, out);
}

}  // namespace

QX_WORKSHEET(LKBK, 8, array_function(ret_type(0, 6), lkbk_body))
QX_WORKSHEET(xLKBK, 8, array_function(ret_type(0, 6), lkbk_body))
