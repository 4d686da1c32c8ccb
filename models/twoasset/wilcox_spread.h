// The Wilcox spread option: a European option on a forward spread modelled as normally
// distributed, so that negative spreads and strikes price directly.
#pragma once

// Value or one sensitivity of the call (opt_type = 1) or put (any other opt_type) on the forward
// spread F with strike K, rate r, absolute volatility sigma (price units per square root of a
// year), T in years. RetType: 0 value; 1 dV/dF; 2 d2V/dF2; 3 dV/dsigma; 4 dV/dr; 5 theta (per
// year); 8 delta decay (minus the change of delta with time to expiry, per year); 6, 7 and others
// 0.0. A zero sigma or T divides by zero.
double wsprd(double F, double K, double r, double sigma, double T, int opt_type, int ret);
