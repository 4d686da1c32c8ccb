// Worksheet functions over the barrier option: BRRR and its twin.
#include "addin/frame.h"
#include "models/path/barrier_option.h"

namespace {

// Price, Strike, IntRt, Yield, Vol, ExpDays, BarrPr, Rebate, OptType, KnockType, RetType; the
// routine takes the volatility third. An OptType other than 0, 1 or 2 prices as NaN: #NUM!.
CellResult brrr_body(const double* a, int ret) {
    // The worksheet gives Vol fifth, but brrr takes it third, so a[4] moves ahead of IntRt and
    // Yield. OptType and KnockType are truncated, and the other inputs pass as typed. Take
    // BRRR(100,100,0.05,0.02,0.25,182,80,0,1,0,0): σ = 0.25, r = 0.05, q = 0.02, 182 days, barrier
    // 80, no rebate, OptType 1 (a call) and KnockType 0 (knock-out). Price 100 >= 80 makes this a
    // down barrier. Strike 100 >= 80 means the strike is not below the barrier. So the value is A
    // − C, and the rebate term is skipped.
    return brrr(a[0], a[1], a[4], a[2], a[3], a[5], a[6], a[7], truncate_to_int(a[8]),
                truncate_to_int(a[9]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kBrrrDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL
    QX_DOC_EXPDAYS R"(
purpose | European call or put with a barrier, watched continuously, that knocks the option out or
  in, and a cash rebate: its value or one of its sensitivities.
BarrPr | barrier price, in the unit of Price; below Price for a down barrier, above for an up one
Rebate | cash paid when a knock-out option is knocked out, or at expiry when a knock-in option
  never knocks in
OptType | option type, a whole number (truncated): 1 a call, 0 or 2 a put
OptType 0 | put
OptType 1 | call
OptType 2 | put
KnockType | 0 a knock-out option, any other number a knock-in option (truncated)
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | rho: change of the value per unit rise of IntRt
RetType 5 | )" QX_DOC_THETA R"(
)" R"(
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 5) R"(
refuses | #NUM! for an OptType other than 0, 1 or 2, or when the result is not a finite number
  (a Vol or ExpDays of 0, a price, strike or barrier of 0 or less)
note | At the barrier a knock-out option is worth its rebate and a knock-in option the plain
  European option. The rate sensitivity moves IntRt and sets Yield to it; it is 0 when IntRt is 0.
example | BRRR(100,100,0.05,0.02,0.25,182,80,0,1,0,0)
)";

// Text for the dBRRR export. It describes the arguments in brrr's own order, with Vol third, while
// the worksheet functions keep Vol fifth and brrr_body reorders them. The marker -99 for RetType 6
// is brrr's kBarrierUnknownOutput.
constexpr const char kDBrrrDoc[] = R"(
purpose | European option with a knock-out or knock-in barrier and a rebate, as BRRR.
Price | (double) price of the underlying
Strike | (double) strike price
Vol | (double) volatility, as a decimal a year (third here, fifth in BRRR)
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
ExpDays | (double) calendar days to expiry
BarrPr | (double) barrier price
Rebate | (double) cash rebate
OptType | (int) 1 a call, 0 or 2 a put
KnockType | (int) 0 knock-out, any other number knock-in
RetType | (int) 0..5 as for BRRR; 6 returns the marker -99
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Vol, ExpDays or BarrPr is below 0, or RetType is outside 0..6
note | Differs from BRRR: Vol comes third, before IntRt and Yield.
example | dBRRR(100, 100, 0.25, 0.05, 0.02, 182, 80, 0, 1, 0, 0, &status)
same as | BRRR(100,100,0.05,0.02,0.25,182,80,0,1,0,0)
)";

}  // namespace

// BRRR takes 11 arguments, with ret_type(0, 5) bounding RetType, and is also exported as dBRRR
// with the text above. xBRRR is the same worksheet function without that export, and it shares
// kBrrrDoc and brrr_body.
QX_WORKSHEET(BRRR, 11,
             with_export("dBRRR", kDBrrrDoc,
                         described(kBrrrDoc, direct_function(ret_type(0, 5), brrr_body))))
QX_WORKSHEET(xBRRR, 11, described(kBrrrDoc, direct_function(ret_type(0, 5), brrr_body)))
