// European options with a varied payoff or premium arrangement: cash-or-nothing digitals,
// cash-on-delivery options and their contingent premium, Boston options, and combinations of
// two European options.
#pragma once

#include "models/pricing_result.h"

// Value of one unit of cash paid at expiry if a call (is_call != 0: S_T > K) or put finishes in
// the money; 0 when T <= 0 or T is not a number. T in years, r and q continuous annual rates.
double digital_value(double S, double K, double T, double r, double q, double sigma, int is_call);

// Cash times the output RetType selects: 0 value, 1 delta, 2 gamma, 3 vega, 4 rho (rate and
// yield scaled together; 0 when r = 0), by relative 0.01 % bumps, and 5 theta (one calendar day
// less, per year). OptType 1 call, 0 put. A RetType outside 0..5 gives 0.0.
double digital(double cash, double S, double K, double T, double r, double q, double sigma,
               int opt_type, int ret_type);

// European value less the premium, paid at expiry only if the option is exercised. Time in
// calendar days; is_call != 0 for a call.
double cod_value(double S, double K, double r, double q, double sigma, double days, double premium,
                 int is_call);

// Writes out[0..5]: value, delta, gamma, vega, rho (rate and yield scaled together; 0 when r = 0),
// by relative 0.001 % bumps, and theta (one calendar day less, per year). OptType 0 put, any
// other call.
void cod(double premium, double S, double K, double r, double q, double sigma, double days,
         int opt_type, PricingResult& out);

// The premium at which cod_value is zero. Time in calendar days; OptType 0 put, any other call.
double codprem(double S, double K, double r, double q, double sigma, double days, int opt_type);

// Returned by bost when no strike meets the breakeven.
constexpr double kBostNoStrike = -1.0;

// Premium of a Boston option (premium paid at expiry, so the undiscounted value with carry
// r − q), at the strike for which strike + premium (call) or strike − premium (put) equals the
// breakeven price; the strike is found by bisection in [0.01·S, 10·S]. kBostNoStrike when no
// strike meets the breakeven to 0.0001. T in years; OptType 0 put, any other call.
double bost(double breakeven, double S, double T, double r, double q, double sigma, int opt_type);

// Option A (strike KA, volatility σA) plus or minus option B (KB, σB), output RetType as the
// selector of euro_greeks. OptType bits: 4 makes A a call (else a put), 1 makes B a call, 2 adds
// B (else subtracts it). T in years.
double combopt(double S, double KA, double KB, double T, double r, double q, double sigma_a,
               double sigma_b, int opt_type, int ret_type);
