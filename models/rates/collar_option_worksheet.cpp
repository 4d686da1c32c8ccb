// Worksheet functions over the options on collars: XCOL and XCOL2 with their twins, and XCOL3.
#include "addin/frame.h"
#include "models/day_count.h"
#include "models/rates/cap_option.h"
#include "models/rates/collar_option.h"

namespace {

// Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, then SwapVol, VolSpread, OptExpDays, Cap, Floor,
// OptIntRt, Tsteps and, by function, OptType and RetType.
constexpr int kTstepsAt = 10;

// Calls model with the strip (expiries in years) and the shared arguments, once the step count
// is accepted; the count is checked before truncation.
template <class Model>
CellResult with_collar_args(const RangeArgs& args, Model model) {
    // Scalars are indexed by argument position, so Tsteps sits at 10, after the four ranges and
    // six numbers.
    const double steps = args.scalar[kTstepsAt];
    // A refusal here returns #NUM! before any array is read.
    if (!tree_steps_accepted(steps)) return CellResult::refuse(xlerrNum);
    // n is the shortest strip range, so with ranges of 3, 3, 4 and 3 cells n is 3 and the fourth
    // cell of the longer range is never read.
    const int n = args.shortest_range();
    // A fixed buffer of kMaxRangeCells expiries, so n must not exceed that size.
    double exp_years[kMaxRangeCells];
    // ExpDays_rng holds calendar days; dividing by kDaysPerYear gives the years the models take.
    // OptExpDays at s[6] gets the same division, so the element-after-option refusal compares like
    // units.
    for (int k = 0; k < n; ++k) exp_years[k] = args.range[3].cells[k] / kDaysPerYear;
    const double* s = args.scalar;
    // The order is xcol's parameter order: SwapVol, VolSpread, OptExpDays in years, Cap, Floor,
    // OptIntRt, the truncated step count and n. xcol2 and xcol3 share it as their first twelve
    // parameters.
    return model(args.range[0].cells, args.range[1].cells, args.range[2].cells, exp_years, s[4], s[5],
                 s[6] / kDaysPerYear, s[7], s[8], s[9], truncate_to_int(steps), n);
}

CellResult xcol_body(const RangeArgs& args, int) {
    // The generic lambda forwards the twelve strip arguments unchanged, which lets one helper
    // serve all three models.
    return with_collar_args(args, [](auto... strip) { return xcol(strip...); });
}

CellResult xcol2_body(const RangeArgs& args, int) {
    // RetType follows Tsteps at position 11 and is truncated, so 1.9 asks for delta.
    const int ret = truncate_to_int(args.scalar[11]);
    // ret is captured by value and appended as xcol2's last parameter.
    return with_collar_args(args, [ret](auto... strip) { return xcol2(strip..., ret); });
}

CellResult xcol3_body(const RangeArgs& args, int) {
    // For XCOL3, OptType takes position 11 and pushes RetType to 12; both are truncated before the
    // call, so OptType 1.5 still buys caplets.
    const int opt_type = truncate_to_int(args.scalar[11]), ret = truncate_to_int(args.scalar[12]);
    return with_collar_args(args, [=](auto... strip) { return xcol3(strip..., opt_type, ret); });
}

// The lines the collar functions share, argument by argument.
#define XCOL_ARGUMENTS                                                                             \
    "Price_rng | forward price of each element of the strip, one row or column (at most 256)\n"    \
    "IntRt_rng | interest rate from today to each element's expiry, continuously compounded, as a\n" \
    "  decimal a year\n"                                                                           \
    "Vol_rng | volatility of each element's price, as a decimal a year\n"                          \
    "ExpDays_rng | calendar days to each element's expiry, after the option's expiry\n"            \
    "SwapVol | volatility of the collar value up to the option's expiry, as a decimal a year\n"    \
    "VolSpread | volatility spread: caplets and floorlets are valued at each element's volatility plus\n" \
    "  or minus it, as a decimal a year\n"                                                         \
    "OptExpDays | calendar days to the option's expiry\n"                                          \
    "Cap | strike of the caplets, in the unit of the prices\n"                                     \
    "Floor | strike of the floorlets, in the unit of the prices\n"                                 \
    "OptIntRt | interest rate to the option's expiry, continuously compounded, as a decimal a year\n" \
    "Tsteps | time steps of the tree to the option's expiry, a whole number from 1 to 2000\n"
// RetType of XCOL2 and XCOL3.
#define XCOL_RETTYPES                                                                              \
    "RetType | which output to return, a whole number from the table below (truncated)\n"          \
    "RetType 0 | value of the option, in the unit of the prices\n"                                 \
    "RetType 1 | delta: change of the value per unit rise of every element's price\n"              \
    "RetType 2 | gamma: change of that delta per unit rise of every element's price\n"             \
    "RetType 3 | change of the value per unit of the tree volatility\n"                            \
    "RetType 4 | change of the value per unit rise of OptIntRt and every element's rate together (0 when\n" \
    "  OptIntRt is 0)\n"                                                                           \
    "RetType 5 | theta: change of the value per year as the option's and elements' expiries come nearer\n" \
    "RetType 6..10 | no output: returns 0\n"                                                       \
    "RetType 11+ | delta to element RetType - 10 (11 the first): change of the value per unit rise of\n" \
    "  its price; 0 past the last element\n"                                                       \
    "RetType other | no output: returns 0\n"
// Refusals of every collar function.
#define XCOL_REFUSALS                                                                              \
    QX_DOC_REFUSES_ARGUMENTS                                                                       \
    "refuses | #VALUE! when the strip arguments are neither all ranges of more than one cell nor,\n" \
    "  with every other argument, all single numbers\n"                                            \
    "refuses | #NUM! for Tsteps outside 1..2000, a negative OptExpDays, a volatility of 0 or less, or an\n" \
    "  element that expires with the option or before it\n"

// What a user reads about these functions (format in addin/description.h).
constexpr const char kXcolDoc[] = R"(
purpose | Call option, expiring at OptExpDays, on a collar written on a strip of forward prices
  (caplets at Cap bought, floorlets at Floor sold): its value only.
)" XCOL_ARGUMENTS XCOL_REFUSALS R"(
note | Caplets are valued at each element's volatility less VolSpread and floorlets at it plus
  VolSpread; XCOL2 values them the other way round.
example | XCOL({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},0.2,0.02,60,110,90,0.05,
  50)
)";

