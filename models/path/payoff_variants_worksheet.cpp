// Worksheet functions over the payoff variants: DIGITAL, COD, CODPREM, BOST, COMBOPT and their
// twins.
#include "addin/frame.h"
#include "models/path/payoff_variants.h"
#include "models/day_count.h"

namespace {


// Cash, Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType. OptType must be 0 or 1 and
// price, strike, time, rates and volatility non-negative, else #NUM!.
CellResult digital_body(const double* a, int ret) {
    const double T = a[6] / kDaysPerYear;
    const int opt_type = truncate_to_int(a[7]);
    if (opt_type != 0 && opt_type != 1) return CellResult::refuse(xlerrNum);
    const double must_not_be_negative[] = {a[1], a[2], T, a[3], a[4], a[5]};
    for (double x : must_not_be_negative) {
        if (x < 0) return CellResult::refuse(xlerrNum);
    }
    return digital(a[0], a[1], a[2], T, a[3], a[4], a[5], opt_type, ret);
}

// Price, Strike, IntRt, Yield, Vol, ExpDays, Premium, OptType, RetType. The value alone needs
// none of the six bumped values, and is the same number without them.
void cod_body(const double* a, PricingResult& out) {
    const int opt_type = truncate_to_int(a[7]);
    if (truncate_to_int(a[8]) == 0) {
        out[0] = cod_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], opt_type);
        return;
    }
    cod(a[6], a[0], a[1], a[2], a[3], a[4], a[5], opt_type, out);
}

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType.
CellResult codprem_body(const double* a, int) {
    return codprem(a[0], a[1], a[2], a[3], a[4], a[5], truncate_to_int(a[6]));
}

// Price, Breakeven, IntRt, Yield, Vol, ExpDays, OptType.
CellResult bost_body(const double* a, int) {
    return bost(a[1], a[0], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]));
}

// Price, StrikeA, StrikeB, IntRt, Yield, VolA, VolB, ExpDays, OptType, RetType.
CellResult combopt_body(const double* a, int ret) {
    return combopt(a[0], a[1], a[2], a[7] / kDaysPerYear, a[3], a[4], a[5], a[6],
                   truncate_to_int(a[8]), ret);
}

}  // namespace

QX_WORKSHEET(DIGITAL, 9, direct_function(ret_type(0, 5), digital_body))
QX_WORKSHEET(xDIGITAL, 9, direct_function(ret_type(0, 5), digital_body))
QX_WORKSHEET(COD, 9, array_function(ret_type(0, 5), cod_body))
QX_WORKSHEET(xCOD, 9, array_function(ret_type(0, 5), cod_body))
QX_WORKSHEET(CODPREM, 7, direct_function(no_ret_type(), codprem_body))
QX_WORKSHEET(xCODPREM, 7, direct_function(no_ret_type(), codprem_body))
QX_WORKSHEET(BOST, 7, direct_function(no_ret_type(), bost_body))
QX_WORKSHEET(xBOST, 7, direct_function(no_ret_type(), bost_body))
QX_WORKSHEET(COMBOPT, 10, direct_function(ret_type(0, 8), combopt_body))
QX_WORKSHEET(xCOMBOPT, 10, direct_function(ret_type(0, 8), combopt_body))
