// Worksheet functions over the payoff variants: DIGITAL, COD, CODPREM, BOST, COMBOPT and their
// twins.
#include "addin/frame.h"
#include "models/path/payoff_variants.h"
#include "models/day_count.h"

namespace {


// Cash, Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType. OptType must be 0 or 1 and
// price, strike, time, rates and volatility non-negative, else #NUM!.
CellResult digital_body(const double* a, int ret) {
    // ExpDays is the seventh cell but digital takes the time fourth and in years; an ExpDays of 0
    // gives T = 0, where digital returns 0 whether or not the option is in the money.
    const double T = a[6] / kDaysPerYear;
    const int opt_type = truncate_to_int(a[7]);
    // Only 0 (put) and 1 (call) get through, checked after truncate_to_int; any other value, such
    // as 2, is refused with #NUM! before anything is priced.
    if (opt_type != 0 && opt_type != 1) return CellResult::refuse(xlerrNum);
    // T carries the sign of ExpDays. IntRt and Yield are in the list too, so a negative rate or
    // yield is refused along with a negative price, strike, time or volatility.
    const double must_not_be_negative[] = {a[1], a[2], T, a[3], a[4], a[5]};
    // x < 0 is false for NaN, so a NaN argument is not refused here and reaches digital, whose
    // header gives 0 for a time that is not a number.
    for (double x : must_not_be_negative) {
        if (x < 0) return CellResult::refuse(xlerrNum);
    }
    // The arguments are reordered to digital's signature, the time moving ahead of IntRt, Yield
    // and Vol; ret is passed on unchanged as digital's output selector.
    return digital(a[0], a[1], a[2], T, a[3], a[4], a[5], opt_type, ret);
}

// Price, Strike, IntRt, Yield, Vol, ExpDays, Premium, OptType, RetType. The value alone needs
// none of the six bumped values, and is the same number without them.
void cod_body(const double* a, PricingResult& out) {
    // OptType is not range-checked here: cod and cod_value read 0 as a put and any other value as
    // a call, so 2 or -1 both price a call.
    const int opt_type = truncate_to_int(a[7]);
    // a[8] is read straight from the RetType cell. When it is 0, only out[0] is filled, which is
    // the one element the worksheet layer returns for that RetType, and the rest of out is left as
    // it was.
    if (truncate_to_int(a[8]) == 0) {
        // cod_value's argument order matches the worksheet's exactly, and ExpDays goes in as
        // calendar days, not years.
        out[0] = cod_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], opt_type);
        return;
    }
    // cod takes the premium first and fills out[0..5]; the worksheet layer then picks element
    // RetType, so RetType 3 reads the vega from out[3].
    cod(a[6], a[0], a[1], a[2], a[3], a[4], a[5], opt_type, out);
}

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType.
CellResult codprem_body(const double* a, int) {
    // Days go to codprem as given, because it counts time in calendar days; no argument is checked
    // in this body.
    return codprem(a[0], a[1], a[2], a[3], a[4], a[5], truncate_to_int(a[6]));
}

// Price, Breakeven, IntRt, Yield, Vol, ExpDays, OptType.
CellResult bost_body(const double* a, int) {
    // The worksheet puts Price before Breakeven but bost takes the breakeven first, hence a[1]
    // then a[0]. ExpDays becomes years, the unit bost uses. A kBostNoStrike result comes back as
    // the ordinary number -1.
    return bost(a[1], a[0], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]));
}

// Price, StrikeA, StrikeB, IntRt, Yield, VolA, VolB, ExpDays, OptType, RetType.
CellResult combopt_body(const double* a, int ret) {
    // ExpDays, the eighth cell, moves to fourth place in years. OptType is a bit sum: 5 = 4 + 1
    // makes A and B calls, and with bit 2 clear B is subtracted, giving the call spread of the
    // description's example; 6 = 4 + 2 gives call A plus put B.
    return combopt(a[0], a[1], a[2], a[7] / kDaysPerYear, a[3], a[4], a[5], a[6],
                   truncate_to_int(a[8]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kDigitalDoc[] = R"(
purpose | Cash-or-nothing digital option: pays the fixed amount Cash at expiry if it finishes in
  the money; its value or one of its sensitivities.
Cash | amount paid at expiry when the option finishes in the money
)" QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL QX_DOC_EXPDAYS R"(
OptType | option type: 0 a put (pays when Price ends below Strike), 1 a call (pays when above)
OptType 0 | put
OptType 1 | call
)" QX_DOC_RETTYPE("RetType") R"(
)" R"(
RetType 0 | value of the option, in the unit of Price
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt and Yield together (0 when IntRt is 0)
RetType 5 | theta: change of the value per year, one day on
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 5) R"(
refuses | #NUM! for an OptType other than 0 or 1, or a negative Price, Strike, ExpDays, IntRt,
  Yield or Vol
note | With ExpDays 0 the value is 0, in the money or not.
example | DIGITAL(10,100,100,0.05,0.02,0.2,182,1,0)
)";

// OptType uses the shared call/put entry here instead of DIGITAL's 0-or-1 table, which matches
// cod_body pricing any nonzero OptType as a call.
constexpr const char kCodDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL
    QX_DOC_EXPDAYS R"(
purpose | Cash-on-delivery option: a European option whose premium is paid at expiry, and only if
  it is exercised; its value today or one of its sensitivities.
Premium | premium payable at expiry on exercise, in the unit of Price
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
)" R"(
RetType 0 | value today of the option less its premium due on exercise, in the unit of Price
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt and Yield together (0 when IntRt is 0)
RetType 5 | theta: change of the value per year, one day on
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 5) R"(
refuses | #NUM! when the result is not a finite number (an ExpDays of 0, for example)
note | With Premium 0 the value is the European option's (EURO); at the premium CODPREM gives, it
  is 0.
