// European options to enter a fixed-for-floating price swap on a monthly strip: the strip
// collapses into one swap price, the discount-and-quantity-weighted average forward, valued with
// the Black-Scholes formula and scaled by the strip's annuity. One valuation gives the value,
// three strip sensitivities and four per-month ones.
#pragma once

// Output record; every pointer aims at storage the caller owns (the per-month ones at n doubles).
struct SwaptionResult {
    double* price;  // per unit of total quantity
    double* delta;
    double* gamma;
    double* charm;  // delta decay
    double* vanna;  // change of delta with volatility
    double* vega;
    double* rho;
    double* theta;
};

// Fwd, Qty, Swaptime (years) and Rates (compounded twice a year) for n months; int_rt is the
// rate to the option's expiry (years); opttype 0 a put on the swap price, any other a call.
// A negative swapvol is refused: every output NaN.
void swaption(const double* fwd, const double* qty, const double* swaptime, const double* rates, double swapvol,
              double strike, double int_rt, double expiry, int n, int opttype, const SwaptionResult& result);

// The same with one fixed price per month, averaged with the swap price's weights.
void swaption1(const double* fwd, const double* qty, const double* swaptime, const double* rates, double swapvol,
               const double* strike, double int_rt, double expiry, int n, int opttype,
               const SwaptionResult& result);
