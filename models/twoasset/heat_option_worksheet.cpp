// Worksheet function over the heat option: HEAT.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/heat_option.h"
#include "models/day_count.h"

namespace {


// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType.
CellResult heat_body(const double* a, int ret) {
    // The check is needed because the model's ratio volatility sqrt(sB² + sA² − 2·rho·sA·sB) can
    // have a negative radicand when the correlation is outside -1..1. For example, sA = sB = 1 and
    // rho = 1.5 give 1 + 1 − 3 = −1 under the root, so the result would not be a number.
    if (!is_correlation(a[6])) return CellResult::refuse(xlerrNum);
    // ExpDays becomes years through kDaysPerYear. ExpDays of 0 or less gives the payoff for
    // RetType 0 and 0.0 for every other output. OptType is truncated and any nonzero result is a
    // call, so 0.5 becomes 0 and prices a put. A VolA of 0 or less is priced at 1e-5.
    return heat(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7] / kDaysPerYear,
                truncate_to_int(a[8]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kHeatDoc[] = R"(
purpose | European option on the ratio of two prices, PriceA / PriceB (such as a power price over
  a fuel price, a heat rate), against a strike ratio: its value or one of its sensitivities.
PriceA | price of asset A, the numerator, in the currency of the quote
PriceB | price of asset B, the denominator
Strike | strike ratio, in units of A's price per unit of B's
IntRt | interest rate, continuously compounded, as a decimal a year
VolA | volatility of PriceA, as a decimal a year
VolB | volatility of PriceB, as a decimal a year
Correl | correlation between the two prices' returns, from -1 to 1
)" QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the option, in units of the ratio
RetType 1 | change of the value per unit rise of PriceA
RetType 2 | change of the value per unit rise of PriceB
RetType 3 | change of the PriceA delta per unit rise of PriceA
RetType 4 | change of the PriceB delta per unit rise of PriceB
RetType 5 | change of the value per unit of VolA
RetType 6 | change of the value per unit of VolB
RetType 7 | change of the value per unit rise of Correl
RetType 8 | change of the value per unit rise of IntRt
RetType 9 | theta: change of the value per year as expiry comes nearer
RetType 10 | decay of the PriceA delta per year
RetType 11 | decay of the PriceB delta per year
RetType 12 | cross gamma: change of the PriceA delta per unit rise of PriceB
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 12) R"(
refuses | #NUM! for a Correl outside -1..1, or when the result is not a finite number
note | With ExpDays 0 or less RetType 0 is the payoff on the ratio and every sensitivity is 0.
example | HEAT(50,2.5,18,0.05,0.4,0.3,0.5,182,1,0)
)";

}  // namespace

// There are ten arguments, the last being RetType. ret_type(0, 12) limits RetType to the outputs
// that heat computes.
QX_WORKSHEET(HEAT, 10, described(kHeatDoc, direct_function(ret_type(0, 12), heat_body)))
