// Worksheet functions over the calendar-day average price model: ASN and its twin xASN.
#include "addin/frame.h"
#include "models/asian/average_price.h"

namespace {

// Price, Strike, IntRt, Vol, SetPrice, TotDays, SetDays, toNext, toEnd, OptType, RetType: the
// counts and OptType truncated, toNext and toEnd already in years.
void asn_body(const double* a, PricingResult& out) {
    average_price(a[0], a[1], a[2], a[3], a[4], truncate_to_int(a[5]), truncate_to_int(a[6]), a[7],
                  a[8], truncate_to_int(a[9]), out);
}

}  // namespace

QX_WORKSHEET(ASN, 11, array_function(ret_type(0, kAverageSlots - 1), asn_body))
QX_WORKSHEET(xASN, 11, array_function(ret_type(0, kAverageSlots - 1), asn_body))
