// Worksheet functions over the spread option: SPRDOPT and its twin xSPRDOPT, which accepts
// RetType up to 12 only.
#include "addin/frame.h"
#include "models/twoasset/spread_option.h"
#include "models/day_count.h"

namespace {


// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType: one rate carries
// and discounts both assets; OptType is passed whole.
CellResult sprdopt_body(const double* a, int ret) {
    return sprdopt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7] / kDaysPerYear,
                   truncate_to_int(a[8]), ret);
}

}  // namespace

QX_WORKSHEET(xSPRDOPT, 10, direct_function(ret_type(0, kSpreadCrossGamma), sprdopt_body))
QX_WORKSHEET(SPRDOPT, 10, direct_function(ret_type(0, kSpreadVannaAB), sprdopt_body))
