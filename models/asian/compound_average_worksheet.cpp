// Worksheet function over the compound option on an average price option: CMPASN, nine contract
// ranges (or single numbers) then eight numbers.
#include <climits>

#include "addin/frame.h"
#include "models/asian/compound_average.h"
#include "models/day_count.h"

namespace {

// Argument positions in worksheet order: the nine contract arguments index a.range and the eight
// numbers after them index a.scalar by the same value, so the scalar positions run from kCmpVol
// (9) to kTsteps (16).
enum CmpasnArg {
    kPrice, kIntRt, kVol1, kVol2, kSetPrice, kTotDays, kSetDays, kToNext, kExpDays,
    kCmpVol, kAsnStrike, kCompStrike, kCmpExpDays, kCmpIntRt, kCmpOptType, kRetType, kTsteps,
};

// The step count and the averaging window are checked as given, before any truncation; the
// counts of fixings are truncated, the days turned into years.
CellResult cmpasn_body(const RangeArgs& a, int ret) {
    // Tsteps is checked as a double, before truncation: 1000.5 is refused because it exceeds 1000,
    // while 1.5 passes and becomes 1 step. The negated comparison also refuses NaN.
    const double steps = a.scalar[kTsteps];
    if (!(steps >= 1 && steps <= kCompoundAverageMaxSteps)) return CellResult::refuse(xlerrNum);
    // Only the first contract's window is bounded, in calendar days before conversion. For
    // example, ExpDays 120 and toNext 30 give 90 days, well inside 3660. The negated test also
    // refuses a NaN difference.
    const double window = a.range[kExpDays].cells[0] - a.range[kToNext].cells[0];
    if (!(window <= kCompoundAverageMaxWindowDays)) return CellResult::refuse(xlerrNum);
    // Every contract array below holds exactly count entries, the length of the shortest range, so
    // cells past it in longer ranges are never read.
    const int count = a.shortest_range();
    int tot_days[kMaxRangeCells], set_days[kMaxRangeCells];
    double to_next[kMaxRangeCells], expiry[kMaxRangeCells];
    // The fixing counts are truncated toward zero, so 20.9 fixings become 20. toNext and ExpDays
    // turn from calendar days into years by dividing by kDaysPerYear, the same year length the
    // compound expiry uses below.
    for (int i = 0; i < count; ++i) {
        tot_days[i] = truncate_to_int(a.range[kTotDays].cells[i]);
        set_days[i] = truncate_to_int(a.range[kSetDays].cells[i]);
        to_next[i] = a.range[kToNext].cells[i] / kDaysPerYear;
        expiry[i] = a.range[kExpDays].cells[i] / kDaysPerYear;
    }
    // Price, rate, both volatilities and SetPrice point straight into the ranges' cells. The other
    // four point into local arrays, so contracts is only valid until cmpasn_body returns, and the
    // model must read it within this call.
    const AverageContracts contracts{a.range[kPrice].cells, a.range[kIntRt].cells,
                                     a.range[kVol1].cells,  a.range[kVol2].cells,
                                     a.range[kSetPrice].cells, tot_days, set_days, to_next,
                                     expiry, count};
    // CmpExpDays becomes the compound expiry tc in years. steps is truncated only after its check
    // above. CmpOptType is truncated too: 2.9 becomes 2, a call, and 3.0 is a put. ret arrives
    // already bounded to 0 and up, and the model itself returns NaN for 6..10.
    return compound_average(contracts, a.scalar[kCmpVol], a.scalar[kCompStrike],
                            a.scalar[kAsnStrike], a.scalar[kCmpExpDays] / kDaysPerYear,
                            a.scalar[kCmpIntRt], truncate_to_int(steps),
                            truncate_to_int(a.scalar[kCmpOptType]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kCmpasnDoc[] = R"(
purpose | Option, expiring at a compound expiry, to buy an average price option for a fixed
  premium: its value or one of its sensitivities.
Price | forward price of each contract, one row or column; the average price option is on the
  first
IntRt | interest rate of each contract to the average option's expiry, continuously compounded,
  as a decimal a year
Vol1 | volatility of each contract until averaging starts, as a decimal a year
Vol2 | volatility of each contract during averaging, as a decimal a year (below 0.01 the fast
  approximation of ASN values the average option)
SetPrice | average of the fixings already taken, for each contract
TotDays | number of fixings in each contract's averaging period, a whole number (truncated)
SetDays | number of fixings already taken, a whole number (truncated)
toNext | calendar days to each contract's next fixing
ExpDays | calendar days to each contract's last fixing, the average option's expiry
CmpVol | volatility of the price level until the compound expiry, as a decimal a year
AsnStrike | strike of the average price option, in the unit of Price
CompStrike | premium payable at the compound expiry for the average price option
CmpExpDays | calendar days to the compound expiry
CmpIntRt | interest rate to the compound expiry, continuously compounded, as a decimal a year
CmpOptType | the average price option bought: 1 or 2 a call, 3 or more a put (truncated)
RetType | which output to return, a whole number from the table below (truncated)
RetType 0 | value of the compound option, in the unit of Price
RetType 1 | delta: change of the value per unit rise of every contract's price
RetType 2 | gamma: change of that delta per unit rise of every contract's price
RetType 3 | change of the value per unit of CmpVol
RetType 4 | change of the value per unit rise of CmpIntRt (0 when CmpIntRt is 0)
RetType 5 | theta: change of the value per year, one day on
RetType 6..10 | no output: #NUM!
RetType 11+ | delta to contract RetType - 10 (11 the first): change of the value per unit rise of
  its price; 0 past the last contract
Tsteps | time steps of the lattice to the compound expiry, a whole number from 1 to 1000
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #VALUE! when the nine contract arguments are neither all ranges of more than one cell
  nor, with every other argument, all single numbers
refuses | #NUM! for a negative RetType or one from 6 to 10, Tsteps outside 1..1000, an averaging
  window (ExpDays - toNext) longer than 3660 days, or a compound expiry at or after the average
  option's expiry
example | CMPASN(100,0.05,0.3,0.35,0,120,0,30,120,0.3,100,3,20,0.05,1,0,50)
)";

}  // namespace

// RetType 0..5 and 11 on; 6..10 are refused by the model.
QX_WORKSHEET(CMPASN, 17,
             described(kCmpasnDoc, range_function(kCmpVol, ret_type_at(kRetType, 0, INT_MAX),
                                                  ranges_or_all_numbers, cmpasn_body)))
