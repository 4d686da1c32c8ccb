// Worksheet functions over the trading-day average price model: ASV and its twin xASV.
#include "addin/frame.h"
#include "models/asian/average_price.h"

namespace {

// Price, Strike, IntRt, Vol, SetPrice, toExp, toStart, toEnd, TradeDays, OptType, RetType: all
// passed as they come but OptType, truncated.
void asv_body(const double* a, PricingResult& out) {
    average_price_trading_days(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                               truncate_to_int(a[9]), out);
}

}  // namespace

QX_WORKSHEET(ASV, 11, array_function(ret_type(0, kAverageSlots - 1), asv_body))
QX_WORKSHEET(xASV, 11, array_function(ret_type(0, kAverageSlots - 1), asv_body))
