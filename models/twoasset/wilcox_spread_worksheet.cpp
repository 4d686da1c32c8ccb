// Worksheet functions over the Wilcox spread option: WSPRD and its twin xWSPRD.
#include "addin/frame.h"
#include "models/twoasset/wilcox_spread.h"
#include "models/day_count.h"

namespace {


// FwdSpd, Strike, IntRt, Vol, ExpDays, OptType, RetType. A negative volatility would price the
// call below its discounted intrinsic value: refused.
CellResult wsprd_body(const double* a, int ret) {
    if (a[3] < 0) return CellResult::refuse(xlerrNum);
    return wsprd(a[0], a[1], a[2], a[3], a[4] / kDaysPerYear, truncate_to_int(a[5]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kWsprdDoc[] = R"(
purpose | European option on a forward spread whose moves are normally distributed, so that the
  spread and the strike may be negative: its value or one of its sensitivities.
FwdSpd | forward spread, in the currency of the quote; may be negative
Strike | strike of the spread, in the unit of FwdSpd; may be negative
IntRt | interest rate for discounting, continuously compounded, as a decimal a year
Vol | volatility of the spread in price units a year (a standard deviation of 3 means 3.00 a
  year), not a percentage
)" QX_DOC_EXPDAYS R"(
OptType | option type: 1 a call, any other number a put (truncated to a whole number)
OptType 1 | call: pays FwdSpd - Strike at expiry when positive
OptType other | put: pays Strike - FwdSpd at expiry when positive
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the option, in the unit of FwdSpd
RetType 1 | delta: change of the value per unit rise of FwdSpd
RetType 2 | gamma: change of delta per unit rise of FwdSpd
RetType 3 | change of the value per unit rise of Vol
RetType 4 | change of the value per unit rise of IntRt
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | no output: returns 0
RetType 7 | no output: returns 0
RetType 8 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 8) R"(
refuses | #NUM! for a negative Vol
example | WSPRD(5,4,0.05,3,182,1,0)
)";

}  // namespace

QX_WORKSHEET(WSPRD, 7, described(kWsprdDoc, direct_function(ret_type(0, 8), wsprd_body)))
QX_WORKSHEET(xWSPRD, 7, described(kWsprdDoc, direct_function(ret_type(0, 8), wsprd_body)))
