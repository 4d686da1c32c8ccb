// Floating-strike lookback options: a call pays the final price less the lowest price, a put the
// highest price less the final price, the extreme being monitored continuously.
#pragma once

#include "models/pricing_result.h"

// Closed-form value. M is the extreme observed so far (the minimum for a call, the maximum for a
// put); OptType 0 put, any other call. T = days / Y years; r and q continuous annual rates. With
// r == q exactly the equal-rates limit of the formula is used; rates that differ, however
// little, take the general form, evaluated so that it does not cancel when they nearly agree.
// No guards: zero volatility or time and non-positive prices give what the arithmetic gives.
double lkbk_value(double S, double M, double r, double q, double sigma, double days, int opt_type,
                  double Y);

// Writes out[0..6]: value, delta, gamma, vega, rho (rate and yield scaled together; 0 when
// r = 0), theta (one calendar day less, per year) and the change of delta with volatility, all
// by relative 0.1 % bumps, all on every call.
void lkbk(double S, double M, double r, double q, double sigma, double days, int opt_type,
          double Y, PricingResult& out);
