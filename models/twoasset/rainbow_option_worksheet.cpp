// Worksheet functions over the rainbow model: RBOW and its twin xRBOW.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/rainbow_option.h"

namespace {

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType. The one rate is
// the discount rate and both carry rates; ExpDays reaches the model in days. A negative price,
// strike or volatility gives no price (or a negative one) and is refused like an impossible
// correlation; an expired option is priced at its payoff.
CellResult rbow_body(const double* a, int ret) {
    const int type = truncate_to_int(a[8]);
    if (type < kRainbowCallOnMax || type > kRainbowBestOfCash) return CellResult::refuse(xlerrNum);
    if (a[0] < 0 || a[1] < 0 || a[2] < 0 || a[4] < 0 || a[5] < 0 || !is_correlation(a[6])) {
        return CellResult::refuse(xlerrNum);
    }
    return rbow(a[0], a[1], a[2], a[3], a[3], a[3], a[7], a[4], a[5], a[6], type, ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kRbowDoc[] = R"(
purpose | European option on the better or worse of two prices (rainbow option): its value or one
  of its sensitivities.
PriceA | price of asset A, in the currency of the quote
PriceB | price of asset B, in the same unit
)" QX_DOC_STRIKE R"(
IntRt | interest rate, continuously compounded, as a decimal a year; it discounts and is the
  carry of both assets
VolA | volatility of PriceA, as a decimal a year
VolB | volatility of PriceB, as a decimal a year
Correl | correlation between the two prices' returns, from -1 to 1
)" QX_DOC_EXPDAYS R"(
OptType | the claim, a whole number from 1 to 6 (truncated), from the table below
OptType 1 | call on the maximum: pays max(PriceA, PriceB) - Strike when positive
OptType 2 | call on the minimum: pays min(PriceA, PriceB) - Strike when positive
OptType 3 | put on the maximum: pays Strike - max(PriceA, PriceB) when positive
OptType 4 | put on the minimum: pays Strike - min(PriceA, PriceB) when positive
OptType 5 | exchange option: pays PriceA - PriceB when positive (Strike is ignored)
OptType 6 | best of PriceA, PriceB and cash Strike
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the option, in the unit of the prices
RetType 1 | change of the value per unit rise of PriceA
RetType 2 | change of the value per unit rise of PriceB
RetType 3 | change of the PriceA delta per unit rise of PriceA
RetType 4 | change of the PriceB delta per unit rise of PriceB
RetType 5 | cross gamma: change of the PriceA delta per unit rise of PriceB
RetType 6 | change of the value per unit of VolA
RetType 7 | change of the value per unit of VolB
RetType 8 | change of the value per unit rise of Correl
RetType 9 | change of the value per unit rise of IntRt (0 when IntRt is 0)
RetType 10 | theta: change of the value per year as expiry comes nearer
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 10) R"(
refuses | #NUM! for an OptType outside 1..6, a negative price, Strike or volatility, or a Correl
  outside -1..1
note | An expired option (ExpDays 0 or less) is worth its payoff.
example | RBOW(100,95,100,0.05,0.3,0.25,0.5,182,1,0)
)";

constexpr const char kDRbowDoc[] = R"(
purpose | European option on the better or worse of two prices, as RBOW.
PriceA | (double) price of asset A
PriceB | (double) price of asset B
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
VolA | (double) volatility of PriceA, as a decimal a year
VolB | (double) volatility of PriceB, as a decimal a year
Correl | (double) correlation of the two prices, -1 to 1
ExpDays | (double) calendar days to expiry
OptType | (int) the claim, 1..6 as for RBOW
RetType | (int) 0..10 as for RBOW
)" QX_DOC_STATUS R"(
refuses | status -1 when a price, Strike or volatility is below 0, Correl is outside -1..1,
  ExpDays is below 0, or RetType is outside 0..10
note | Arguments in the same order and units as RBOW.
example | dRBOW(100, 95, 100, 0.05, 0.3, 0.25, 0.5, 182, 1, 0, &status)
same as | RBOW(100,95,100,0.05,0.3,0.25,0.5,182,1,0)
)";

}  // namespace

QX_WORKSHEET(RBOW, 10,
             with_export("dRBOW", kDRbowDoc,
                         described(kRbowDoc, direct_function(ret_type(0, 10), rbow_body))))
QX_WORKSHEET(xRBOW, 10, described(kRbowDoc, direct_function(ret_type(0, 10), rbow_body)))
