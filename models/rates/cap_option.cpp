/*
 * Prices an option on the quantity-weighted value of a strip of caplets or floorlets. xcap checks
 * the inputs, copies the prices and expiries it may move, and defines one valuation that runs
 * xcap_tree, which gives strip_tree a terminal payoff built from cap_strip_value at each node's
 * price factor. The unbumped value v0 is computed first. Vega and rho revalue with a bumped
 * argument, while delta, gamma, theta and the element deltas go through strip_price_time_output,
 * which moves the shared copies and the expiry the valuation reads by reference, then puts them
 * back.
 */
#include "models/rates/cap_option.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "models/vanilla/european.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Relative step of the price, volatility and rate bumps.
constexpr double kBumpStep = 0.001;

// Theta steps in years: the usual one, and the short one for an option about to expire.
constexpr double kThetaStep = 0.001;
// Theta falls back to this step when less than kThetaStep remains, and is 0 when not even this
// much remains.
constexpr double kShortThetaStep = 1e-6;

}  // namespace

double strip_tree(double tree_vol, double t_years, double rate, double carry, int steps,
                  const std::function<double(double factor)>& terminal) {
    // With no time left the tree is skipped: dt would be 0, making dx 0 and p equal to 0/0.
    if (t_years == 0) return terminal(1.0);
    const double dt = t_years / steps;
    const double drift_dt = (rate - carry - tree_vol * tree_vol / 2) * dt;
    // dx and p match the first two moments of the log change per step: the mean (2p − 1)·dx equals
    // drift_dt, and the second moment dx² equals σ²·dt + drift_dt², leaving a variance of σ²·dt.
    const double dx = std::sqrt(tree_vol * tree_vol * dt + drift_dt * drift_dt);
    const double p = (1 + drift_dt / dx) / 2;
    const double discount = std::exp(-rate * dt);
    // values[m] holds level 2m - j of step j; rolling back overwrites it in place.
    std::vector<double> values(steps + 1);
    // Terminal level i = 2m − steps, so with steps = 2 the factors are e^(−2dx), 1 and e^(2dx).
    for (int m = 0; m <= steps; ++m) values[m] = terminal(std::exp((2 * m - steps) * dx));
    for (int j = steps - 1; j >= 0; --j) {
        // m runs upward, so values[m + 1] still holds the later step's value when values[m] is
        // overwritten; a downward loop would mix two steps.
        for (int m = 0; m <= j; ++m) values[m] = discount * ((1 - p) * values[m] + p * values[m + 1]);
    }
    return values[0];
}

bool strip_tree_refused(int n, int tsteps, double opt_exp, double tree_vol) {
    return n < 1 || n > kMaxStripElements || tsteps < kMinTreeSteps || tsteps > kMaxTreeSteps || !(opt_exp >= 0) ||
           !(tree_vol > 0);
}

bool strip_output_defined(int ret_type, int n) {
    // With n = 3 the defined codes are 0..5 and 11, 12, 13; 14 would name a fourth element.
    return (ret_type >= kCapStripValue && ret_type <= kCapStripTheta) ||
           (ret_type >= kCapStripElementDelta && ret_type - kCapStripElementDelta < n);
}

double strip_price_time_output(int ret_type, double v0, const StripBumpTargets& t,
                               const std::function<double()>& revalue) {
    if (ret_type == kCapStripDelta || ret_type == kCapStripGamma) {
        double sum = 0;
        // Every forward moves by the same absolute amount, the mean of 0.1 % of each price: prices
        // 100, 100, 100 give a shift of 0.1.
        for (int k = 0; k < t.n; ++k) sum += t.price[k] * kBumpStep;
        const double delta = sum / t.n;
        const std::vector<double> prices(t.price, t.price + t.n);
        const auto shifted = [&](double by) {
            for (int k = 0; k < t.n; ++k) t.price[k] = prices[k] + by;
            const double v = revalue();
            // The prices are restored after each revaluation, so gamma's downward shift starts
            // from the original strip and not from the raised one.
            std::copy(prices.begin(), prices.end(), t.price);
            return v;
        };
        const double up = shifted(delta);
        if (ret_type == kCapStripDelta) return (up - v0) / delta;
        return (up + shifted(-delta) - 2 * v0) / (delta * delta);
    }
    if (ret_type == kCapStripTheta) {
        double h = 0;
        // The step shrinks near expiry so the option's expiry stays positive. The element expiries
        // move by the same h, which keeps each element's time after the option unchanged.
        if (*t.opt_exp > kThetaStep) {
            h = kThetaStep;
        } else if (*t.opt_exp > kShortThetaStep) {
            h = kShortThetaStep;
        } else {
            return 0.0;
        }
        const double opt_exp = *t.opt_exp;
        const std::vector<double> expiries(t.exp_years, t.exp_years + t.n);
        *t.opt_exp = opt_exp - h;
        for (int k = 0; k < t.n; ++k) t.exp_years[k] = expiries[k] - h;
        const double v = revalue();
        *t.opt_exp = opt_exp;
        std::copy(expiries.begin(), expiries.end(), t.exp_years);
        return (v - v0) / h;
    }
    if (ret_type < kCapStripElementDelta || ret_type - kCapStripElementDelta >= t.n) return 0.0;
    const int k = ret_type - kCapStripElementDelta;
    const double before = t.price[k];
    // A relative 0.1 % bump of one forward, divided by its absolute size: a price of 100 rises by
    // 0.1.
    t.price[k] = before * (1 + kBumpStep);
    const double v = revalue();
    t.price[k] = before;
    return (v - v0) / (before * kBumpStep);
}

