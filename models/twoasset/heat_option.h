// The heat option: a European option on the ratio of two prices (A per unit of B, such as a
// power price over a fuel price) against a strike on the ratio.
#pragma once

// Returned by heat for a RetType outside 0..12 (before expiry).
constexpr double kHeatUnknownOutput = 99.0;

// Value or one analytic sensitivity of the call (opt_type != 0) or put (opt_type = 0) on A/B with
// strike K, rate r, volatilities sA, sB (sA <= 0 priced as 1e-5), correlation rho, T in years.
// RetType: 0 value; 1, 2 dV/dA, dV/dB; 3, 4 d2V/dA2, d2V/dB2; 5, 6 dV/dsA, dV/dsB; 7 dV/drho;
// 8 dV/dr; 9 theta (per year); 10, 11 decay of the A and B deltas (minus their change with time
// to expiry, per year); 12 d2V/dAdB; other 99.0. At T <= 0 the value is intrinsic and every
// other output 0.0.
double heat(double A, double B, double K, double r, double sA, double sB, double rho, double T,
            int opt_type, int ret);
