// Worksheet functions over the lookback option: LKBK and its twin.
#include "addin/frame.h"
#include "models/path/lookback_option.h"
#include "models/day_count.h"

namespace {


// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType: all seven outputs, RetType picks;
// the value alone needs none of the ten bumped values, and is the same number without them.
void lkbk_body(const double* a, PricingResult& out) {
    const int opt_type = truncate_to_int(a[6]);
    if (truncate_to_int(a[7]) == 0) {
        out[0] = lkbk_value(a[0], a[1], a[2], a[3], a[4], a[5], opt_type, kDaysPerYear);
        return;
    }
    lkbk(a[0], a[1], a[2], a[3], a[4], a[5], opt_type, kDaysPerYear, out);
}

}  // namespace

QX_WORKSHEET(LKBK, 8, array_function(ret_type(0, 6), lkbk_body))
QX_WORKSHEET(xLKBK, 8, array_function(ret_type(0, 6), lkbk_body))