example | COD(100,100,0.05,0.02,0.2,182,5,1,0)
)";

// CODPREM has no RetType: all seven of its arguments feed codprem, and its registration uses
// no_ret_type().
constexpr const char kCodpremDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD
    QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") R"(
purpose | Contingent premium: the premium, paid at expiry and only on exercise, that makes a
  cash-on-delivery option (COD) worth nothing today, in the unit of Price.
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #NUM! when the result is not a finite number (an ExpDays of 0, or an option with no
  chance of exercise)
example | CODPREM(100,100,0.05,0.02,0.2,182,1)
)";

// The -1 named here is kBostNoStrike from the model header, not a worksheet error, so a cell shows
// -1 rather than #NUM! when no strike in the search range works.
constexpr const char kBostDoc[] = R"(
purpose | Boston option: the premium, paid at expiry, of the European option whose strike plus
  premium (call) or strike less premium (put) equals Breakeven; -1 when no such strike is found.
)" QX_DOC_PRICE R"(
Breakeven | the price at which the buyer breaks even at expiry, in the unit of Price
)" QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType")
    QX_DOC_REFUSES_ARGUMENTS R"(
note | The strike is searched between 0.01 and 10 times Price; -1 is returned, as a number, when
  Breakeven needs a strike outside.
example | BOST(100,110,0.05,0.02,0.2,182,1)
)";

