// Worksheet function over the heat option: HEAT.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/heat_option.h"
#include "models/day_count.h"

namespace {


// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType.
CellResult heat_body(const double* a, int ret) {
    if (!is_correlation(a[6])) return CellResult::refuse(xlerrNum);
    return heat(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7] / kDaysPerYear,
                truncate_to_int(a[8]), ret);
}

}  // namespace

QX_WORKSHEET(HEAT, 10, direct_function(ret_type(0, 12), heat_body))
