// Single-barrier European options with a cash rebate, continuously monitored: knock-in or
// knock-out, call or put, the barrier below or above the price.
#pragma once

// Returned by brrr for a RetType outside 0..5.
constexpr double kBarrierUnknownOutput = -99.0;

// Closed-form value. OptType 1 call, 2 put, 0 put; any other OptType gives NaN. KnockType 0
// knock-out, any other knock-in. The barrier is a down barrier when S >= H, an up barrier when
// S < H. Time in calendar days; r and q are annual rates, compounded once a year for the carry
// and the barrier exponents, continuous for the discount factors. A zero rebate adds nothing
// (its term is not evaluated). No guards: zero volatility or time and non-positive prices give
// what the arithmetic gives.
double brrr_value(double S, double X, double sigma, double r, double q, double days, double H,
                  double R, int opt_type, int knock_type);

// RetType 0 value, 1 delta, 2 gamma, 3 vega (per unit of volatility), 4 rho (rate and yield
// scaled together), 5 theta (minus the change with time to expiry, per year), by
// relative 0.1 % bumps; kBarrierUnknownOutput for another RetType; NaN for an unknown OptType.
double brrr(double S, double X, double sigma, double r, double q, double days, double H,
            double R, int opt_type, int knock_type, int ret_type);