// The OptType table lists all eight sums of the three bits combopt reads. RetType runs 0..8, as in
// the registration's ret_type(0, 8), and its codes are laid out differently from DIGITAL and COD:
// rho is 6 here, and 4 is minus time times value.
constexpr const char kComboptDoc[] = R"(
purpose | Combination of two European options on one underlying, A and B, each a call or a put,
  B added or subtracted: its value or one of its sensitivities.
)" QX_DOC_PRICE R"(
StrikeA | strike of option A, in the unit of Price
StrikeB | strike of option B, in the unit of Price
)" QX_DOC_INTRT QX_DOC_YIELD R"(
VolA | volatility for option A, as a decimal a year
VolB | volatility for option B, as a decimal a year
)" QX_DOC_EXPDAYS R"(
OptType | combination, a whole number (truncated) adding up 4 when A is a call (else a put), 2
  when B is added (else subtracted) and 1 when B is a call (else a put)
OptType 0 | put A less put B
OptType 1 | put A less call B
OptType 2 | put A plus put B
OptType 3 | put A plus call B (a strangle or straddle)
OptType 4 | call A less put B
OptType 5 | call A less call B (a call spread)
OptType 6 | call A plus put B (a straddle when the strikes are equal)
OptType 7 | call A plus call B
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the combination, in the unit of Price
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | minus the time to expiry in years times the value
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | rho: change of the value per unit rise of IntRt
RetType 7 | )" QX_DOC_VANNA R"(
RetType 8 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 8) R"(
refuses | #NUM! when the result is not a finite number (a negative Price or strike)
example | COMBOPT(100,95,105,0.05,0.02,0.2,0.2,182,5,0)
)";
// Describes the dDIGITAL export attached to DIGITAL below. The order it lists, with ExpDays
// fourth, is the order digital itself takes, not the worksheet's.
constexpr const char kDDigitalDoc[] = R"(
purpose | Cash-or-nothing digital option, as DIGITAL.
Cash | (double) amount paid in the money
Price | (double) price of the underlying
Strike | (double) strike price
ExpDays | (double) calendar days to expiry (fourth here, seventh in DIGITAL)
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying
Vol | (double) volatility, as a decimal a year
OptType | (int) 0 a put, 1 a call
RetType | (int) 0..5 as for DIGITAL
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0, or RetType is outside 0..5
note | Differs from DIGITAL: ExpDays comes fourth, before IntRt.
example | dDIGITAL(10, 100, 100, 182, 0.05, 0.02, 0.2, 1, 0, &status)
same as | DIGITAL(10,100,100,0.05,0.02,0.2,182,1,0)
)";
// dCOD keeps COD's order, and OptType is documented as any nonzero number for a call, consistent
// with cod.
constexpr const char kDCodDoc[] = R"(
purpose | Cash-on-delivery option, as COD.
Price | (double) price of the underlying
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry
Premium | (double) premium payable at expiry on exercise
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..5 as for COD
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol, Premium or ExpDays is below 0, or RetType is outside 0..5
note | Arguments in the same order and units as COD.
example | dCOD(100, 100, 0.05, 0.02, 0.2, 182, 5, 1, 0, &status)
same as | COD(100,100,0.05,0.02,0.2,182,5,1,0)
)";
// dCODPREM likewise keeps CODPREM's order and has no RetType.
constexpr const char kDCodpremDoc[] = R"(
purpose | Contingent premium of a cash-on-delivery option, as CODPREM.
Price | (double) price of the underlying
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry
OptType | (int) 0 a put, any other number a call
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0
note | Arguments in the same order and units as CODPREM.
example | dCODPREM(100, 100, 0.05, 0.02, 0.2, 182, 1, &status)
same as | CODPREM(100,100,0.05,0.02,0.2,182,1)
)";
// dBOST is documented in BOST's worksheet order, Price before Breakeven, which is the reverse of
// bost's own signature.
constexpr const char kDBostDoc[] = R"(
purpose | Premium of a Boston option, as BOST (-1 when no strike is found).
Price | (double) price of the underlying
Breakeven | (double) the price at which the buyer breaks even
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry
OptType | (int) 0 a put, any other number a call
)" QX_DOC_STATUS R"(
refuses | status -1 when Vol, ExpDays or Price is below 0
note | Arguments in the same order and units as BOST.
example | dBOST(100, 110, 0.05, 0.02, 0.2, 182, 1, &status)
same as | BOST(100,110,0.05,0.02,0.2,182,1)
)";
// dCOMBOPT, like dDIGITAL, lists ExpDays fourth, the position of combopt's time parameter.
constexpr const char kDComboptDoc[] = R"(
purpose | Combination of two European options, as COMBOPT.
Price | (double) price of the underlying
StrikeA | (double) strike of option A
StrikeB | (double) strike of option B
ExpDays | (double) calendar days to expiry (fourth here, eighth in COMBOPT)
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying
VolA | (double) volatility for option A
VolB | (double) volatility for option B
OptType | (int) combination 0..7 as for COMBOPT
RetType | (int) 0..8 as for COMBOPT
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, StrikeA, StrikeB, VolA, VolB or ExpDays is below 0, or RetType is outside 0..8
note | Differs from COMBOPT: ExpDays comes fourth, before IntRt.
example | dCOMBOPT(100, 95, 105, 182, 0.05, 0.02, 0.2, 0.2, 5, 0, &status)
same as | COMBOPT(100,95,105,0.05,0.02,0.2,0.2,182,5,0)
)";

}  // namespace

// Each function is registered twice over the same body, argument count and RetType handling: once
// with its d-prefixed export and C-style description, and once as the x-prefixed twin without the
// export. COD alone uses array_function, because cod_body fills a PricingResult instead of
// returning one cell; CODPREM and BOST take no RetType.
QX_WORKSHEET(DIGITAL, 9,
             with_export("dDIGITAL", kDDigitalDoc,
                         described(kDigitalDoc, direct_function(ret_type(0, 5), digital_body))))
QX_WORKSHEET(xDIGITAL, 9,
             described(kDigitalDoc, direct_function(ret_type(0, 5), digital_body)))
QX_WORKSHEET(COD, 9,
             with_export("dCOD", kDCodDoc,
                         described(kCodDoc, array_function(ret_type(0, 5), cod_body))))
QX_WORKSHEET(xCOD, 9,
             described(kCodDoc, array_function(ret_type(0, 5), cod_body)))
QX_WORKSHEET(CODPREM, 7,
             with_export("dCODPREM", kDCodpremDoc,
                         described(kCodpremDoc, direct_function(no_ret_type(), codprem_body))))
QX_WORKSHEET(xCODPREM, 7,
             described(kCodpremDoc, direct_function(no_ret_type(), codprem_body)))
QX_WORKSHEET(BOST, 7,
             with_export("dBOST", kDBostDoc,
                         described(kBostDoc, direct_function(no_ret_type(), bost_body))))
QX_WORKSHEET(xBOST, 7,
             described(kBostDoc, direct_function(no_ret_type(), bost_body)))
QX_WORKSHEET(COMBOPT, 10,
             with_export("dCOMBOPT", kDComboptDoc,
                         described(kComboptDoc, direct_function(ret_type(0, 8), combopt_body))))
QX_WORKSHEET(xCOMBOPT, 10,
             described(kComboptDoc, direct_function(ret_type(0, 8), combopt_body)))
