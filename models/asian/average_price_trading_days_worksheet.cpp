// Worksheet functions over the trading-day average price model: ASV and its twin xASV.
#include "addin/frame.h"
#include "models/asian/average_price.h"

namespace {

// Price, Strike, IntRt, Vol, SetPrice, toExp, toStart, toEnd, TradeDays, OptType, RetType: all
// passed as they come but OptType, truncated.
void asv_body(const double* a, PricingResult& out) {
    // The fields go over in ASV's order: toExp is calendar days, toStart and toEnd trading days,
    // TradeDays the trading year. An OptType that truncates to 0 prices a put, any other a call.
    // In the documented example, toEnd 60 and toStart 40 are both positive, so the window of 21
    // fixings has not started: R = sqrt((40 + 20 * (20.5 / 21) / 3) / 60), about 0.88. The result
    // is then re-discounted by exp(0.05 * (60/252 - 120/kDaysPerYear)).
    average_price_trading_days(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                               truncate_to_int(a[9]), out);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAsvDoc[] = R"(
purpose | Call or put on the arithmetic average of daily fixings over a window counted in trading
  days, paid on a date of its own (volatility approximation): its value or one of its
  sensitivities.
Price | forward or futures price of the underlying, in the currency of the quote
)" QX_DOC_STRIKE QX_DOC_INTRT R"(
Vol | volatility of the forward price, as a decimal a year (0.3 is 30%)
SetPrice | average of the fixings already taken, in the unit of Price
toExp | calendar days to payment of the option
toStart | trading days to the first fixing of the window (0 or less once averaging has begun)
toEnd | trading days to the last fixing of the window
TradeDays | trading days in a year (252, for example)
)" QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
)" QX_DOC_REFUSES_ARGUMENTS
    QX_DOC_REFUSES_RETTYPE("RetType", 0, 6) R"(
refuses | #NUM! for a TradeDays of 0 or less, or a negative Vol
note | With toEnd 0 or less the value is the payoff on SetPrice, discounted to toExp (not at all
  when toExp is negative); a sensitivity smaller than 1e-20 reads 0.
example | ASV(100,100,0.05,0.3,0,120,40,60,252,1,0)
)";

// Text for the exported dASV: typed arguments and a status. Status -1 covers negative Price,
// Strike, Vol, SetPrice or toExp. So a negative toExp, which ASV reads as payment already past, is
// refused here. Its example names the ASV call it matches.
constexpr const char kDAsvDoc[] = R"(
purpose | Call or put on the average of daily fixings over a window of trading days, as ASV.
Price | (double) forward or futures price, in the currency of the quote
Strike | (double) strike price, in the unit of Price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Vol | (double) volatility, as a decimal a year
SetPrice | (double) average of the fixings already taken
toExp | (double) calendar days to payment
toStart | (double) trading days to the first fixing
toEnd | (double) trading days to the last fixing
TradeDays | (double) trading days in a year
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..6 as for ASV
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol, SetPrice or toExp is below 0, or RetType is outside
  0..6
note | Arguments in the same order and units as ASV.
example | dASV(100, 100, 0.05, 0.3, 0, 120, 40, 60, 252, 1, 0, &status)
same as | ASV(100,100,0.05,0.3,0,120,40,60,252,1,0)
)";

}  // namespace

// RetType is limited to 0..kAverageSlots - 1, the seven slots of AverageSlot, and picks one of the
// outputs asv_body fills. 11 matches the eleven arguments Price through RetType. xASV shares the
// body and the description but adds no dASV export.
QX_WORKSHEET(ASV, 11,
             with_export("dASV", kDAsvDoc,
                         described(kAsvDoc, array_function(ret_type(0, kAverageSlots - 1),
                                                           asv_body))))
QX_WORKSHEET(xASV, 11,
             described(kAsvDoc, array_function(ret_type(0, kAverageSlots - 1), asv_body)))
