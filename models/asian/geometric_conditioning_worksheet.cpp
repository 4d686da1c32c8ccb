// Worksheet functions over the geometric conditioning model: AGC and its twin xAGC.
#include "addin/frame.h"
#include "models/asian/geometric_conditioning.h"

namespace {

// Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType: the day
// counts and OptType truncated; the model takes the last fixing day before the first.
CellResult agc_body(const double* a, int ret) {
    return geometric_conditioning(a[0], a[1], a[2], a[3], a[4], a[5], a[6], truncate_to_int(a[8]),
                                  truncate_to_int(a[7]), truncate_to_int(a[9]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAgcDoc[] = R"(
purpose | Call or put on the arithmetic average of daily fixings, one a calendar day, with one
  volatility before averaging starts and another during it (geometric conditioning): its value or
  one of its sensitivities.
)" QX_DOC_PRICE QX_DOC_STRIKE R"(
SetPrice | average of the fixings already taken, in the unit of Price
)" QX_DOC_INTRT QX_DOC_YIELD R"(
Vol1 | volatility of the underlying until averaging starts, as a decimal a year
Vol2 | volatility of the underlying during averaging, as a decimal a year
AvgStart | calendar days to the first fixing, a whole number (truncated); negative once averaging
  has begun that many days ago
AvgEnd | calendar days to the last fixing, a whole number (truncated)
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | change of the value per unit of Vol1
RetType 4 | change of the value per unit rise of IntRt and Yield together
RetType 5 | theta: change of the value per year, one day on
RetType 6 | change of delta per unit of Vol1
RetType 7 | change of the value per unit of Vol2
RetType 8 | change of delta per unit of Vol2
RetType 9 | accepted, but defines no output: returns the marker -1e17
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 9) R"(
refuses | #NUM! when the result is not a finite number
note | With AvgEnd below 1 the averaging is over: RetType 0 is the payoff on SetPrice, not
  discounted, and every sensitivity is 0.
example | AGC(100,100,0,0.05,0.02,0.3,0.35,30,120,1,0)
)";

}  // namespace

// RetType 9 is accepted and answers the model's marker.
QX_WORKSHEET(xAGC, 11, described(kAgcDoc, direct_function(ret_type(0, kGeometricOutputs), agc_body)))
QX_WORKSHEET(AGC, 11, described(kAgcDoc, direct_function(ret_type(0, kGeometricOutputs), agc_body)))
