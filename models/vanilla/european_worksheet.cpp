// Worksheet functions over the European family: EURO, EURO_Equity, EURO_Forward, FOREXCH.
#include "addin/frame.h"
#include "models/vanilla/european.h"
#include "models/day_count.h"

namespace {


// EURO_Equity and FOREXCH report rho at RetType 4 and shift the later outputs down by one.
constexpr int kEquitySelector[] = {kEuroValue, kEuroDelta,      kEuroGamma,     kEuroVega,
                                   kEuroRho,   kEuroTheta,      kEuroDeltaVol,  kEuroDeltaDecay,
                                   kEuroDeltaDecay + 1};
// EURO_Forward keeps -T*value, the rate sensitivity of an option on a future, at RetType 4.
constexpr int kForwardSelector[] = {kEuroValue,       kEuroDelta, kEuroGamma,    kEuroVega,
                                    kEuroMinusTValue, kEuroTheta, kEuroDeltaVol, kEuroDeltaDecay};

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType.
CellResult euro_body(const double* a, int ret) {
    // ExpDays becomes years through kDaysPerYear, and OptType is truncated with any nonzero value
    // a call. ret goes to the model unchanged, because EURO's RetType codes are the selectors of
    // EuroSelector. A negative Price or Strike makes log(S / K) NaN in the model.
    return euro_greeks(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                       ret);
}

// EURO_Equity and FOREXCH reach the model through kEquitySelector, which shifts the outputs:
// RetType 4 becomes kEuroRho (6), 5 stays theta, and 6 and 7 become the two delta changes (7 and
// 8). The -T * value output is never selected. FOREXCH puts IntRtB at a[3], where the yield sits,
// so B's rate plays q.
CellResult equity_body(const double* a, int ret) {
    // ret indexes the nine-entry table without its own check. It relies on the ret_type bound in
    // registration: 0..7 for EURO_Equity, and 0..8 for FOREXCH, whose RetType 8 maps to selector 9
    // and so to the marker 99.
    return euro_greeks(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                       kEquitySelector[ret]);
}

// Price, Strike, IntRt, Vol, ExpDays, OptType, RetType: the yield equals the rate.
CellResult forward_body(const double* a, int ret) {
    // Passing IntRt as both r and q makes w = sigma^2 / 2 and disc_q = disc_r. The BSM value
    // exp(-rT)(F N(d1) - K N(d2)) is then Black's formula on the price as a forward. Arguments
    // shift down one from EURO: Vol is a[3], ExpDays a[4] and OptType a[5]. kForwardSelector has 8
    // entries and keeps -T * value at RetType 4.
    return euro_greeks(a[0], a[1], a[4] / kDaysPerYear, a[2], a[2], a[3], truncate_to_int(a[5]),
                       kForwardSelector[ret]);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kEuroDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD QX_DOC_VOL
    QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
purpose | European call or put on an underlying with a continuous yield (Black-Scholes): its value
  or one of its sensitivities.
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | minus the time to expiry in years times the value: the rate sensitivity of an option
  whose whole value is discounted, as an option on a future
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | rho: change of the value per unit rise of IntRt, Price and Yield held
RetType 7 | )" QX_DOC_VANNA R"(
RetType 8 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 8) R"(
refuses | #NUM! when the result is not a finite number (a negative Price or Strike)
note | A Vol of 0 or less is priced as 0.00001. With ExpDays 0 or less, RetType 0 is the intrinsic
  value and every sensitivity is 0.
example | EURO(100,100,0.05,0.02,0.2,365.25,1,0)
)";

// The RetType lines here must follow kEquitySelector; changing the table means changing this text
// and the note that maps it onto EURO's codes.
constexpr const char kEuroEquityDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD
    QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
purpose | European call or put on a share paying a continuous dividend yield (Black-Scholes): its
  value or one of its sensitivities, with rho at RetType 4.
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | rho: change of the value per unit rise of IntRt, Price and Yield held
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
RetType 7 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 7) R"(
refuses | #NUM! when the result is not a finite number (a negative Price or Strike)
note | The same model as EURO: RetType 4 here is EURO's RetType 6, and 6 and 7 here are EURO's 7
  and 8. A Vol of 0 or less is priced as 0.00001; with ExpDays 0 or less, RetType 0 is the
  intrinsic value and every sensitivity is 0.
example | EURO_Equity(100,100,0.05,0.02,0.2,365.25,1,4)
)";

