// Worksheet function over the crude average price model: xCrudeAPO.
#include "addin/frame.h"
#include "models/asian/asian_strip.h"
#include "models/asian/crude_average_price.h"

namespace {

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, AvgStart, AvgEnd, Settle1, Settle2, SetDays, Strike,
// IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth. A RetMonth outside 1..2 where a
// per-month output is read, or a month without a settlement day, is #NUM!.
CellResult crude_apo_body(const double* a, int ret) {
    // a holds the 19 arguments in the order listed above, so Settle1 and Settle2 sit at a[8] and
    // a[9].
    const double* settles = a + 8;
    // RetMonth (a[18]) is chosen against two months; a negative index means the requested
    // per-month output cannot be read and is refused.
    const int at = strip_output_index(ret, a[18], 2);
    if (at < 0 || !strip_months_valid(settles, 2)) return CellResult::refuse(xlerrNum);
    // out holds the model's two outputs; at selects which one is returned.
    double next[2], end[2], out[2];
    // The windows come from AvgStart (a[6]) and AvgEnd (a[7]) and are split by the settlement days
    // on the 256-day trading year.
    crude_windows(a[6], a[7], settles[0], settles[1], next, end);
    // The argument mapping is: F from a[0..1], vol from a[2..3], sig from a[4..5], Strike a[11],
    // IntRt a[12], Correl a[13], SetPrice a[14], ToExp a[15]. SetDays (a[10]) and Opttype (a[16])
    // are truncated to whole numbers.
    if (!crude_average_price(a + 0, a[11], a[12], a + 2, a + 4, a[13], a[14], settles,
                             truncate_to_int(a[10]), a[15], next, end, truncate_to_int(a[16]),
                             ret, out)) {
        // A false return from the model, including theta's refusal of a running average with fewer
        // than one fixing, becomes #NUM!.
        return CellResult::refuse(xlerrNum);
    }
    // at was checked non-negative above and chooses between out[0] and out[1].
    return out[at];
}

// Position of RetType among the 19 arguments.
constexpr int kCrudeRetType = 17;

// What a user reads about these functions (format in addin/description.h).
constexpr const char kCrudeApoDoc[] = R"(
purpose | Call or put on the average of daily settlements over one averaging window that spans two
  contract months, whose volatility during averaging differs from the contract volatility: its
  value or one of its sensitivities.
Price1 | forward price of the first contract month, in the currency of the quote
Price2 | forward price of the second contract month
Vol1 | contract volatility of the first month, as a decimal a year
Vol2 | contract volatility of the second month, as a decimal a year
Sig1 | volatility of the first month during averaging, as a decimal a year
Sig2 | volatility of the second month during averaging, as a decimal a year
AvgStart | years to the first fixing of the window
AvgEnd | years to the last fixing of the window
Settle1 | settlement days of the window on the first month, a whole number of 1 or more
Settle2 | settlement days of the window on the second month, a whole number of 1 or more
)" QX_DOC_STRIP_TAIL QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9)
    QX_DOC_REFUSES_STRIP R"(
note | The first month fixes at the start of the window and the second at its end, on a year of
  256 trading days; all times are in years. Registered under the name xCrudeAPO only.
example | xCrudeAPO(100,102,0.3,0.3,0.35,0.35,0.1,0.2,11,11,0,100,0.05,0.9,0,0.25,1,0,1)
)";

// Description of the dCRUDEAPO export, which reports failure through a status argument rather than
// a worksheet error.
constexpr const char kDCrudeApoDoc[] = R"(
purpose | Call or put on the average over a window spanning two contract months, as xCrudeAPO.
Price1 | (double) forward price of the first month
Price2 | (double) forward price of the second month
Vol1 | (double) contract volatility of the first month
Vol2 | (double) contract volatility of the second month
Sig1 | (double) volatility of the first month during averaging
Sig2 | (double) volatility of the second month during averaging
AvgStart | (double) years to the first fixing
AvgEnd | (double) years to the last fixing
Settle1 | (int) settlement days on the first month
Settle2 | (int) settlement days on the second month
SetDays | (int) fixings already taken
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Correl | (double) correlation between the months, -1 to 1
SetPrice | (double) average of the fixings already taken
ToExp | (double) years to payment
Opttype | (int) 0 a put, any other number a call
RetType | (int) 0..9 as for xCrudeAPO
RetMonth | (int) 1 or 2, the month of a monthly output
)" QX_DOC_STATUS R"(
refuses | status -1 when a price, volatility or Strike is below 0, Correl is outside -1..1,
  SetPrice, ToExp, Settle1 or Settle2 is below 0, RetMonth is not 1 or 2, or RetType is outside
  0..9
note | Differs from xCrudeAPO: RetType 5 (theta) returns 0.0 with status 0.
example | dCRUDEAPO(100, 102, 0.3, 0.3, 0.35, 0.35, 0.1, 0.2, 11, 11, 0, 100, 0.05, 0.9, 0, 0.25, 1,
  0, 1, &status)
same as | xCrudeAPO(100,102,0.3,0.3,0.35,0.35,0.1,0.2,11,11,0,100,0.05,0.9,0,0.25,1,0,1)
)";

}  // namespace

// Registers 19 arguments, with RetType read at position 17 and bounded to 0..kAsianStripRetTypes -
// 1. It is also exported as dCRUDEAPO with its own description.
QX_WORKSHEET(xCrudeAPO, 19,
             with_export("dCRUDEAPO", kDCrudeApoDoc,
                         described(kCrudeApoDoc,
                                   direct_function(ret_type_at(kCrudeRetType, 0,
                                                               kAsianStripRetTypes - 1),
                                                   crude_apo_body))))
