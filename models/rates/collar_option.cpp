/*
 * Values options on collars over a strip of forwards by moving one collar value on a tree.
 * collar_average prices each element's caplet and floorlet with the Black-Scholes formulas and
 * averages the difference, at the forward scaled by a node factor. strip_tree then rolls the
 * positive part of that average back from every terminal factor. collar_sensitivity applies
 * collar_refused, values once on copied arrays and again with shifted inputs for each finite
 * difference. xcol instead runs collar_value's leg volatilities directly.
 */
#include "models/rates/collar_option.h"

#include <limits>
#include <vector>

#include "models/rates/cap_option.h"
#include "models/vanilla/european.h"

namespace {

// The rho shift, added to every rate; the vega shift, relative to the tree volatility.
constexpr double kRateShift = 0.0002;
// With a tree volatility of 0.2 the vega bump is 0.2 × 0.001 = 0.0002.
constexpr double kVolStep = 0.001;

// The refusals shared by every collar valuation.
bool collar_refused(const double* vol, const double* exp_years, int n, double vol_spread, double swap_vol,
                    double opt_exp, int tsteps) {
    // The tree arguments are checked first, so the loop below reads the arrays only after they
    // pass.
    if (strip_tree_refused(n, tsteps, opt_exp, swap_vol)) return true;
    for (int k = 0; k < n; ++k) {
        // Written as negated positive tests so that a NaN volatility or expiry refuses as well.
        // With vol 0.3 and spread 0.02 both legs (0.28, 0.32) pass; vol 0.01 gives a short leg of
        // −0.01 and refuses. A strictly later expiry keeps tau positive in collar_average.
        if (!(vol[k] - vol_spread > 0 && vol[k] + vol_spread > 0) || !(exp_years[k] > opt_exp)) return true;
    }
    return false;
}

// Average over the elements of long_sign·(caplet at cap_vol(k) − floorlet at floor_vol(k)).
template <class CapVol, class FloorVol>
double collar_average(double factor, const double* price, const double* int_rt, const double* exp_years, int n,
                      double opt_exp, double cap, double floor, double opt_int_rt, double long_sign, CapVol cap_vol,
                      FloorVol floor_vol) {
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const double F = factor * price[k];
        const double tau = exp_years[k] - opt_exp;
        // The rate from the option's expiry to the element's expiry, built from the two spot rates
        // and their times, and passed for both rate arguments of bs_call and bs_put.
        const double g = forward_rate(int_rt[k], exp_years[k], opt_int_rt, opt_exp);
        sum += long_sign * (bs_call(F, cap, tau, g, g, cap_vol(k)) - bs_put(F, floor, tau, g, g, floor_vol(k)));
    }
    return sum / n;
}

}  // namespace

double collar_node_value(const CollarParams& p) {
    const double* vol = p.vol;
    const double spread = p.vol_spread;
    // The long leg takes vol + spread, the short leg vol − spread.
    const auto plus = [=](int k) { return vol[k] + spread; };
    const auto minus = [=](int k) { return vol[k] - spread; };
    // Only is_call 1 takes the long-caplet side. With sign −1 the sum becomes floorlet at vol +
    // spread minus caplet at vol − spread, so 0, 2 or any other value holds long floorlets.
    if (p.is_call == 1) {
        return collar_average(p.factor, p.price, p.int_rt, p.exp_years, p.n, p.opt_exp, p.cap, p.floor, p.opt_int_rt,
                              1.0, plus, minus);
    }
    return collar_average(p.factor, p.price, p.int_rt, p.exp_years, p.n, p.opt_exp, p.cap, p.floor, p.opt_int_rt,
                          -1.0, minus, plus);
}

double collar_value(double factor, const double* price, const double* int_rt, const double* vol,
                    const double* exp_years, int n, double vol_spread, double opt_exp, double cap, double floor,
                    double opt_int_rt) {
    // Sign +1 with caplets at vol − spread and floorlets at vol + spread: the opposite leg
    // volatilities from collar_node_value with is_call 1.
    return collar_average(factor, price, int_rt, exp_years, n, opt_exp, cap, floor, opt_int_rt, 1.0,
                          [=](int k) { return vol[k] - vol_spread; }, [=](int k) { return vol[k] + vol_spread; });
}

// params is a copy, so the factor written before each node call never reaches the caller.
// positive_part keeps only what the holder takes.
double collar_tree(CollarParams params, CollarNodeFunction node) {
    return strip_tree(params.swap_vol, params.opt_exp, params.opt_int_rt, params.opt_int_rt, params.tsteps,
                      [&](double factor) {
                          params.factor = factor;
                          return positive_part(node(params));
                      });
}

double collar_sensitivity(const CollarParams& params, CollarNodeFunction node) {
    const int n = params.n;
    if (collar_refused(params.vol, params.exp_years, n, params.vol_spread, params.swap_vol, params.opt_exp,
                       params.tsteps)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // An undefined output code returns 0 before any tree is built.
    if (!strip_output_defined(params.ret_type, n)) return 0.0;

    // The moving inputs, on copies.
    std::vector<double> prices(params.price, params.price + n);
    std::vector<double> rates(params.int_rt, params.int_rt + n);
    std::vector<double> expiries(params.exp_years, params.exp_years + n);
    CollarParams p = params;
    p.price = prices.data();
    p.int_rt = rates.data();
    p.exp_years = expiries.data();
    const double v0 = collar_tree(p, node);
    switch (params.ret_type) {
        case kCapStripValue: return v0;
        case kCapStripVega: {
            const double e = p.swap_vol * kVolStep;
            p.swap_vol += e;
            return (collar_tree(p, node) - v0) / e;
        }
        case kCapStripRho:
            // Nothing divides by a rate, so a zero rate needs no guard.
            p.opt_int_rt += kRateShift;
            for (double& r : rates) r += kRateShift;
            return (collar_tree(p, node) - v0) / kRateShift;
        default:
            // Delta, gamma, theta and the per-element deltas. The lambda reads p by reference, so
            // each shift the helper makes to the copies or to p.opt_exp is seen by the
            // revaluation.
            return strip_price_time_output(params.ret_type, v0, {prices.data(), expiries.data(), n, &p.opt_exp},
                                           [&] { return collar_tree(p, node); });
    }
}

double xcol(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
            double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n) {
    if (collar_refused(vol, exp_years, n, vol_spread, swap_vol, opt_exp, tsteps)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return strip_tree(swap_vol, opt_exp, opt_int_rt, opt_int_rt, tsteps, [&](double factor) {
        return positive_part(
            collar_value(factor, price, int_rt, vol, exp_years, n, vol_spread, opt_exp, cap, floor, opt_int_rt));
    });
}

double xcol3(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
             double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n,
             int opt_type, int ret_type) {
    // opt_type fills is_call; factor starts at 1.0 and collar_tree overwrites it at every node.
    const CollarParams params{price, int_rt,    vol,   exp_years,  n,      opt_type, cap, floor, vol_spread,
                              swap_vol, opt_exp, opt_int_rt, tsteps, ret_type, 1.0};
    return collar_sensitivity(params, collar_node_value);
}

double xcol2(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
             double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n,
             int ret_type) {
    // opt_type 1 fixes the long-caplet side.
    return xcol3(price, int_rt, vol, exp_years, swap_vol, vol_spread, opt_exp, cap, floor, opt_int_rt, tsteps, n, 1,
                 ret_type);
}
