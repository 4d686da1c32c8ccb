// Options on a cap or floor written on a strip of forward prices: the strip's value moves on a
// recombining log-binomial tree with one volatility, and at each terminal node the caplets or
// floorlets are revalued in closed form with every forward scaled by the node's factor.
// Sensitivities come from revaluing on bumped working copies; the caller's arrays are only read.
#pragma once

#include <cmath>
#include <functional>

// Tree steps and strip lengths accepted by the strip option trees; anything else is refused.
constexpr int kMinTreeSteps = 1;
constexpr int kMaxTreeSteps = 2000;
constexpr int kMaxStripElements = 256;

// A step count given as a double (a worksheet argument), checked before it is truncated.
inline bool tree_steps_accepted(double steps) { return steps >= kMinTreeSteps && steps <= kMaxTreeSteps; }

// Output codes shared by the option on a cap and the options on collars.
enum CapStripOutput {
    kCapStripValue = 0,
    kCapStripDelta = 1,      // every forward moved by 0.1 % of their mean
    kCapStripGamma = 2,
    kCapStripVega = 3,       // the tree volatility
    kCapStripRho = 4,
    kCapStripTheta = 5,      // per year, as time passes
    kCapStripElementDelta = 11,  // 11 + k: delta to forward k alone
};

// Quantity-weighted average caplet (is_cap) or floorlet value at the option's expiry opt_exp
// (years), every forward multiplied by factor. Element k runs from opt_exp to exp_years[k] at the
// forward rate implied by its own rate int_rt[k] and the option's rate.
double cap_strip_value(double factor, const double* price, const double* int_rt, const double* vol,
                       const double* exp_years, const double* qty, double opt_exp, double cf_strike,
                       double rate, int n, bool is_cap);

// Value of the option on the cap (opt_type < 3) or floor, a call for odd opt_type and a put for
// even, on a tree of tsteps steps to opt_exp years with volatility strip_vol. An option that
// expires now (opt_exp = 0) is worth its payoff.
double xcap_tree(const double* price, const double* int_rt, const double* vol, const double* exp_years,
                 const double* qty, double strip_vol, double opt_exp, double comp_strike, double cf_strike,
                 double rate, double carry, int tsteps, int n, int opt_type);

// Value (ret_type 0) or a sensitivity (1 to 5, and 11 to n + 10) of the option on a cap or floor;
// 0 for any other code. NaN (refused) for tsteps outside 1..2000, n outside 1..256, a negative
// opt_exp, a strip or element volatility that is not positive, an element that expires with the
// option or before it, or quantities that add up to 0.
double xcap(const double* price, const double* int_rt, const double* vol, const double* exp_years,
            const double* qty, double strip_vol, double comp_strike, double cf_strike, double opt_exp,
            double rate, double carry, int tsteps, int n, int opt_type, int ret_type);

// Shared by the strip option trees.

// max(x, 0), except that a value that is not a number stays one: it must not pass for a worthless
// option.
inline double positive_part(double x) { return std::isnan(x) || x > 0 ? x : 0.0; }

// The continuously compounded rate from opt_exp to the element's expiry implied by the element's
// rate to its expiry and the option's rate to opt_exp.
inline double forward_rate(double int_rt, double exp_years, double rate, double opt_exp) {
    return (int_rt * exp_years - rate * opt_exp) / (exp_years - opt_exp);
}

// Rolls terminal(factor) back to today on a log-binomial tree of steps steps over t_years
// (steps >= 1, t_years >= 0), factor = e^(i·dx) at terminal level i; at t_years = 0 the result is
// terminal(1). O(steps) storage.
double strip_tree(double tree_vol, double t_years, double rate, double carry, int steps,
                  const std::function<double(double factor)>& terminal);

// True when a strip option cannot be valued: n outside 1..256, tsteps outside 1..2000, a
// negative (or NaN) opt_exp, or a tree volatility that is not positive.
bool strip_tree_refused(int n, int tsteps, double opt_exp, double tree_vol);

// Working copies of the strip arrays a sensitivity moves, and the option expiry.
struct StripBumpTargets {
    double* price;
    double* exp_years;
    int n;
    double* opt_exp;
};

// Delta, gamma, theta and the delta to one element, by revaluing after moving the targets (and
// putting them back exactly as they were); 0 for any other code. v0 is the unbumped value.
double strip_price_time_output(int ret_type, double v0, const StripBumpTargets& targets,
                               const std::function<double()>& revalue);

// True for the codes strip_price_time_output and the vega and rho define.
bool strip_output_defined(int ret_type, int n);
