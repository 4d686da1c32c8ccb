// Worksheet functions over the strips of daily options: OSTRIP and its twin (seven outputs) and
// OSTRIP2 (eleven). A strip the model refuses leaves its block unwritten, which shows as #NUM!.
#include "addin/frame.h"
#include "models/path/daily_strip.h"

namespace {

// Price, Strike, NowToSet, BegDays, EndDays, FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex,
// BasisOffset, OptType, RetType: days stay days; FwdStFlag and OptType are truncated.
template <auto strip>
void strip_body(const double* a, PricingResult& out) {
    // The strip's true/false result is dropped: a refused strip writes nothing into out.v.
    // FwdStFlag is truncated and then turned back into a double, because ostrip tests fwd_st_flag
    // > 0. So 0.9 becomes 0, a fixed-price strip, and 1.7 becomes 1, a forward start. RetType,
    // a[12], is not passed on: the strip fills every slot, seven for ostrip and eleven for
    // ostrip2.
    strip(a[0], a[1], a[2], a[3], a[4], static_cast<double>(truncate_to_int(a[5])), a[6], a[7],
          a[8], a[9], a[10], truncate_to_int(a[11]), out.v);
}

// What a user reads about these functions (format in addin/description.h).
// The arguments and first seven outputs that OSTRIP2 shares with OSTRIP.
#define QX_OSTRIP_SHARED \
    "Price | forward price of the underlying, in the currency of the quote\n" \
    "Strike | strike of every option of a fixed-price strip, in the unit of Price (unused in\n" \
    "  forward-start mode)\n" \
    "NowToSet | forward start: calendar days from today to the setting date of the strikes (unused for\n" \
    "  a fixed-price strip)\n" \
    "BegDays | calendar days to the first option's expiry: from today for a fixed-price strip, from the\n" \
    "  setting date for a forward start\n" \
    "EndDays | calendar days to the last option's expiry, counted as BegDays; one option a day\n" \
    "FwdStFlag | 0 a fixed-price strip, 1 or more a forward-start strip (truncated)\n" \
    QX_DOC_INTRT \
    "\n" \
    "Vol_before | volatility before the strip begins (forward start: before the setting date), as a\n" \
    "  decimal a year\n" \
    "Vol_after | volatility once the strip has begun (forward start: after the setting date), as a\n" \
    "  decimal a year\n" \
    "PctIndex | forward start: each strike is PctIndex times the price on the setting date plus\n" \
    "  BasisOffset (1 for at the money)\n" \
    "BasisOffset | forward start: amount added to the strikes, in the unit of Price\n" \
    QX_DOC_CALL_PUT("OptType") QX_DOC_RETTYPE("RetType") \
    "\n" \
    "RetType 0 | average value of an option of the strip, in the unit of Price\n" \
    "RetType 1 | " \
    QX_DOC_DELTA \
    "\n" \
    "RetType 2 | " \
    QX_DOC_GAMMA \
    "\n" \
    "RetType 3 | " \
    QX_DOC_VEGA \
    "\n" \
    "RetType 4 | rho: change of the value per unit rise of IntRt\n" \
    "RetType 5 | " \
    QX_DOC_THETA \
    "\n" \
    "RetType 6 | delta with the strikes held fixed (forward start)\n"

// The 36600 in the refusal text is kDailyStripMaxDays written out by hand, so it must change if
// that constant does. In the example, for_each_strip_day visits days 60, 59, ... down to 30, which
// is 31 options expiring 30 to 60 days from today. Each output is the average over those 31
// options.
constexpr const char kOstripDoc[] = R"(
purpose | Strip of daily European options on a forward price, one expiring on each day from
  BegDays to EndDays, at a fixed strike or with strikes set on a future date: the average value
  per option or one of its sensitivities.
)" QX_OSTRIP_SHARED R"(
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 6) R"(
refuses | #NUM! for day counts beyond 36600 days (a hundred years) in size, or a fixed-price
  strip whose EndDays is before its BegDays
note | Every output is an average per day of the strip; an option already expired counts at its
  payoff.
