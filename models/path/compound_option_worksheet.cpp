// Worksheet functions over the compound option: CMPDV and its twin.
#include "addin/frame.h"
#include "models/path/compound_option.h"

namespace {

// Price, StrOver, StrUnder, TimeOver, TimeUnder, IntRt, Yield, FwdVol, Vol, OptType, RetType;
// times in days.
CellResult cmpdv_body(const double* a, int ret) {
    // Arguments reach cmpdv in worksheet order; only OptType is truncated, and RetType arrives as
    // ret. Take CMPDV(100,5,100,90,182,0.05,0.02,0.2,0.2,1,0): T1 = 90/365.25 and T2 = 182/365.25.
    // With Vol = FwdVol = 0.2, the first-period variance (0.04·T2 − 0.04·(T2 − T1))/T1 is 0.04, so
    // σ1 = 0.2, and OptType 1 prices a call on a call. Raising FwdVol to 0.3 gives (0.04·182 −
    // 0.09·92)/90 ≈ −0.011, which is below 0, so the value is the marker −1.
    return cmpdv(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], truncate_to_int(a[9]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kCmpdvDoc[] = R"(
purpose | Compound option: an option, expiring at TimeOver, to buy or sell a European option
  expiring at TimeUnder; its value or one of its sensitivities.
Price | price of the underlying of the under option, in the currency of the quote
StrOver | strike of the compound option: the premium paid for the under option at TimeOver
StrUnder | strike of the under option, in the unit of Price
TimeOver | calendar days to the compound option's expiry
TimeUnder | calendar days to the under option's expiry, after TimeOver
)" QX_DOC_INTRT QX_DOC_YIELD R"(
FwdVol | volatility of the underlying between the two expiries, as a decimal a year
Vol | volatility of the underlying from today to the under option's expiry, as a decimal a year
OptType | kind, a whole number from 1 to 5 (truncated), from the table below
OptType 1 | call on a call
OptType 2 | put on a call
OptType 3 | call on a put
OptType 4 | put on a put
OptType 5 | no option: returns the volatility from today to TimeOver implied by Vol and FwdVol
OptType other | no option: returns the marker -999999999.999
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the compound option, in the unit of Price
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | change of the value per unit of Vol, FwdVol moving in proportion
RetType 4 | change of the value per unit rise of IntRt and Yield together (0 when IntRt is 0)
RetType 5 | )" QX_DOC_THETA "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 5) R"(
refuses | #NUM! when the result is not a finite number
note | Returns -1 when Vol and FwdVol imply no volatility up to TimeOver (FwdVol too large).
example | CMPDV(100,5,100,90,182,0.05,0.02,0.2,0.2,1,0)
)";

// Text for the dCMPDV export. Unlike dBRRR, its arguments keep the worksheet order, so cmpdv_body
// needs no reordering. Its RetType range matches CMPDV's 0..5, where dBRRR also accepts 6.
constexpr const char kDCmpdvDoc[] = R"(
purpose | Compound option, as CMPDV.
Price | (double) price of the underlying
StrOver | (double) strike of the compound option
StrUnder | (double) strike of the under option
TimeOver | (double) calendar days to the compound option's expiry
TimeUnder | (double) calendar days to the under option's expiry
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
FwdVol | (double) volatility between the two expiries
Vol | (double) volatility to the under option's expiry
OptType | (int) 1..5 as for CMPDV
RetType | (int) 0..5 as for CMPDV
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, StrOver, StrUnder, FwdVol or Vol is below 0, or RetType is outside
  0..5
note | Arguments in the same order and units as CMPDV.
example | dCMPDV(100, 5, 100, 90, 182, 0.05, 0.02, 0.2, 0.2, 1, 0, &status)
same as | CMPDV(100,5,100,90,182,0.05,0.02,0.2,0.2,1,0)
)";

}  // namespace

// CMPDV takes 11 arguments, with ret_type(0, 5) bounding RetType, and is also exported as dCMPDV
// with the text above. xCMPDV registers the same cmpdv_body and kCmpdvDoc without that export.
QX_WORKSHEET(CMPDV, 11,
             with_export("dCMPDV", kDCmpdvDoc,
                         described(kCmpdvDoc, direct_function(ret_type(0, 5), cmpdv_body))))
QX_WORKSHEET(xCMPDV, 11, described(kCmpdvDoc, direct_function(ret_type(0, 5), cmpdv_body)))
