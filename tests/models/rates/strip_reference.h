// Independent references for the strip option tests: Black's formula on the exact normal, and
// Simpson's rule over a standard normal variable.
#pragma once

#include <cmath>
#include <numbers>

namespace rates_reference {

inline double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// e^(−r·t)·E[max(±(F·X − K), 0)] for a driftless lognormal X of volatility v.
inline double black(double F, double K, double t, double r, double v, bool call) {
    const double s = v * std::sqrt(t);
    const double d1 = (std::log(F / K) + s * s / 2) / s, d2 = d1 - s;
    const double undiscounted = call ? F * normal_cdf(d1) - K * normal_cdf(d2) : K * normal_cdf(-d2) - F * normal_cdf(-d1);
    return std::exp(-r * t) * undiscounted;
}

// ∫ f(z) φ(z) dz over [-9, 9] by Simpson's rule on `intervals` (even) pieces.
template <class F>
double normal_expectation(F f, int intervals = 4000) {
    const double lo = -9, hi = 9, h = (hi - lo) / intervals;
    double sum = 0;
    for (int i = 0; i <= intervals; ++i) {
        const double z = lo + i * h;
        const double w = (i == 0 || i == intervals) ? 1 : (i % 2 ? 4 : 2);
        sum += w * f(z) * std::exp(-z * z / 2);
    }
    return sum * h / 3 / std::sqrt(2 * std::numbers::pi);
}

// M(a, b; rho) = ∫ from -9 to a of φ(x)·N((b − rho·x)/√(1 − rho²)) dx, by Simpson's rule.
inline double bivariate_normal(double a, double b, double rho) {
    const int intervals = 20000;
    const double lo = -9, h = (a - lo) / intervals, s = std::sqrt(1 - rho * rho);
    double sum = 0;
    for (int i = 0; i <= intervals; ++i) {
        const double x = lo + i * h;
        const double w = (i == 0 || i == intervals) ? 1 : (i % 2 ? 4 : 2);
        sum += w * std::exp(-x * x / 2) * normal_cdf((b - rho * x) / s);
    }
    return sum * h / 3 / std::sqrt(2 * std::numbers::pi);
}

}  // namespace rates_reference
