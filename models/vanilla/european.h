// European options on an asset with a continuous yield: Black-Scholes-Merton value and
// sensitivities, Black's formula on a forward with its breakeven solvers, and the
// three-term-normal pricer behind the European implied volatility.
#pragma once

// Selectors of euro_greeks.
enum EuroSelector {
    kEuroValue = 0,
    kEuroDelta = 1,
    kEuroGamma = 2,
    kEuroVega = 3,
    kEuroMinusTValue = 4,  // -T * value: the rate sensitivity of a fully discounted option
    kEuroTheta = 5,
    kEuroRho = 6,
    kEuroDeltaVol = 7,     // change of delta with volatility
    kEuroDeltaDecay = 8,   // minus the change of delta with time to expiry
};

// Returned for a selector outside 0..8.
constexpr double kEuroUnknownSelector = 99.0;

// Value or one sensitivity (selector 0..8) of a call (call != 0) or put; T in years, rates and
// volatility per year. At T <= 0 the value is intrinsic and every sensitivity 0; sigma <= 0 is
// priced as 0.00001.
double euro_greeks(double S, double K, double T, double r, double q, double sigma, int call,
                   int selector);

// Call and put values with T in years; no floors or expiry branch.
double bs_call(double S, double K, double T, double r, double q, double sigma);
double bs_put(double S, double K, double T, double r, double q, double sigma);

// Value, and out[0..6] = delta, gamma, vega, rho, theta, -T*value, change of delta with sigma.
// Time in calendar days.
double bs_call_greeks(double S, double K, double days, double r, double q, double sigma,
                      double* out);
double bs_put_greeks(double S, double K, double days, double r, double q, double sigma,
                     double* out);

// Black's formula on a forward F; time in calendar days.
double black_call(double F, double K, double days, double r, double sigma);
double black_put(double F, double K, double days, double r, double sigma);

// Forward price in [lo, hi] at which black_call (black_put) equals target, by bisection to
// 0.0001 in price; a bound of the bracket when 10001 steps do not get there.
double black_call_breakeven(double target, double K, double days, double r, double sigma,
                            double lo, double hi);
double black_put_breakeven(double target, double K, double days, double r, double sigma,
                           double lo, double hi);

// mult times the put (type 0), call (1) or straddle (2) value on the three-term normal
// approximation; T in years. Another type is reported and gives 0.0.
double bseuro(int type, double S, double K, double mult, double T, double sigma, double r,
              double q);
