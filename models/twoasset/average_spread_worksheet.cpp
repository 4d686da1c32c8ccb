// Worksheet functions over the spread option on average prices: ASNSPRD and its twin xASNSPRD
// (one averaging period), ASNSPRD2 (a period, a carry and two volatilities for each average).
#include "addin/frame.h"
#include "models/twoasset/average_spread.h"
#include "models/twoasset/spread_option.h"

namespace {

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDays,
// OptType, RetType: the day counts and OptType truncated, the days passed as days.
CellResult asnsprd_body(const double* a, int ret) {
    return asnsprd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], truncate_to_int(a[9]),
                   truncate_to_int(a[10]), truncate_to_int(a[11]), ret);
}

// PriceA, PriceB, Strike, IntRt, q1, q2, VolAf, VolBf, VolA, VolB, Correl, SetAvgA, SetAvgB,
// ExpDays, AvgBegDaysA, AvgBegDaysB, OptType, RetType.
CellResult asnsprd2_body(const double* a, int ret) {
    return asnsprd2(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                    a[12], truncate_to_int(a[13]), truncate_to_int(a[14]),
                    truncate_to_int(a[15]), truncate_to_int(a[16]), ret);
}

}  // namespace

QX_WORKSHEET(xASNSPRD, 13, direct_function(ret_type(0, kSpreadCrossGamma), asnsprd_body))
QX_WORKSHEET(ASNSPRD, 13, direct_function(ret_type(0, kSpreadCrossGamma), asnsprd_body))
QX_WORKSHEET(ASNSPRD2, 18, direct_function(ret_type(0, kAverageSpreadRateAlone), asnsprd2_body))
