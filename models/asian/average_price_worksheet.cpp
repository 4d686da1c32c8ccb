// Worksheet functions over the calendar-day average price model: ASN and its twin xASN.
#include "addin/frame.h"
#include "models/asian/average_price.h"

namespace {

// Price, Strike, IntRt, Vol, SetPrice, TotDays, SetDays, toNext, toEnd, OptType, RetType: the
// counts and OptType truncated, toNext and toEnd already in years.
void asn_body(const double* a, PricingResult& out) {
    // TotDays and SetDays become the counts n and k. In the documented example, n is 120 and k is
    // 30, so 30 fixings at SetPrice 100 fold in: A = 3000 and m = 90. The adjusted strike is (100
    // * 120 - 3000) / 90 = 100. So a fresh 90-fixing option at strike 100 is priced and scaled by
    // 0.75, with theta revalued one day on.
    average_price(a[0], a[1], a[2], a[3], a[4], truncate_to_int(a[5]), truncate_to_int(a[6]), a[7],
                  a[8], truncate_to_int(a[9]), out);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAsnDoc[] = R"(
purpose | Call or put on the arithmetic average of daily fixings of a forward or futures price,
  part of which may already be fixed (fast approximation): its value or one of its sensitivities.
Price | forward or futures price of the underlying, in the currency of the quote
)" QX_DOC_STRIKE QX_DOC_INTRT R"(
Vol | volatility of the forward price, as a decimal a year (0.3 is 30%)
SetPrice | average of the fixings already taken, in the unit of Price
TotDays | number of fixings in the whole averaging period, a whole number (truncated)
SetDays | number of fixings already taken, a whole number (truncated)
toNext | years to the next fixing
toEnd | years to the last fixing, when the option settles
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
refuses | #NUM! for a negative TotDays or SetDays, or, before the first fixing, a toEnd of 0 or
  less or a negative Vol
note | toNext and toEnd are in years, not days. With every fixing taken the value is the payoff
  on SetPrice, discounted; a sensitivity smaller than 1e-20 reads 0.
example | ASN(100,100,0.05,0.3,100,120,30,0.0027,0.2464,1,0)
)";

// Text for the exported dASN. Status -1 covers negative Price, Strike, Vol, SetPrice, TotDays or
// SetDays and a RetType outside 0..6. The model's own NaN cases, such as toEnd of 0 or less before
// the first fixing, are not in this list. toNext and toEnd stay in years, as for ASN.
constexpr const char kDAsnDoc[] = R"(
purpose | Call or put on the average of daily fixings (fast approximation), as ASN.
Price | (double) forward or futures price, in the currency of the quote
Strike | (double) strike price, in the unit of Price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Vol | (double) volatility, as a decimal a year
SetPrice | (double) average of the fixings already taken
TotDays | (int) fixings in the whole averaging period
SetDays | (int) fixings already taken
toNext | (double) years to the next fixing
toEnd | (double) years to the last fixing
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..6 as for ASN
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol, SetPrice, TotDays or SetDays is below 0, or RetType
  is outside 0..6
note | Arguments in the same order and units as ASN (toNext and toEnd in years).
example | dASN(100, 100, 0.05, 0.3, 100, 120, 30, 0.0027, 0.2464, 1, 0, &status)
same as | ASN(100,100,0.05,0.3,100,120,30,0.0027,0.2464,1,0)
)";

}  // namespace

// ret_type(0, kAverageSlots - 1) keeps RetType within the seven slots that asn_body fills. The
// with_export layer publishes the same computation as dASN under kDAsnDoc. xASN repeats ASN
// without that export.
QX_WORKSHEET(ASN, 11,
             with_export("dASN", kDAsnDoc,
                         described(kAsnDoc, array_function(ret_type(0, kAverageSlots - 1),
                                                           asn_body))))
QX_WORKSHEET(xASN, 11,
             described(kAsnDoc, array_function(ret_type(0, kAverageSlots - 1), asn_body)))
