// Worksheet functions over the swaptions: SWAPTION, its twin, and SWAPTION1 with monthly fixed
// prices.
#include <functional>
#include <vector>

#include "addin/frame.h"
#include "models/rates/swaption.h"

namespace {

// Every leading argument a single row or column of 2 to 256 numbers, every other one a number.
bool all_ranges(const RangeArgs& args) {
    // The range count must equal range_args and the scalar count must fill the rest of the arity.
    // With 4 ranges among 11 arguments exactly 7 numbers must come, so a strip given as a single
    // number fails.
    return args.ranges == args.range_args && args.count == args.arity - args.range_args;
}

// RetType at position 9 and RetMonth at 10 in both functions.
constexpr int kRetTypeAt = 9;
// Scalar indices are argument positions; in SWAPTION1, position 4 is the Strike range, so both
// functions still find RetType at 9 and RetMonth at 10.
constexpr int kRetMonthAt = 10;

// One valuation, then the output RetType selects: RetType outside 0..7 is #VALUE!, a RetMonth
// outside the strip for a per-month output #NUM!.
CellResult pick_output(const RangeArgs& args, const std::function<void(int n, const SwaptionResult&)>& value) {
    // RetType is truncated before the range test, so 7.9 counts as 7.
    const int ret = truncate_to_int(args.scalar[kRetTypeAt]);
    // Checked before the valuation, so a bad code costs no pricing.
    if (ret < 0 || ret > 7) return CellResult::refuse(xlerrValue);
    // n is the shortest of the ranges; the per-month vectors and the RetMonth bound both use it.
    const int n = args.shortest_range();
    // The per-month outputs are delta, gamma, vanna and charm.
    const bool per_month = ret == 1 || ret == 2 || ret == 6 || ret == 7;
    const int ret_month = truncate_to_int(args.scalar[kRetMonthAt]);
    // RetMonth is checked only for per-month outputs: RetType 0 with RetMonth 0 still prices,
    // while with 3 months RetType 1 and RetMonth 4 gives #NUM!.
    if (per_month && (ret_month < 1 || ret_month > n)) return CellResult::refuse(xlerrNum);
    // Other outputs never index the vectors, so 0 just keeps month in range.
    const int month = per_month ? ret_month - 1 : 0;
    // One valuation fills every month's greeks; only one entry is returned.
    std::vector<double> delta(n), gamma(n), charm(n), vanna(n);
    double price = 0, vega = 0, rho = 0, theta = 0;
    // The braces follow SwaptionResult's field order: price, delta, gamma, charm, vanna, vega,
    // rho, theta.
    value(n, {&price, delta.data(), gamma.data(), charm.data(), vanna.data(), &vega, &rho, &theta});
    switch (ret) {
        case 0: return price;
        case 1: return delta[month];
        case 2: return gamma[month];
        case 3: return vega;
        case 4: return rho;
        case 5: return theta;
        case 6: return vanna[month];
        // Reached only for RetType 7, since 0..7 was checked above.
        default: return charm[month];
    }
}

// Fwd, Qty, Swaptime, Rates, then Swapvol, Strike, IntRt, Expiry, Opttype, RetType, RetMonth.
CellResult swaption_body(const RangeArgs& args, int) {
    const double* s = args.scalar;
    // The lambda captures args by reference and runs inside pick_output, while args is still
    // alive.
    return pick_output(args, [&](int n, const SwaptionResult& out) {
        // s[4] is Swapvol, s[5] Strike, s[6] IntRt and s[7] Expiry; Opttype at s[8] is truncated,
        // so 0.5 gives a put.
        swaption(args.range[0].cells, args.range[1].cells, args.range[2].cells, args.range[3].cells, s[4], s[5],
                 s[6], s[7], n, truncate_to_int(s[8]), out);
    });
}

// Fwd, Qty, Swaptime, Rates, Strike, then Swapvol, IntRt, Expiry, Opttype, RetType, RetMonth.
CellResult swaption1_body(const RangeArgs& args, int) {
    const double* s = args.scalar;
    return pick_output(args, [&](int n, const SwaptionResult& out) {
        // Strike comes from the fifth range, so s[4] is not read and Swapvol moves to s[5].
        swaption1(args.range[0].cells, args.range[1].cells, args.range[2].cells, args.range[3].cells, s[5],
                  args.range[4].cells, s[6], s[7], n, truncate_to_int(s[8]), out);
    });
}

// The strip, the same in both swaptions.
#define SWAPTION_STRIP                                                                             \
    "Fwd | forward price of each month of the strip, one row or column of 2 to 256 numbers\n"      \
    "Qty | quantity of each month\n"                                                               \
    "Swaptime | years to each month's settlement\n"                                                \
    "Rates | discount rate to each month's settlement, compounded twice a year, as a decimal a year\n"
// From IntRt to RetMonth, the same in both swaptions.
#define SWAPTION_OUTPUTS                                                                           \
    "IntRt | interest rate to the option's expiry, compounded twice a year, as a decimal a year\n" \
    "Expiry | years to the option's expiry\n"                                                      \
    "Opttype | 0 a put on the swap price (the right to receive the fixed price), any other number a call\n" \
    "  (the right to pay it), truncated\n"                                                         \
    "RetType | which output to return, a whole number from 0 to 7 (truncated)\n"                   \
    "RetType 0 | value of the option, in the unit of the prices times quantity\n"                  \
    "RetType 1 | delta of month RetMonth: change of the value per unit rise of its forward price\n" \
    "RetType 2 | gamma of month RetMonth: change of its delta per unit rise of its forward price\n" \
    "RetType 3 | change of the value per unit of Swapvol\n"                                        \
    "RetType 4 | change of the value per unit rise of IntRt and every month's rate together\n"     \
    "RetType 5 | theta: change of the value per year as expiry comes nearer\n"                     \
    "RetType 6 | change of month RetMonth's delta per unit of Swapvol\n"                           \
    "RetType 7 | change of month RetMonth's delta per year as expiry comes nearer\n"               \
    "RetMonth | the month, 1 for the first, whose output RetType 1, 2, 6 or 7 returns\n"
// Refusals and the pricing note of both swaptions.
#define SWAPTION_REFUSALS                                                                          \
    QX_DOC_REFUSES_ARGUMENTS                                                                       \
    "refuses | #VALUE! when the strip arguments are not all ranges of 2 or more cells and every other\n" \
    "  argument a single number, or for a RetType outside 0..7\n"                                  \
    "refuses | #NUM! when RetMonth names no month where a monthly output is asked for\n"           \
    "note | The strip is priced as one swap at the average of the forward prices weighted by quantity\n" \
    "  and discounting; all times are in years.\n"

// What a user reads about these functions (format in addin/description.h).
constexpr const char kSwaptionDoc[] = R"(
purpose | European option to enter a swap of a fixed price against the floating prices of a strip
  of monthly settlements: its value or one of its sensitivities.
)" SWAPTION_STRIP R"(
Swapvol | volatility of the swap price, as a decimal a year
Strike | the fixed price of the swap, in the unit of the prices
)" SWAPTION_OUTPUTS SWAPTION_REFUSALS R"(
example | SWAPTION({100,101,102},{1,1,1},{0.5,0.58,0.67},{0.05,0.05,0.05},0.25,100,0.05,0.4,1,0,1)
)";

