// Worksheet functions over the European family: EURO, EURO_Equity, EURO_Forward, FOREXCH.
#include "addin/frame.h"
#include "models/vanilla/european.h"
#include "models/day_count.h"

namespace {


// EURO_Equity and FOREXCH report rho at RetType 4 and shift the later outputs down by one.
constexpr int kEquitySelector[] = {kEuroValue, kEuroDelta,      kEuroGamma,     kEuroVega,
                                   kEuroRho,   kEuroTheta,      kEuroDeltaVol,  kEuroDeltaDecay,
                                   kEuroDeltaDecay + 1};
// EURO_Forward keeps -T*value, the rate sensitivity of an option on a future, at RetType 4.
constexpr int kForwardSelector[] = {kEuroValue,       kEuroDelta, kEuroGamma,    kEuroVega,
                                    kEuroMinusTValue, kEuroTheta, kEuroDeltaVol, kEuroDeltaDecay};

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType.
CellResult euro_body(const double* a, int ret) {
    return euro_greeks(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                       ret);
}

CellResult equity_body(const double* a, int ret) {
    return euro_greeks(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                       kEquitySelector[ret]);
}

// Price, Strike, IntRt, Vol, ExpDays, OptType, RetType: the yield equals the rate.
CellResult forward_body(const double* a, int ret) {
    return euro_greeks(a[0], a[1], a[4] / kDaysPerYear, a[2], a[2], a[3], truncate_to_int(a[5]),
                       kForwardSelector[ret]);
}

}  // namespace

QX_WORKSHEET(EURO, 8, direct_function(ret_type(0, 8), euro_body))
QX_WORKSHEET(xEURO, 8, direct_function(ret_type(0, 8), euro_body))
QX_WORKSHEET(EURO_Equity, 8, direct_function(ret_type(0, 7), equity_body))
QX_WORKSHEET(EURO_Forward, 7, direct_function(ret_type(0, 7), forward_body))
// SpotAB, StrikeAB, IntRtA, IntRtB, VolAB, ExpDays, OptType, RetType: B's rate plays the yield.
QX_WORKSHEET(FOREXCH, 8, direct_function(ret_type(0, 8), equity_body))
QX_WORKSHEET(xFOREXCH, 8, direct_function(ret_type(0, 8), equity_body))
