// Worksheet functions over the spread option on average prices: ASNSPRD and its twin xASNSPRD
// (one averaging period), ASNSPRD2 (a period, a carry and two volatilities for each average).
#include "addin/frame.h"
#include "models/twoasset/average_spread.h"
#include "models/twoasset/spread_option.h"

namespace {

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDays,
// OptType, RetType: the day counts and OptType truncated, the days passed as days.
CellResult asnsprd_body(const double* a, int ret) {
    // a holds the arguments in the order listed above. a[12] is not read: RetType arrives as ret,
    // already limited to 0..12 by ret_type in the registration. The notes promise #NUM! for a
    // result that is not finite, such as the NaN asnsprd gives when averaging starts after expiry
    // or a day count passes kAverageSpreadMaxDays.
    return asnsprd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], truncate_to_int(a[9]),
                   truncate_to_int(a[10]), truncate_to_int(a[11]), ret);
}

// PriceA, PriceB, Strike, IntRt, q1, q2, VolAf, VolBf, VolA, VolB, Correl, SetAvgA, SetAvgB,
// ExpDays, AvgBegDaysA, AvgBegDaysB, OptType, RetType.
CellResult asnsprd2_body(const double* a, int ret) {
    // ExpDays, AvgBegDaysA, AvgBegDaysB and OptType are truncated; the rates, carries and
    // volatilities pass unchanged. ret may also be 13, where the rate moves alone with q1 and q2
    // held, while output 8 moves q1 and q2 with IntRt.
    return asnsprd2(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                    a[12], truncate_to_int(a[13]), truncate_to_int(a[14]),
                    truncate_to_int(a[15]), truncate_to_int(a[16]), ret);
}

// RetType 0..12, the same in both spread options on averages.
#define ASNSPRD_OUTPUTS                                                                            \
    "RetType 0 | value of the option, in the unit of the prices\n"                                 \
    "RetType 1 | change of the value per unit rise of PriceA\n"                                    \
    "RetType 2 | change of the value per unit rise of PriceB\n"                                    \
    "RetType 3 | change of the PriceA delta per unit rise of PriceA\n"                             \
    "RetType 4 | change of the PriceB delta per unit rise of PriceB\n"                             \
    "RetType 5 | change of the value per unit of A's volatility\n"                                 \
    "RetType 6 | change of the value per unit of B's volatility\n"                                 \
    "RetType 7 | change of the value per unit rise of Correl\n"                                    \
    "RetType 8 | change of the value per unit rise of the interest rate (with the carry rates)\n"  \
    "RetType 9 | theta: change of the value per year as expiry comes nearer\n"                     \
    "RetType 10 | decay of the PriceA delta per year\n"                                            \
    "RetType 11 | decay of the PriceB delta per year\n"                                            \
    "RetType 12 | cross gamma: change of the PriceA delta per unit rise of PriceB\n"
// The last refusal and the fixing note of both.
#define ASNSPRD_NOTES                                                                              \
    "refuses | #NUM! when the result is not a finite number\n"                                     \
    "note | One fixing a calendar day, both ends included. With ExpDays 0 the value is the payoff on\n" \
    "  the known averages; a negative ExpDays gives 0.\n"

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAsnsprdDoc[] = R"(
purpose | European option on the spread between the averages of daily fixings of two prices over
  one averaging period: its value or one of its sensitivities.
PriceA | price of asset A, in the currency of the quote
PriceB | price of asset B, in the same unit
Strike | strike of the spread of the averages, A's less B's, in the unit of the prices
IntRt | interest rate, continuously compounded, as a decimal a year
VolA | volatility of PriceA, as a decimal a year
VolB | volatility of PriceB, as a decimal a year
Correl | correlation between the two prices' returns, from -1 to 1
SetAvgA | average of A's fixings already taken
SetAvgB | average of B's fixings already taken
ExpDays | calendar days to the last fixing, the expiry, a whole number (truncated)
AvgBegDays | calendar days until averaging starts, a whole number (truncated); negative once it
  started that many days ago
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") ASNSPRD_OUTPUTS
    QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 12) ASNSPRD_NOTES R"(
example | ASNSPRD(100,95,5,0.05,0.3,0.25,0.6,0,0,120,30,1,0)
)";

// Shares ASNSPRD_OUTPUTS and ASNSPRD_NOTES with kAsnsprdDoc, so a change to outputs 0..12 or to
// the notes reaches both. The RetType 13 line and the refused range 0..13 must stay in step with
// ret_type(0, kAverageSpreadRateAlone) in the registration. The example passes all 18 arguments in
// the declared order.
constexpr const char kAsnsprd2Doc[] = R"(
purpose | European option on the spread between the averages of daily fixings of two prices, each
  average with its own start, each asset with its own carry and a volatility before and one
  during averaging: its value or one of its sensitivities.
PriceA | price of asset A, in the currency of the quote
PriceB | price of asset B, in the same unit
Strike | strike of the spread of the averages, A's less B's, in the unit of the prices
IntRt | interest rate, continuously compounded, as a decimal a year
q1 | carry rate of asset A (its yield), continuously compounded, as a decimal a year
q2 | carry rate of asset B, as a decimal a year
VolAf | volatility of PriceA before its averaging starts, as a decimal a year
VolBf | volatility of PriceB before its averaging starts, as a decimal a year
VolA | volatility of PriceA during its averaging, as a decimal a year
VolB | volatility of PriceB during its averaging, as a decimal a year
Correl | correlation between the two prices' returns, from -1 to 1
SetAvgA | average of A's fixings already taken
SetAvgB | average of B's fixings already taken
ExpDays | calendar days to the last fixing, the expiry, a whole number (truncated)
AvgBegDaysA | calendar days until A's averaging starts, a whole number; negative once begun
AvgBegDaysB | calendar days until B's averaging starts, a whole number; negative once begun
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") ASNSPRD_OUTPUTS R"(
RetType 13 | change of the value per unit rise of IntRt alone, q1 and q2 held
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 13) ASNSPRD_NOTES R"(
example | ASNSPRD2(100,95,5,0.05,0.05,0.05,0.3,0.25,0.35,0.3,0.6,0,0,120,30,40,1,0)
)";

}  // namespace

// xASNSPRD and ASNSPRD register the same body and text under two names. Each count, 13 and 18, is
// the number of arguments the doc names, RetType included. The RetType bounds follow the last
// output each model answers: kSpreadCrossGamma (12) for one period and kAverageSpreadRateAlone
// (13) for the two-period form.
QX_WORKSHEET(xASNSPRD, 13,
             described(kAsnsprdDoc, direct_function(ret_type(0, kSpreadCrossGamma), asnsprd_body)))
QX_WORKSHEET(ASNSPRD, 13,
             described(kAsnsprdDoc, direct_function(ret_type(0, kSpreadCrossGamma), asnsprd_body)))
QX_WORKSHEET(ASNSPRD2, 18,
             described(kAsnsprd2Doc,
                       direct_function(ret_type(0, kAverageSpreadRateAlone), asnsprd2_body)))
