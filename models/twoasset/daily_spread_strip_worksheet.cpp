// Worksheet function over the strip of daily spread options: OSTRIPSPRD.
#include "addin/frame.h"
#include "addin/xloper.h"
#include "models/twoasset/daily_spread_strip.h"

namespace {

// Price1, Price2, Vol1m, Vol1d, Vol2m, Vol2d, Correlm, Correld, Strike, NowToSet, BegDays,
// EndDays, IntRt, PctIndex, BasisOffset, FwdStFlag, OptType, RetType: days stay days; FwdStFlag
// and OptType are truncated. A strip the model refuses (day counts out of bounds, no day) is
// #NUM!.
CellResult ostripsprd_body(const double* a, int ret) {
    // Initialised because the cell reads it only after a true return. The fixed strip writes the
    // average whenever it returns true and leaves it untouched on false, and a false return is
    // refused below anyway.
    double result = 0.0;
    // NowToSet, BegDays and EndDays go through as calendar days, not years. PctIndex and
    // BasisOffset are passed along but not used. FwdStFlag and OptType are truncated: a FwdStFlag
    // of 0.9 becomes 0 and the strip is valued at a fixed strike, while 1.7 becomes 1 and the cell
    // gives 0.0 as a forward-start strip. RetType arrives already limited to 0..kSpreadStripLast.
    if (!ostripsprd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                    a[12], a[13], a[14], truncate_to_int(a[15]), truncate_to_int(a[16]), ret,
                    &result)) {
        // False means the model refused the day counts, either because BegDays is after EndDays
        // (BegDays 31 with EndDays 30, say) or because the strip is out of the model's bounds. The
        // cell then shows #NUM! instead of a value.
        return CellResult::refuse(xlerrNum);
    }
    // This is the average per day over the strip. Days already expired count at their payoff in
    // RetType 0 and at 0 in the sensitivities, but they still count toward the number of days it
    // divides by.
    return result;
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kOstripsprdDoc[] = R"(
purpose | Strip of daily European spread options, Price1 - Price2 against one strike, with
  monthly volatilities before a setting date and daily ones after: the average value per option
  of the strip, or one of its sensitivities.
Price1 | price of the first asset, in the currency of the quote
Price2 | price of the second asset; the spread is Price1 - Price2
Vol1m | volatility of Price1 until the setting date, as a decimal a year
Vol1d | volatility of Price1 after the setting date, as a decimal a year
Vol2m | volatility of Price2 until the setting date, as a decimal a year
Vol2d | volatility of Price2 after the setting date, as a decimal a year
Correlm | correlation of the two prices until the setting date, from -1 to 1
Correld | correlation of the two prices after the setting date, from -1 to 1
Strike | strike of every option of the strip, in the unit of the prices
NowToSet | calendar days from today to the setting date
BegDays | calendar days from the setting date to the first option's expiry
EndDays | calendar days from the setting date to the last option's expiry, one option a day
)" QX_DOC_INTRT R"(
PctIndex | accepted, not used
BasisOffset | accepted, not used
FwdStFlag | 1 or more for a forward-start strip, which is not valued (returns 0); 0 a fixed strike
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
RetType 0 | average value of an option of the strip, in the unit of the prices
RetType 1 | change of the value per unit rise of Price1
RetType 2 | change of the value per unit rise of Price2
RetType 3 | change of the Price1 delta per unit rise of Price1
RetType 4 | change of the Price2 delta per unit rise of Price2
RetType 5 | change of the value per unit of Vol1m
RetType 6 | change of the value per unit of Vol1d
RetType 7 | change of the value per unit of Vol2m
RetType 8 | change of the value per unit of Vol2d
RetType 9 | change of the value per unit rise of Correlm
RetType 10 | change of the value per unit rise of Correld
RetType 11 | change of the value per unit rise of IntRt
RetType 12 | theta: change of the value per year, one day on
RetType 13 | decay of the Price1 delta per year
RetType 14 | decay of the Price2 delta per year
RetType 15 | cross gamma: change of the Price1 delta per unit rise of Price2
RetType 16 | change of the Price1 delta per unit of its volatility
RetType 17 | change of the Price2 delta per unit of its volatility
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 17) R"(
refuses | #NUM! when BegDays is after EndDays, or the strip holds no day or too many days
note | Options already expired count at their payoff in the value and at 0 in the sensitivities.
example | OSTRIPSPRD(100,95,0.3,0.35,0.25,0.3,0.6,0.7,5,30,1,30,0.05,0,0,0,1,0)
)";

}  // namespace

// There are eighteen arguments: the seventeen read by ostripsprd_body plus RetType. The upper
// bound comes from kSpreadStripLast, but the refusal text in kOstripsprdDoc states 17 literally,
// so both must change together when outputs are added.
QX_WORKSHEET(OSTRIPSPRD, 18,
             described(kOstripsprdDoc,
                       direct_function(ret_type(0, kSpreadStripLast), ostripsprd_body)))