example | OSTRIP(100,100,0,30,60,0,0.05,0.3,0.35,1,0,1,0)
)";

// RetTypes 7 to 10 here match the DailyStripOutput slots 7 to 10, and the range 0 to 10 is
// kOstrip2Outputs − 1. In the example, FwdStFlag 1 with NowToSet 20 and days 10 to 40 gives 31
// options expiring 30 to 60 days from today. PctIndex 1 puts them at the money, and BasisOffset 0
// makes the forward-start theta, r·value, exact.
constexpr const char kOstrip2Doc[] = R"(
purpose | Strip of daily European options on a forward price, as OSTRIP, with four more
  sensitivities.
)" QX_OSTRIP_SHARED R"(
RetType 7 | change of the value per unit of Vol_before
RetType 8 | change of the value per unit of Vol_after
RetType 9 | decay of delta: its change per year as the strip comes one day nearer
RetType 10 | change of the value per unit rise of BasisOffset
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 10) R"(
refuses | #NUM! for day counts beyond 36600 days (a hundred years) in size, or a fixed-price
  strip whose EndDays is before its BegDays
note | Every output is an average per day of the strip; an option already expired counts at its
  payoff.
example | OSTRIP2(100,100,20,10,40,1,0.05,0.3,0.35,1,0,1,0)
)";

// This text describes the exported dOSTRIP, whose fixed-price days run from the setting date as in
// ostrip_from_setting. With NowToSet 0 both ways of counting start today, so the example matches
// OSTRIP exactly. Its refusals differ from OSTRIP's: BegDays equal to EndDays, a one-day strip, is
// refused here but valued by the worksheet function.
constexpr const char kDOstripDoc[] = R"(
purpose | Strip of daily European options on a forward price, as OSTRIP.
Price | (double) forward price of the underlying
Strike | (double) strike of a fixed-price strip
NowToSet | (double) calendar days from today to the setting date
BegDays | (double) calendar days from the setting date to the first option's expiry
EndDays | (double) calendar days from the setting date to the last option's expiry
FwdStFlag | (double) 0 a fixed-price strip, 1 or more a forward-start strip
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Vol_before | (double) volatility before the strip begins
Vol_after | (double) volatility once it has begun
PctIndex | (double) forward start: the strikes' share of the price on the setting date
BasisOffset | (double) forward start: amount added to the strikes
OptType | (int) 0 a put, any other number a call
RetType | (int) 0..6 as for OSTRIP
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol_before, Vol_after or PctIndex is below 0, BegDays is
  not before EndDays, or RetType is outside 0..6
note | Differs from OSTRIP: a fixed-price strip counts BegDays and EndDays from the setting date
  NowToSet days ahead, not from today.
example | dOSTRIP(100, 100, 0, 30, 60, 0, 0.05, 0.3, 0.35, 1, 0, 1, 0, &status)
same as | OSTRIP(100,100,0,30,60,0,0.05,0.3,0.35,1,0,1,0)
)";

}  // namespace

// Each function takes 13 arguments, a[0] to a[12] of strip_body. xOSTRIP and OSTRIP share the same
// body, strip_body<ostrip>, which counts fixed-price days from today. Only OSTRIP carries the
// dOSTRIP export. The RetType ranges come from kOstripOutputs − 1 = 6 and kOstrip2Outputs − 1 =
// 10, so an added output slot needs its constant raised as well.
QX_WORKSHEET(xOSTRIP, 13,
             described(kOstripDoc,
                       array_function(ret_type(0, kOstripOutputs - 1), strip_body<ostrip>)))
QX_WORKSHEET(OSTRIP, 13,
             with_export("dOSTRIP", kDOstripDoc,
                         described(kOstripDoc, array_function(ret_type(0, kOstripOutputs - 1),
                                                              strip_body<ostrip>))))
QX_WORKSHEET(OSTRIP2, 13,
             described(kOstrip2Doc,
                       array_function(ret_type(0, kOstrip2Outputs - 1), strip_body<ostrip2>)))
