// Worksheet functions over the American approximation: AMER and its twin xAMER.
#include "addin/frame.h"
#include "models/vanilla/american.h"
#include "models/day_count.h"

namespace {

constexpr int kModeDigit = 10;  // OptType: units digit call/put, tens digit the mode

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType. OptType splits by truncating
// remainder and quotient, so -1 is a quick call and -11 a full one. A negative price or strike
// has no meaning (the intrinsic path would price it all the same): left unwritten, #NUM!.
void amer_body(const double* a, PricingResult& out) {
    if (a[0] < 0 || a[1] < 0) return;
    const int opt_type = truncate_to_int(a[6]);
    double scratch = 0.0;
    american_baw(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], opt_type % kModeDigit,
                 slots_into(out, &scratch), opt_type / kModeDigit);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAmerDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL
    QX_DOC_EXPDAYS R"(
purpose | American call or put, exercisable at any time, on an underlying with a continuous yield
  (quadratic approximation): its value or one of its sensitivities.
OptType | option type and mode, a whole number (truncated): its last digit 0 a put, any other
  digit a call; its tens digit 0 quick sensitivities, any other full ones
OptType 0 | put, quick: RetType 3..7 are those of the European option
OptType 1 | call, quick
OptType 10 | put, full: RetType 3..7 include the early-exercise premium
OptType 11 | call, full
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt and Yield together
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
RetType 7 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 7) R"(
refuses | #NUM! for a negative Price or Strike, and when the exercise boundary cannot be found
note | An IntRt of exactly 0 prices the European option; an IntRt or Yield between 0 and 0.00001,
  or negative, is priced as 0.00001. With ExpDays or Vol 0 or less the value is the intrinsic value.
example | AMER(100,100,0.05,0.02,0.2,365.25,1,0)
)";

constexpr const char kDAmerDoc[] = R"(
purpose | American call or put (quadratic approximation): its value or one of its sensitivities,
  as AMER.
Price | (double) price of the underlying, in the currency of the quote
Strike | (double) strike price, in the unit of Price
ExpDays | (double) calendar days to expiry (365.25 days make a year)
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
Vol | (double) volatility, as a decimal a year
OptType | (int) 0 a put, any other number a call (no tens digit: the mode follows RetType)
RetType | (int) 0..7 as for AMER; 8 returns 0.0
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0, or RetType is outside 0..8
note | Differs from AMER: ExpDays comes third, before IntRt; OptType is call or put only, and
  RetType 2 and above always use the full sensitivities.
example | dAMER(100, 100, 365.25, 0.05, 0.02, 0.2, 1, 0, &status)
same as | AMER(100,100,0.05,0.02,0.2,365.25,1,0)
)";

}  // namespace

QX_WORKSHEET(AMER, 8,
             with_export("dAMER", kDAmerDoc,
                         described(kAmerDoc, array_function(ret_type(0, 7), amer_body))))
QX_WORKSHEET(xAMER, 8, described(kAmerDoc, array_function(ret_type(0, 7), amer_body)))
