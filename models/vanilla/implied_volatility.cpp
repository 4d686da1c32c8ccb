// Implied volatilities by Brent's method on sigma: the European value on the three-term normal
// approximation (bseuro) and the American price on the binomial lattice.
#include "models/vanilla/implied_volatility.h"

#include <algorithm>
#include <cmath>

#include "models/vanilla/binomial.h"
#include "models/vanilla/european.h"
#include "numerics/root_finding.h"

namespace {

constexpr double kEuropeanLowDivisor = 4.0;   // the European search starts at accuracy / 4
constexpr double kAmericanLowDivisor = 10.0;  // the American one at accuracy / 10
constexpr double kUnitMultiplier = 1.0;
// bseuro's types.
constexpr int kPut = 0, kCall = 1, kStraddle = 2;

// bseuro at sigma sqrt(T) = 0, where its d1 divides by zero: the limit, the discounted intrinsic
// value of the forward (put, call or both). Another code is left to bseuro to report.
double european_value(int code, double S, double K, double T, double sigma, double r, double q) {
    if (sigma * std::sqrt(T) != 0 || (code != kPut && code != kCall && code != kStraddle)) {
        return bseuro(code, S, K, kUnitMultiplier, T, sigma, r, q);
    }
    const double forward_gap = S * std::exp(-q * T) - K * std::exp(-r * T);
    const double call = std::max(forward_gap, 0.0), put = std::max(-forward_gap, 0.0);
    return code == kCall ? call : code == kPut ? put : call + put;
}

}  // namespace

double implied_vol_european(int code, double premium, double S, double K, double T, double r,
                            double q, double max_vol, double accuracy, int max_iter) {
    const auto value = [&](double sigma) { return european_value(code, S, K, T, sigma, r, q); };
    return brent_solve(value, accuracy / kEuropeanLowDivisor, max_vol, accuracy, premium,
                       std::min(max_iter, kEuropeanImpliedMaxIter));
}

double implied_vol_american(double premium, double S, double K, double T, double r, double q,
                            double max_vol, int code, int n, double accuracy) {
    const auto price = [&](double sigma) { return binomial_price(code, S, K, T, sigma, r, q, n); };
    return brent_solve(price, accuracy / kAmericanLowDivisor, max_vol, accuracy, premium,
                       kAmericanImpliedMaxIter);
}
