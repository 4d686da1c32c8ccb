// Worksheet functions over the quanto model: QUANTO and its twin xQUANTO.
#include "addin/frame.h"
#include "models/twoasset/correlation.h"
#include "models/twoasset/quanto_option.h"
#include "models/day_count.h"

namespace {


// ExRt, Price, Strike, dIntRt, fIntRt, Yield, Vol, exVol, Correl, ExpDays, OptType, Qtype,
// RetType.
CellResult quanto_body(const double* a, int ret) {
    // Qtype is truncated before the range test, so 2.9 selects claim 2, while 0.5 becomes 0 and is
    // refused.
    const int qtype = truncate_to_int(a[11]);
    // Refused here because quanto returns 0.0 for an unknown qtype, and a cell would show that as
    // a real value.
    if (qtype < kQuantoForeign || qtype > kQuantoRateScaled) return CellResult::refuse(xlerrNum);
    // The product volatility sqrt(sigma² + sigma_x² + 2·rho·sigma·sigma_x) needs a correlation
    // within -1..1. For example, sigma = sigma_x = 1 and rho = −1.5 give 1 + 1 − 3 = −1 under the
    // root.
    if (!is_correlation(a[8])) return CellResult::refuse(xlerrNum);
    // ExpDays becomes years through kDaysPerYear, and every other number passes through as given.
    // OptType is truncated, and any nonzero value means a call. A RetType that the chosen Qtype
    // does not provide, such as 10 for Qtype 2, comes back as 0.0 instead of being refused.
    return quanto(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9] / kDaysPerYear,
                  truncate_to_int(a[10]), qtype, ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kQuantoDoc[] = R"(
purpose | European option involving an asset priced in a foreign currency and the exchange rate,
  of one of four kinds chosen by Qtype: its value in domestic currency or one of its
  sensitivities.
ExRt | exchange rate: units of domestic currency for one unit of foreign currency
Price | price of the asset, in foreign currency
Strike | strike price: in foreign currency for Qtype 1 and 3, in domestic currency for Qtype 2,
  in domestic currency per unit of foreign currency for Qtype 4
dIntRt | domestic interest rate, continuously compounded, as a decimal a year
fIntRt | foreign interest rate, continuously compounded, as a decimal a year
Yield | continuous yield of the asset, as a decimal a year
Vol | volatility of the asset's foreign price, as a decimal a year
exVol | volatility of the exchange rate, as a decimal a year
Correl | correlation between the asset's price and the exchange rate, from -1 to 1
)" QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") R"(
Qtype | kind of option, a whole number from 1 to 4 (truncated), from the table below
Qtype 1 | a foreign option, its value converted at today's exchange rate
Qtype 2 | an option on the asset's domestic price, Price times ExRt, struck in domestic currency
Qtype 3 | an option on the domestic price struck at Strike converted at the rate at expiry
Qtype 4 | an option on the exchange rate, struck in domestic currency, on Price units of foreign
  currency
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the option, in domestic currency
RetType 1 | change of the value per unit rise of Price (Qtype 4: of ExRt)
RetType 2 | change of the value per unit rise of ExRt (Qtype 4: of Price); 0 for Qtype 3
RetType 3 | gamma in Price (Qtype 4: 0)
RetType 4 | gamma in ExRt (Qtype 2 and 4; 0 for Qtype 1 and 3)
RetType 5 | cross gamma in Price and ExRt (0 for Qtype 3)
RetType 6 | change of the value per unit of Vol
RetType 7 | change of the value per unit of exVol (0 for Qtype 1 and 3)
RetType 8 | theta: change of the value per year as expiry comes nearer
RetType 9 | change of the value per unit rise of dIntRt (0 for Qtype 1)
RetType 10 | change of the value per unit rise of fIntRt (0 for Qtype 2 and 3)
RetType 11 | change of the value per unit rise of Correl (0 for Qtype 1)
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 11) R"(
refuses | #NUM! for a Qtype outside 1..4, or a Correl outside -1..1
example | QUANTO(1.2,100,100,0.03,0.05,0.01,0.25,0.1,0.3,365.25,1,2,0)
)";

}  // namespace

// xQUANTO shares the description, the argument count of 13 and the body with QUANTO. The two
// therefore give the same result for the same arguments, and any change to quanto_body affects
// both.
QX_WORKSHEET(QUANTO, 13, described(kQuantoDoc, direct_function(ret_type(0, 11), quanto_body)))
QX_WORKSHEET(xQUANTO, 13, described(kQuantoDoc, direct_function(ret_type(0, 11), quanto_body)))
