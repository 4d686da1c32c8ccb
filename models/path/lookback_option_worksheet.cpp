// Worksheet functions over the lookback option: LKBK and its twin.
#include "addin/frame.h"
#include "models/path/lookback_option.h"
#include "models/day_count.h"

namespace {


// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType: all seven outputs, RetType picks;
// the value alone needs none of the ten bumped values, and is the same number without them.
void lkbk_body(const double* a, PricingResult& out) {
    const int opt_type = truncate_to_int(a[6]);
    if (truncate_to_int(a[7]) == 0) {
        out[0] = lkbk_value(a[0], a[1], a[2], a[3], a[4], a[5], opt_type, kDaysPerYear);
        return;
    }
    lkbk(a[0], a[1], a[2], a[3], a[4], a[5], opt_type, kDaysPerYear, out);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kLkbkDoc[] = R"(
purpose | European lookback option whose strike is the extreme price over the option's life,
  watched continuously (a call pays the final price less the lowest, a put the highest less the
  final): its value or one of its sensitivities.
)" QX_DOC_PRICE R"(
Strike | the extreme price so far: the lowest for a call, the highest for a put, in the unit of
  Price
)" QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType")
    QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt and Yield together (0 when IntRt is 0)
RetType 5 | theta: change of the value per year, one day on
RetType 6 | )" QX_DOC_VANNA "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 6) R"(
refuses | #NUM! when the result is not a finite number (a Vol or ExpDays of 0, a Price or Strike
  of 0 or less)
example | LKBK(100,95,0.05,0.02,0.3,182,1,0)
)";

constexpr const char kDLkbkDoc[] = R"(
purpose | European lookback option, as LKBK.
Price | (double) price of the underlying
Strike | (double) the extreme price so far
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..5 as for LKBK
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0, or RetType is outside 0..5
note | Differs from LKBK: RetType 6 is refused.
example | dLKBK(100, 95, 0.05, 0.02, 0.3, 182, 1, 0, &status)
same as | LKBK(100,95,0.05,0.02,0.3,182,1,0)
)";

}  // namespace

QX_WORKSHEET(LKBK, 8,
             with_export("dLKBK", kDLkbkDoc,
                         described(kLkbkDoc, array_function(ret_type(0, 6), lkbk_body))))
QX_WORKSHEET(xLKBK, 8, described(kLkbkDoc, array_function(ret_type(0, 6), lkbk_body)))
