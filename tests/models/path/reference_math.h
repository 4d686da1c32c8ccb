// Independent references for the path-dependent and payoff-variant models: the exact normal
// distribution, Black-Scholes-Merton on it, Simpson's rule, and fine central differences.
#pragma once

#include <cmath>

namespace reference {

inline double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Black-Scholes-Merton call or put on the exact normal distribution; T in years.
inline double bsm(double S, double K, double T, double r, double q, double v, bool call) {
    const double s = v * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r - q + v * v / 2) * T) / s;
    const double phi = call ? 1.0 : -1.0;
    return phi * (S * std::exp(-q * T) * normal_cdf(phi * d1) -
                  K * std::exp(-r * T) * normal_cdf(phi * (d1 - s)));
}

// Simpson's rule on [a, b] with n (even) intervals.
template <class F>
double simpson(F f, double a, double b, int n) {
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// f'(x) by a central difference of relative step 1e-5. A model's one-sided bump
// (f(x·(1 + k)) − f(x))/(x·k) is the central difference at x·(1 + k/2), so comparing it with
// derivative_at(f, x·(1 + k/2)) checks, to second order, that it bumps the input it names by the
// step it names.
template <class F>
double derivative_at(F f, double x) {
    const double h = x * 1e-5;
    return (f(x + h) - f(x - h)) / (2 * h);
}

// f''(x) by a central second difference of relative step 1e-4.
template <class F>
double second_derivative_at(F f, double x) {
    const double h = x * 1e-4;
    return (f(x + h) + f(x - h) - 2 * f(x)) / (h * h);
}

}  // namespace reference