// Lists Strike before Swapvol, in SWAPTION1's argument order.
constexpr const char kSwaption1Doc[] = R"(
purpose | European option to enter a swap of a fixed price for each month against the floating
  prices of a strip of monthly settlements: its value or one of its sensitivities.
)" SWAPTION_STRIP R"(
Strike | the fixed price of each month, in the unit of the prices
Swapvol | volatility of the swap price, as a decimal a year
)" SWAPTION_OUTPUTS SWAPTION_REFUSALS R"(
note | With every month's fixed price equal, the same as SWAPTION.
example | SWAPTION1({100,101,102},{1,1,1},{0.5,0.58,0.67},{0.05,0.05,0.05},{100,100,101},0.25,0.05,
  0.4,1,0,1)
)";

// Describes the dSWAPTION1 export attached to SWAPTION1 below.
constexpr const char kDSwaption1Doc[] = R"(
purpose | European option to enter a swap with a fixed price for each month, as SWAPTION1.
Fwd | (const double*) forward price of each month
Qty | (const double*) quantity of each month
Swaptime | (const double*) years to each month's settlement
Rates | (const double*) discount rate to each settlement, compounded twice a year
Strike | (const double*) the fixed price of each month
count | (int) number of months
Swapvol | (double) volatility of the swap price
IntRt | (double) interest rate to the option's expiry, compounded twice a year
Expiry | (double) years to the option's expiry
Opttype | (int) 0 a put, any other number a call
RetType | (int) 0..7 as for SWAPTION1
RetMonth | (int) the month, 1 to count, of a monthly output
)" QX_DOC_STATUS R"(
refuses | status -1 when Swapvol or Expiry is below 0, count is 0 or less, RetMonth is 0 or less
  or above count, RetType is outside 0..7, or a forward, quantity or fixed price is below 0
note | Differs from SWAPTION1: arrays by pointer with their count, and RetMonth checked for every
  RetType.
example | dSWAPTION1(fwd, qty, time, rates, strike, 3, 0.25, 0.05, 0.4, 1, 0, 1, &status) with the
  strip of SWAPTION1's example
same as | SWAPTION1({100,101,102},{1,1,1},{0.5,0.58,0.67},{0.05,0.05,0.05},{100,100,101},0.25,0.05,
  0.4,1,0,1)
)";

}  // namespace

// All three take 11 arguments; SWAPTION1 reads 5 ranges against SWAPTION's 4, and xSWAPTION
// repeats SWAPTION's docs and body.
QX_WORKSHEET(SWAPTION, 11,
             described(kSwaptionDoc, range_function(4, no_ret_type(), all_ranges, swaption_body)))
QX_WORKSHEET(xSWAPTION, 11,
             described(kSwaptionDoc, range_function(4, no_ret_type(), all_ranges, swaption_body)))
QX_WORKSHEET(SWAPTION1, 11,
             with_export("dSWAPTION1", kDSwaption1Doc,
                         described(kSwaption1Doc, range_function(5, no_ret_type(), all_ranges,
                                                                 swaption1_body))))
