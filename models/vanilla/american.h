// American options on an asset with a continuous yield by the quadratic approximation of
// Barone-Adesi and Whaley: the European value plus an early-exercise premium.
#pragma once

#include "models/pricing_result.h"

// Sensitivity modes: quick takes slots 3 to 7 from the European closed forms, any other mode
// (full) bumps the inputs and solves again.
constexpr int kAmericanQuick = 0;

// American call (call != 0) or put; T in years, r, q and sigma per year. Writes through out the
// price, delta, gamma, vega, sensitivity to r and q raised together, theta and delta decay (both
// per year of time to expiry shrinking) and the change of delta with sigma.
// T <= 0 or sigma <= 0: intrinsic value, delta +-1 in the money while T > 0, the rest 0.
// r exactly 0: the European closed forms. Otherwise r and q are floored at 0.00001.
// A failed critical-price search (or K <= 0) writes nothing; in full mode a bumped search that
// fails leaves NaN in the slots derived from it.
void american_baw(double S, double K, double T, double r, double q, double sigma, int call,
                  const ResultSlots& out, int mode);