double cap_strip_value(double factor, const double* price, const double* int_rt, const double* vol,
                       const double* exp_years, const double* qty, double opt_exp, double cf_strike,
                       double rate, int n, bool is_cap) {
    double sum = 0, total = 0;
    for (int k = 0; k < n; ++k) {
        const double F = factor * price[k];
        const double tau = exp_years[k] - opt_exp;
        const double g = forward_rate(int_rt[k], exp_years[k], rate, opt_exp);
        // g goes into both the rate and the yield positions of bs_call and bs_put.
        const double v = is_cap ? bs_call(F, cf_strike, tau, g, g, vol[k]) : bs_put(F, cf_strike, tau, g, g, vol[k]);
        sum += v * qty[k];
        total += qty[k];
    }
    // xcap refuses quantities adding up to 0 before any valuation reaches this division.
    return sum / total;
}

double xcap_tree(const double* price, const double* int_rt, const double* vol, const double* exp_years,
                 const double* qty, double strip_vol, double opt_exp, double comp_strike, double cf_strike,
                 double rate, double carry, int tsteps, int n, int opt_type) {
    // opt_type 1 and 2 are on a cap, 3 and 4 on a floor; odd values are calls, so 2 is a put on a
    // cap.
    const bool is_cap = opt_type < 3;
    const bool is_call = opt_type % 2 != 0;
    return strip_tree(strip_vol, opt_exp, rate, carry, tsteps, [&](double factor) {
        const double a = cap_strip_value(factor, price, int_rt, vol, exp_years, qty, opt_exp, cf_strike, rate, n, is_cap);
        return positive_part(is_call ? a - comp_strike : comp_strike - a);
    });
}

double xcap(const double* price, const double* int_rt, const double* vol, const double* exp_years,
            const double* qty, double strip_vol, double comp_strike, double cf_strike, double opt_exp,
            double rate, double carry, int tsteps, int n, int opt_type, int ret_type) {
    if (strip_tree_refused(n, tsteps, opt_exp, strip_vol)) return kNaN;
    double total_qty = 0;
    for (int k = 0; k < n; ++k) {
        // An element must outlive the option: tau must be positive, and forward_rate divides by
        // exp_years − opt_exp.
        if (!(vol[k] > 0) || !(exp_years[k] > opt_exp)) return kNaN;
        total_qty += qty[k];
    }
    if (total_qty == 0) return kNaN;
    if (!strip_output_defined(ret_type, n)) return 0.0;

    // The moving inputs, on copies.
    std::vector<double> prices(price, price + n);
    // The bumps write into these copies, which the valuation captures by reference, so each move
    // is seen and the caller's arrays stay untouched.
    std::vector<double> expiries(exp_years, exp_years + n);
    const auto value = [&](double tree_vol, double t, double r, double q) {
        return xcap_tree(prices.data(), int_rt, vol, expiries.data(), qty, tree_vol, t, comp_strike, cf_strike, r,
                         q, tsteps, n, opt_type);
    };
    const double v0 = value(strip_vol, opt_exp, rate, carry);
    switch (ret_type) {
        case kCapStripValue: return v0;
        case kCapStripVega:
            // Vega bumps the tree volatility by 0.1 % relative: 0.2 becomes 0.2002, and the change
            // is divided by 0.0002.
            return (value(strip_vol * (1 + kBumpStep), opt_exp, rate, carry) - v0) / (strip_vol * kBumpStep);
        case kCapStripRho:
            // Only the option's rate moves, in both places; the element rates stay.
            if (rate == 0) return 0.0;
            // For example, a rate of 0.05 becomes 0.05005 and the change is divided by 0.00005.
            return (value(strip_vol, opt_exp, rate * (1 + kBumpStep), carry * (1 + kBumpStep)) - v0) /
                   (rate * kBumpStep);
        default: {
            // t starts at opt_exp, and theta shifts it through the targets' opt_exp pointer, which
            // the revalue closure reads on each call.
            double t = opt_exp;
            return strip_price_time_output(ret_type, v0, {prices.data(), expiries.data(), n, &t},
                                           [&] { return value(strip_vol, t, rate, carry); });
        }
    }
}
