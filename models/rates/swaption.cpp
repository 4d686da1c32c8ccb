/*
 * Prices a European option on a strip swap. swaption and swaption1 both go through swaption_with,
 * which builds discount-times-quantity weights and collapses the strip into one weighted forward
 * and strike. It values one Black-Scholes call or put on these and scales it by the annuity h /
 * (total quantity × expiry discount). Per-month greeks spread the swap's greeks by each month's
 * discount factor, and everything is written through the caller's pointers.
 */
#include "models/rates/swaption.h"

#include <limits>
#include <vector>

#include "models/day_count.h"
#include "models/vanilla/european.h"
#include "numerics/normal.h"

namespace {

void fill_refused(int n, const SwaptionResult& result) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (int j = 0; j < n; ++j) result.delta[j] = result.gamma[j] = result.charm[j] = result.vanna[j] = kNaN;
    *result.price = *result.vega = *result.rho = *result.theta = kNaN;
}

// Both routines: strike is the single fixed price, or null with monthly_strike one per month.
void swaption_with(const double* fwd, const double* qty, const double* swaptime, const double* rates, double swapvol,
                   double strike, const double* monthly_strike, double int_rt, double expiry, int n, int opttype,
                   const SwaptionResult& result) {
    // Written as !(swapvol >= 0) so that a NaN volatility is refused too.
    if (!(swapvol >= 0)) {
        // A negative volatility turns the option inside out (a call priced as minus a put).
        fill_refused(n, result);
        return;
    }
    std::vector<double> weight(n, 0.0);  // discount factor times quantity
    double total_qty = 0;
    for (int i = 0; i < n; ++i) {
        weight[i] = semiannual_discount(rates[i], swaptime[i]) * qty[i];
        total_qty += qty[i];
    }
    // dfx discounts to the option's expiry and divides out of the annuity and of every per-month
    // greek.
    const double dfx = semiannual_discount(int_rt, expiry);
    double h = 0, w = 0, m = 0, lambda = 0, kw = 0;
    for (int i = 0; i < n; ++i) {
        h += weight[i];
        w += weight[i] * fwd[i];
        m += weight[i] * swaptime[i] / (rates[i] / 2 + 1);
        lambda += log_one_plus(rates[i] / 2) * weight[i];
        if (monthly_strike != nullptr) kw += weight[i] * monthly_strike[i];
    }
    // Equal weights on forwards 100, 101 and 102 give u = 101; monthly strikes 100, 100 and 101
    // give k ≈ 100.33 by the same weights.
    const double u = w / h;
    const double k = monthly_strike != nullptr ? kw / h : strike;
    const double annuity = h / (total_qty * dfx);

    double out[7];
    // The greek routine is given days here, while euro_greeks below is given years.
    const double days = expiry * kDaysPerYear;
    // Only opttype 0 gives the put.
    const double v = opttype != 0 ? bs_call_greeks(u, k, days, int_rt, int_rt, swapvol, out)
                                  : bs_put_greeks(u, k, days, int_rt, int_rt, swapvol, out);
    const double decay = euro_greeks(u, k, expiry, int_rt, int_rt, swapvol, opttype, kEuroDeltaDecay);

    // c: the time derivative of h / dfx; e: the per-unit decay of the monthly deltas.
    const double c = 2 * (lambda - h * log_one_plus(int_rt / 2)) / dfx;
    const double e = decay / dfx + out[0] * c / h;
    for (int j = 0; j < n; ++j) {
        // Dividing the weight by the quantity leaves month j's discount factor, so each monthly
        // greek is the swap greek times that factor over dfx.
        const double per_qty = weight[j] / qty[j];
        result.delta[j] = out[0] * per_qty / dfx;
        result.gamma[j] = out[1] * per_qty / dfx;
        result.charm[j] = e * per_qty;
        result.vanna[j] = out[6] * per_qty / dfx;
    }
    *result.price = v * annuity;
    *result.vega = out[2] * annuity;
    *result.theta = out[4] * annuity + c * v / total_qty;
    *result.rho = out[5] * annuity + (h * expiry / (int_rt / 2 + 1) - m) * v / (dfx * total_qty);
}

}  // namespace

void swaption(const double* fwd, const double* qty, const double* swaptime, const double* rates, double swapvol,
              double strike, double int_rt, double expiry, int n, int opttype, const SwaptionResult& result) {
    swaption_with(fwd, qty, swaptime, rates, swapvol, strike, nullptr, int_rt, expiry, n, opttype, result);
}

void swaption1(const double* fwd, const double* qty, const double* swaptime, const double* rates, double swapvol,
               const double* strike, double int_rt, double expiry, int n, int opttype,
               const SwaptionResult& result) {
    swaption_with(fwd, qty, swaptime, rates, swapvol, 0.0, strike, int_rt, expiry, n, opttype, result);
}
