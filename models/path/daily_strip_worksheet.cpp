// Worksheet functions over the strips of daily options: OSTRIP and its twin (seven outputs) and
// OSTRIP2 (eleven). A strip the model refuses leaves its block unwritten, which shows as #NUM!.
#include "addin/frame.h"
#include "models/path/daily_strip.h"

namespace {

// Price, Strike, NowToSet, BegDays, EndDays, FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex,
// BasisOffset, OptType, RetType: days stay days; FwdStFlag and OptType are truncated.
template <auto strip>
void strip_body(const double* a, PricingResult& out) {
    strip(a[0], a[1], a[2], a[3], a[4], static_cast<double>(truncate_to_int(a[5])), a[6], a[7],
          a[8], a[9], a[10], truncate_to_int(a[11]), out.v);
}

}  // namespace

QX_WORKSHEET(xOSTRIP, 13, array_function(ret_type(0, kOstripOutputs - 1), strip_body<ostrip>))
QX_WORKSHEET(OSTRIP, 13, array_function(ret_type(0, kOstripOutputs - 1), strip_body<ostrip>))
QX_WORKSHEET(OSTRIP2, 13, array_function(ret_type(0, kOstrip2Outputs - 1), strip_body<ostrip2>))
