// Implied volatilities: the volatility at which the European value on the three-term normal
// approximation, or the binomial American price, reproduces a premium.
#pragma once

// Iteration caps of the two searches, and the largest lattice the American search may use.
constexpr int kEuropeanImpliedMaxIter = 500;
constexpr int kAmericanImpliedMaxIter = 1000;
constexpr int kAmericanImpliedMaxSteps = 2000;

// sigma in [accuracy / 4, max_vol] at which bseuro(code, S, K, 1, T, sigma, r, q) (0 put, 1 call,
// 2 straddle) equals premium, to 6e-8 sigma + accuracy / 2 in at most min(max_iter, 500)
// iterations; T in years. -1 when the range does not bracket the premium, -2 when the iterations
// run out. At sigma sqrt(T) = 0 the value is the discounted intrinsic value of the forward.
double implied_vol_european(int code, double premium, double S, double K, double T, double r,
                            double q, double max_vol, double accuracy, int max_iter);

// sigma in [accuracy / 10, max_vol] at which binomial_price(code, S, K, T, sigma, r, q, n) (code
// 2 the put plus the call) equals premium, at most 1000 iterations; -1 and -2 as above.
double implied_vol_american(double premium, double S, double K, double T, double r, double q,
                            double max_vol, int code, int n, double accuracy);
