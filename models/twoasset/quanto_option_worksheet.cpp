// Worksheet functions over the quanto model: QUANTO and its twin xQUANTO.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/quanto_option.h"
#include "models/day_count.h"

namespace {


// ExRt, Price, Strike, dIntRt, fIntRt, Yield, Vol, exVol, Correl, ExpDays, OptType, Qtype,
// RetType.
CellResult quanto_body(const double* a, int ret) {
    const int qtype = truncate_to_int(a[11]);
    if (qtype < kQuantoForeign || qtype > kQuantoRateScaled) return CellResult::refuse(xlerrNum);
    if (!is_correlation(a[8])) return CellResult::refuse(xlerrNum);
    return quanto(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9] / kDaysPerYear,
                  truncate_to_int(a[10]), qtype, ret);
}

}  // namespace

QX_WORKSHEET(QUANTO, 13, direct_function(ret_type(0, 11), quanto_body))
QX_WORKSHEET(xQUANTO, 13, direct_function(ret_type(0, 11), quanto_body))