// Shares the argument, RetType and refusal lines. Its note gives the leg volatilities the reverse
// way from kXcolDoc, as collar_node_value with is_call 1 differs from collar_value.
constexpr const char kXcol2Doc[] = R"(
purpose | Call option, expiring at OptExpDays, on a collar written on a strip of forward prices
  (caplets at Cap bought, floorlets at Floor sold): its value or one of its sensitivities.
)" XCOL_ARGUMENTS XCOL_RETTYPES XCOL_REFUSALS R"(
note | Caplets are valued at each element's volatility plus VolSpread and floorlets at it less
  VolSpread.
example | XCOL2({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},0.2,0.02,60,110,90,
  0.05,50,0)
)";

// The OptType lines sit between the argument lines and the RetType table, in the order the body
// reads them.
constexpr const char kXcol3Doc[] = R"(
purpose | Option, expiring at OptExpDays, on a collar written on a strip of forward prices, bought
  on the caplet side or on the floorlet side: its value or one of its sensitivities.
)" XCOL_ARGUMENTS R"(
OptType | 1 the collar of XCOL2 (caplets bought, floorlets sold); any other number the reverse
  collar (floorlets bought, caplets sold); the bought leg is valued at each element's volatility
  plus VolSpread, the sold leg at it less VolSpread
OptType 1 | caplets bought, floorlets sold
OptType other | floorlets bought, caplets sold
)" XCOL_RETTYPES XCOL_REFUSALS R"(
example | XCOL3({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},0.2,0.02,60,110,90,
  0.05,50,1,0)
)";

// Describes the dXCOL export attached to XCOL2 below rather than the worksheet path. Its argument
// order and status refusals are that export's own.
constexpr const char kDXcolDoc[] = R"(
purpose | Option on a collar written on a strip of forward prices, as XCOL2.
Price | (const double*) forward price of each element
IntRt | (const double*) interest rate to each element's expiry, as a decimal a year
Vol | (const double*) volatility of each element, as a decimal a year
ExpDays | (const double*) calendar days to each element's expiry
count | (int) number of elements
SwapVol | (double) volatility of the collar value
VolSpread | (double) volatility spread
OptExpDays | (double) calendar days to the option's expiry
Cap | (double) strike of the caplets
Floor | (double) strike of the floorlets
OptIntRt | (double) interest rate to the option's expiry
Tsteps | (int) time steps of the tree
RetType | (int) 0..5 as for XCOL2
)" QX_DOC_STATUS R"(
refuses | status -1 when SwapVol, VolSpread, Cap or Floor is below 0, Tsteps is below 0, count is
  0 or less, OptExpDays is below 0, an element's price or volatility is below 0, or RetType is
  outside 0..5
note | Prices as XCOL2 (not XCOL), with arrays by pointer; Tsteps comes before RetType.
example | dXCOL(price, rate, vol, days, 3, 0.2, 0.02, 60, 110, 90, 0.05, 50, 0, &status) with the
  strip of XCOL2's example
same as | XCOL2({100,100,100},{0.05,0.05,0.05},{0.3,0.3,0.3},{120,150,180},0.2,0.02,60,110,90,
  0.05,50,0)
)";

}  // namespace

// The counts 11, 12 and 13 are one past the highest scalar position each body reads (10, 11 and
// 12). Every function reads its first 4 arguments as ranges. The x-prefixed twins repeat the docs
// and bodies unchanged, and only XCOL2 carries an export.
QX_WORKSHEET(XCOL, 11,
             described(kXcolDoc,
                       range_function(4, no_ret_type(), ranges_or_all_numbers, xcol_body)))
QX_WORKSHEET(xXCOL, 11,
             described(kXcolDoc,
                       range_function(4, no_ret_type(), ranges_or_all_numbers, xcol_body)))
QX_WORKSHEET(XCOL2, 12,
             with_export("dXCOL", kDXcolDoc,
                         described(kXcol2Doc, range_function(4, no_ret_type(),
                                                             ranges_or_all_numbers, xcol2_body))))
QX_WORKSHEET(xXCOL2, 12,
             described(kXcol2Doc,
                       range_function(4, no_ret_type(), ranges_or_all_numbers, xcol2_body)))
QX_WORKSHEET(XCOL3, 13,
             described(kXcol3Doc,
                       range_function(4, no_ret_type(), ranges_or_all_numbers, xcol3_body)))
