// Worksheet functions over the swaptions: SWAPTION, its twin, and SWAPTION1 with monthly fixed
// prices.
#include <functional>
#include <vector>

#include "addin/frame.h"
#include "models/rates/swaption.h"

namespace {

// Every leading argument a single row or column of 2 to 256 numbers, every other one a number.
bool all_ranges(const RangeArgs& args) {
    return args.ranges == args.range_args && args.count == args.arity - args.range_args;
}

// RetType at position 9 and RetMonth at 10 in both functions.
constexpr int kRetTypeAt = 9;
constexpr int kRetMonthAt = 10;

// One valuation, then the output RetType selects: RetType outside 0..7 is #VALUE!, a RetMonth
// outside the strip for a per-month output #NUM!.
CellResult pick_output(const RangeArgs& args, const std::function<void(int n, const SwaptionResult&)>& value) {
    const int ret = truncate_to_int(args.scalar[kRetTypeAt]);
    if (ret < 0 || ret > 7) return CellResult::refuse(xlerrValue);
    const int n = args.shortest_range();
    const bool per_month = ret == 1 || ret == 2 || ret == 6 || ret == 7;
    const int ret_month = truncate_to_int(args.scalar[kRetMonthAt]);
    if (per_month && (ret_month < 1 || ret_month > n)) return CellResult::refuse(xlerrNum);
    const int month = per_month ? ret_month - 1 : 0;
    std::vector<double> delta(n), gamma(n), charm(n), vanna(n);
    double price = 0, vega = 0, rho = 0, theta = 0;
    value(n, {&price, delta.data(), gamma.data(), charm.data(), vanna.data(), &vega, &rho, &theta});
    switch (ret) {
        case 0: return price;
        case 1: return delta[month];
        case 2: return gamma[month];
        case 3: return vega;
        case 4: return rho;
        case 5: return theta;
        case 6: return vanna[month];
        default: return charm[month];
    }
}

// Fwd, Qty, Swaptime, Rates, then Swapvol, Strike, IntRt, Expiry, Opttype, RetType, RetMonth.
CellResult swaption_body(const RangeArgs& args, int) {
    const double* s = args.scalar;
    return pick_output(args, [&](int n, const SwaptionResult& out) {
        swaption(args.range[0].cells, args.range[1].cells, args.range[2].cells, args.range[3].cells, s[4], s[5],
                 s[6], s[7], n, truncate_to_int(s[8]), out);
    });
}

// Fwd, Qty, Swaptime, Rates, Strike, then Swapvol, IntRt, Expiry, Opttype, RetType, RetMonth.
CellResult swaption1_body(const RangeArgs& args, int) {
    const double* s = args.scalar;
    return pick_output(args, [&](int n, const SwaptionResult& out) {
        swaption1(args.range[0].cells, args.range[1].cells, args.range[2].cells, args.range[3].cells, s[5],
                  args.range[4].cells, s[6], s[7], n, truncate_to_int(s[8]), out);
    });
}

}  // namespace

QX_WORKSHEET(SWAPTION, 11, range_function(4, no_ret_type(), all_ranges, swaption_body))
QX_WORKSHEET(xSWAPTION, 11, range_function(4, no_ret_type(), all_ranges, swaption_body))
QX_WORKSHEET(SWAPTION1, 11, range_function(5, no_ret_type(), all_ranges, swaption1_body))