// Starts with its own Price line, because Price is a forward here, and has no Yield line, matching
// forward_body's seven arguments.
constexpr const char kEuroForwardDoc[] = R"(
purpose | European call or put on a forward or futures price (Black's formula): its value or one
  of its sensitivities.
Price | forward or futures price of the underlying, in the currency of the quote
)" QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType")
    QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | delta: change of the value per unit rise of the forward price
RetType 2 | gamma: change of delta per unit rise of the forward price
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | rate sensitivity: change of the value per unit rise of IntRt, the forward held
  (minus the time to expiry in years times the value)
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
RetType 7 | )" QX_DOC_CHARM "\n" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 7) R"(
refuses | #NUM! when the result is not a finite number (a negative Price or Strike)
note | The same as EURO with Yield equal to IntRt. A Vol of 0 or less is priced as 0.00001; with
  ExpDays 0 or less, RetType 0 is the intrinsic value and every sensitivity is 0.
example | EURO_Forward(100,100,0.05,0.2,365.25,1,0)
)";

// Argument roles follow equity_body's indices: IntRtA at a[2] is the discounting rate and IntRtB
// at a[3] the yield. The RetType 8 line describes the 99 returned for selector 9.
constexpr const char kForexchDoc[] = R"(
purpose | European call or put on an exchange rate (Garman-Kohlhagen): its value or one of its
  sensitivities, in units of currency A.
SpotAB | spot exchange rate: units of currency A for one unit of currency B
StrikeAB | strike exchange rate, in units of A for one B
IntRtA | interest rate of currency A, continuously compounded, as a decimal a year; it discounts
  the payoff
IntRtB | interest rate of currency B, continuously compounded, as a decimal a year; it plays the
  yield of the underlying
VolAB | volatility of the exchange rate, as a decimal a year (0.1 is 10%)
)" QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") R"(
OptType 0 | a put: the right to sell one unit of B at StrikeAB
OptType other | a call: the right to buy one unit of B at StrikeAB
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of the option on one unit of B, in units of A
RetType 1 | delta: change of the value per unit rise of SpotAB
RetType 2 | gamma: change of delta per unit rise of SpotAB
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | rho: change of the value per unit rise of IntRtA
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
RetType 7 | )" QX_DOC_CHARM R"(
RetType 8 | accepted, but defines no output: returns the marker 99
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 8) R"(
refuses | #NUM! when the result is not a finite number (a negative SpotAB or StrikeAB)
note | A VolAB of 0 or less is priced as 0.00001; with ExpDays 0 or less, RetType 0 is the
  intrinsic value and every sensitivity is 0.
example | FOREXCH(1.1,1.12,0.03,0.01,0.1,182,1,0)
)";

// Lists the exported dEURO's arguments with their C types in EURO's order and keeps EURO's RetType
// codes, so it must change whenever kEuroDoc or euro_body does.
constexpr const char kDEuroDoc[] = R"(
purpose | European call or put on an underlying with a continuous yield (Black-Scholes): its value
  or one of its sensitivities, as EURO.
Price | (double) )" "price of the underlying, in the currency of the quote" R"(
Strike | (double) strike price, in the unit of Price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry (365.25 days make a year)
OptType | (int) 0 a put, any other number a call
RetType | (int) which output to return, 0..8 as for EURO
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0, or RetType is outside 0..8
note | Arguments in the same order and units as EURO; the codes of RetType are EURO's.
example | dEURO(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0, &status)
same as | EURO(100,100,0.05,0.02,0.2,365.25,1,0)
)";

}  // namespace

// The count after each name is the number of worksheet arguments its body reads: 8, or 7 for
// EURO_Forward. Each ret_type upper bound must stay below the length of the selector table its
// body indexes. EURO and xEURO share one body and one description; only EURO also exports dEURO.
QX_WORKSHEET(EURO, 8,
             with_export("dEURO", kDEuroDoc,
                         described(kEuroDoc, direct_function(ret_type(0, 8), euro_body))))
QX_WORKSHEET(xEURO, 8, described(kEuroDoc, direct_function(ret_type(0, 8), euro_body)))
QX_WORKSHEET(EURO_Equity, 8,
             described(kEuroEquityDoc, direct_function(ret_type(0, 7), equity_body)))
QX_WORKSHEET(EURO_Forward, 7,
             described(kEuroForwardDoc, direct_function(ret_type(0, 7), forward_body)))
// SpotAB, StrikeAB, IntRtA, IntRtB, VolAB, ExpDays, OptType, RetType: B's rate plays the yield.
QX_WORKSHEET(FOREXCH, 8, described(kForexchDoc, direct_function(ret_type(0, 8), equity_body)))
QX_WORKSHEET(xFOREXCH, 8, described(kForexchDoc, direct_function(ret_type(0, 8), equity_body)))
