// Worksheet functions over the spread option: SPRDOPT and its twin xSPRDOPT, which accepts
// RetType up to 12 only.
#include "addin/frame.h"
#include "models/twoasset/spread_option.h"
#include "models/day_count.h"

namespace {


// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType: one rate carries
// and discounts both assets; OptType is passed whole.
CellResult sprdopt_body(const double* a, int ret) {
    // The ten worksheet arguments arrive in order, and ExpDays becomes years here: with the
    // documented 365.25-day year, the example's 182 days give about 0.498. OptType is truncated to
    // a whole number before the call. RetType reaches sprdopt as given, and its allowed range is
    // set where each function is registered below.
    return sprdopt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7] / kDaysPerYear,
                   truncate_to_int(a[8]), ret);
}

// What a user reads about these functions (format in addin/description.h).
// The arguments and the outputs up to RetType 12 that xSPRDOPT shares with SPRDOPT.
#define QX_SPRDOPT_SHARED \
    "PriceA | price of asset A, in the currency of the quote\n" \
    "PriceB | price of asset B, in the same unit\n" \
    "Strike | strike of the spread PriceA - PriceB, in the unit of the prices; may be negative\n" \
    "IntRt | interest rate, continuously compounded, as a decimal a year; it discounts the payoff and\n" \
    "  is the carry of both assets\n" \
    "VolA | volatility of PriceA, as a decimal a year\n" \
    "VolB | volatility of PriceB, as a decimal a year\n" \
    "Correl | correlation between the two prices' returns, from -1 to 1\n" \
    "ExpDays | calendar days to expiry (365.25 days make a year)\n" \
    "OptType | option type: 0 a put, any other number a call (truncated to a whole number); the call\n" \
    "  pays PriceA - PriceB - Strike when positive\n" \
    "RetType | which output to return, a whole number from the table below (truncated)\n" \
    "RetType 0 | value of the option, in the unit of the prices\n" \
    "RetType 1 | change of the value per unit rise of PriceA\n" \
    "RetType 2 | change of the value per unit rise of PriceB\n" \
    "RetType 3 | change of the PriceA delta per unit rise of PriceA\n" \
    "RetType 4 | change of the PriceB delta per unit rise of PriceB\n" \
    "RetType 5 | change of the value per unit of VolA\n" \
    "RetType 6 | change of the value per unit of VolB\n" \
    "RetType 7 | change of the value per unit rise of Correl\n" \
    "RetType 8 | change of the value per unit rise of IntRt\n" \
    "RetType 9 | theta: change of the value per year as expiry comes nearer\n" \
    "RetType 10 | decay of the PriceA delta: its change per year as expiry comes nearer\n" \
    "RetType 11 | decay of the PriceB delta: its change per year as expiry comes nearer\n" \
    "RetType 12 | cross gamma: change of the PriceA delta per unit rise of PriceB\n"

// Adjacent literals join into one string: purpose, then the shared arguments and RetType 0 to 12,
// then RetType 13 to 16, which only SPRDOPT accepts. An output that both functions return belongs
// in QX_SPRDOPT_SHARED, so that the two descriptions stay alike. The 0 to 16 range stated here has
// to match the ret_type bound in SPRDOPT's registration.
constexpr const char kSprdoptDoc[] = R"(
purpose | European option on the spread between two prices, PriceA - PriceB, against a strike:
  its value or one of sixteen sensitivities.
)" QX_SPRDOPT_SHARED R"(
RetType 13 | change of the PriceA delta per unit of VolA
RetType 14 | change of the PriceB delta per unit of VolB
RetType 15 | change of the PriceB delta per unit of VolA
RetType 16 | change of the PriceA delta per unit of VolB
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 16) R"(
refuses | #NUM! when the result is not a finite number (a negative price, for example)
note | Near a Correl of 1 or -1 (beyond 0.999 in size) the value moves smoothly to that of
  perfectly correlated assets.
example | SPRDOPT(100,95,5,0.05,0.3,0.25,0.6,182,1,0)
)";

// It uses the same shared block as kSprdoptDoc but stops at RetType 12, and the empty literal
// between the macros only joins them. Its stated range of 0 to 12 has to match the
// kSpreadCrossGamma bound in xSPRDOPT's registration.
constexpr const char kXSprdoptDoc[] = R"(
purpose | European option on the spread between two prices, PriceA - PriceB, against a strike:
  its value or one of twelve sensitivities (SPRDOPT without RetType 13 to 16).
)" QX_SPRDOPT_SHARED R"(
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 12) R"(
refuses | #NUM! when the result is not a finite number (a negative price, for example)
note | Near a Correl of 1 or -1 (beyond 0.999 in size) the value moves smoothly to that of
  perfectly correlated assets.
example | xSPRDOPT(100,95,5,0.05,0.3,0.25,0.6,182,1,0)
)";

// This describes the exported dSPRDOPT, which takes T in years and reports failure through a
// status argument instead of a worksheet error. Its "same as" line is a worked check: 182.625 days
// divided by 365.25 gives the 0.5 years used in the dSPRDOPT example.
constexpr const char kDSprdoptDoc[] = R"(
purpose | European option on the spread between two prices, as SPRDOPT, with the time in years.
PriceA | (double) price of asset A
PriceB | (double) price of asset B
Strike | (double) strike of the spread PriceA - PriceB
IntRt | (double) interest rate, continuously compounded, as a decimal a year
VolA | (double) volatility of PriceA, as a decimal a year
VolB | (double) volatility of PriceB, as a decimal a year
Correl | (double) correlation of the two prices, -1 to 1
T | (double) years to expiry (not days)
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..16 as for SPRDOPT
)" QX_DOC_STATUS R"(
refuses | status -1 when a price, Strike or volatility is below 0, Correl is outside -1..1, T is
  below 0, or RetType is outside 0..16
note | Differs from SPRDOPT: the time to expiry is in years, where SPRDOPT takes ExpDays.
example | dSPRDOPT(100, 95, 5, 0.05, 0.3, 0.25, 0.6, 0.5, 1, 0, &status)
same as | SPRDOPT(100,95,5,0.05,0.3,0.25,0.6,182.625,1,0)
)";

}  // namespace

// Both functions take 10 arguments and price through the same sprdopt_body, so they differ only in
// the upper RetType bound (12 for xSPRDOPT, 16 for SPRDOPT, by their descriptions). Only SPRDOPT
// is also exported as dSPRDOPT. Changing either bound means changing its description's refused
// range as well.
QX_WORKSHEET(xSPRDOPT, 10,
             described(kXSprdoptDoc, direct_function(ret_type(0, kSpreadCrossGamma), sprdopt_body)))
QX_WORKSHEET(SPRDOPT, 10,
             with_export("dSPRDOPT", kDSprdoptDoc,
                         described(kSprdoptDoc,
                                   direct_function(ret_type(0, kSpreadVannaAB), sprdopt_body))))
