// Worksheet functions over the option on a cap or floor: XCAP and its twin.
#include "addin/frame.h"
#include "models/day_count.h"
#include "models/rates/cap_option.h"

namespace {

// Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, Qty_rng, then StripVol, CfStrike, CompStrike,
// OptExpDays, OptIntRt, OptType, RetType, Tsteps. The model takes CompStrike before CfStrike, and
// the option's rate twice: as the discount rate and as the tree's carry.
CellResult xcap_body(const RangeArgs& args, int) {
    // The scalars are indexed by argument position over all thirteen arguments, so they start at
    // s[5] with StripVol and run to s[12], Tsteps.
    const double* s = args.scalar;
    // Tsteps is checked as the double given, before truncation, so 0.5 or 2000.5 is refused rather
    // than becoming 0 or 2000.
    const double steps = s[12];
    if (!tree_steps_accepted(steps)) return CellResult::refuse(xlerrNum);
    // n comes from args.shortest_range(); only the first n cells of each range are read below, and
    // xcap refuses an n outside 1..256.
    const int n = args.shortest_range();
    // Only the expiries need converting to years, so only they are copied. The other ranges go to
    // xcap as they are, and xcap takes its own copies before bumping.
    double exp_years[kMaxRangeCells];
    for (int k = 0; k < n; ++k) exp_years[k] = args.range[3].cells[k] / kDaysPerYear;
    // OptExpDays becomes years like the element expiries, so tau compares like with like. OptType
    // and RetType are truncated and handed to xcap, which answers codes it does not define, such
    // as 6..10, with 0 rather than a refusal.
    return xcap(args.range[0].cells, args.range[1].cells, args.range[2].cells, exp_years, args.range[4].cells,
                s[5], s[7], s[6], s[8] / kDaysPerYear, s[9], s[9], truncate_to_int(steps), n,
                truncate_to_int(s[10]), truncate_to_int(s[11]));
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kXcapDoc[] = R"(
purpose | Option, expiring at OptExpDays, on a cap or floor written on a strip of forward prices:
  its value or one of its sensitivities.
Price_rng | forward price of each element of the strip, one row or column (at most 256)
IntRt_rng | interest rate from today to each element's expiry, continuously compounded, as a
  decimal a year
Vol_rng | volatility of each element's price, as a decimal a year
ExpDays_rng | calendar days to each element's expiry, after the option's expiry
Qty_rng | quantity of each element; the cap or floor is their quantity-weighted average
StripVol | volatility of the cap or floor value up to the option's expiry, as a decimal a year
CfStrike | strike of every caplet or floorlet, in the unit of the prices
CompStrike | strike of the option: the price paid for the cap or floor, per unit of quantity
OptExpDays | calendar days to the option's expiry
OptIntRt | interest rate to the option's expiry, continuously compounded, as a decimal a year
OptType | kind, a whole number from 1 to 4 (truncated), from the table below
OptType 1 | call on a cap
OptType 2 | put on a cap
OptType 3 | call on a floor
OptType 4 | put on a floor
RetType | which output to return, a whole number from the table below (truncated)
RetType 0 | value of the option, in the unit of the prices
RetType 1 | delta: change of the value per unit rise of every element's price
RetType 2 | gamma: change of that delta per unit rise of every element's price
RetType 3 | change of the value per unit of the tree volatility
RetType 4 | change of the value per unit rise of OptIntRt (0 when OptIntRt is 0)
RetType 5 | theta: change of the value per year as the option's and elements' expiries come nearer
RetType 6..10 | no output: returns 0
RetType 11+ | delta to element RetType - 10 (11 the first): change of the value per unit rise of
  its price; 0 past the last element
RetType other | no output: returns 0
Tsteps | time steps of the tree to the option's expiry, a whole number from 1 to 2000
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #VALUE! when the strip arguments are neither all ranges of more than one cell nor,
  with every other argument, all single numbers
refuses | #NUM! for Tsteps outside 1..2000, a negative OptExpDays, a volatility of 0 or less, or an
  element that expires with the option or before it
)" R"(
refuses | #NUM! when the quantities add up to 0
note | OptType below 3 is on a cap, 3 or more on a floor; odd values are calls, even values puts.
example | XCAP({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},{1,1,1},0.2,100,2,60,
  0.05,1,0,50)
)";

// The count follows the five arrays, so dXCAP takes fourteen arguments before status where XCAP
// takes thirteen.
constexpr const char kDXcapDoc[] = R"(
purpose | Option on a cap or floor written on a strip of forward prices, as XCAP.
Price | (const double*) forward price of each element
IntRt | (const double*) interest rate to each element's expiry, as a decimal a year
Vol | (const double*) volatility of each element, as a decimal a year
ExpDays | (const double*) calendar days to each element's expiry
Qty | (const double*) quantity of each element
count | (int) number of elements
StripVol | (double) volatility of the cap or floor value
CfStrike | (double) strike of every caplet or floorlet
CompStrike | (double) strike of the option
OptExpDays | (double) calendar days to the option's expiry
OptIntRt | (double) interest rate to the option's expiry
OptType | (int) 1..4 as for XCAP
RetType | (int) as for XCAP
Tsteps | (int) time steps of the tree
)" QX_DOC_STATUS R"(
refuses | status -1 when StripVol or CompStrike is below 0, Tsteps is below 0, count is 0 or
  less, OptExpDays is below 0, an element's price, rate, volatility or quantity is below 0, or
  RetType is below 0, from 6 to 10, or above count + 10
note | Differs from XCAP: arrays by pointer with their count, and RetType 6 to 10 refused.
example | dXCAP(price, rate, vol, days, qty, 3, 0.2, 100, 2, 60, 0.05, 1, 0, 50, &status) with the
  strip of XCAP's example
same as | XCAP({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},{1,1,1},0.2,100,2,60,
  0.05,1,0,50)
)";

}  // namespace

// Thirteen arguments, the first five of them ranges. no_ret_type is used because xcap_body passes
// RetType to xcap itself. ranges_or_all_numbers is the rule behind the #VALUE! refusal in the
// description, and the xXCAP twin shares the body without the export.
QX_WORKSHEET(XCAP, 13,
             with_export("dXCAP", kDXcapDoc,
                         described(kXcapDoc, range_function(5, no_ret_type(),
                                                            ranges_or_all_numbers, xcap_body))))
QX_WORKSHEET(xXCAP, 13,
             described(kXcapDoc,
                       range_function(5, no_ret_type(), ranges_or_all_numbers, xcap_body)))
