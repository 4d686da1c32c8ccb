// Sensitivities by revaluation: one input scaled by a relative step, the model priced again,
// and the change divided by the absolute size of the step.
#pragma once

#include "models/pricing_result.h"

// Up and down factors of one relative step, and the step itself (up = 1 + step, written out so
// that every model scales by exactly the factor it states).
struct RelativeBump {
    double up;
    double down;
    double step;
};

// (f(x·up) − v0) / (x·step): the one-sided slope of f at x, given v0 = f(x).
template <class Revalue>
double bumped_slope(Revalue f, double x, double v0, const RelativeBump& b) {
    return (f(x * b.up) - v0) / (x * b.step);
}

// (f(x·up) + f(x·down) − 2·v0) / (x·step)²: the second difference of f at x.
template <class Revalue>
double bumped_curvature(Revalue f, double x, double v0, const RelativeBump& b) {
    const double dx = x * b.step;
    return (f(x * b.up) + f(x * b.down) - 2 * v0) / (dx * dx);
}

// Rate sensitivity: the rate r and the yield q both scaled by up, the change divided by
// per_rate·step. Exactly 0, without revaluing, when r is 0.
template <class Revalue>
double bumped_rate_slope(Revalue f, double r, double q, double v0, double per_rate,
                         const RelativeBump& b) {
    if (r == 0) return 0.0;
    return (f(r * b.up, q * b.up) - v0) / (per_rate * b.step);
}

// out[0] the value and out[1..4] its delta, gamma, vega and rate sensitivity by one relative bump,
// for a model priced as value(price, rate, yield, volatility, days). Returns the value.
template <class Value>
double fill_value_and_bumps(Value value, double S, double r, double q, double sigma, double days,
                            const RelativeBump& b, PricingResult& out) {
    const double v0 = value(S, r, q, sigma, days);
    const auto at_price = [&](double s) { return value(s, r, q, sigma, days); };
    out[0] = v0;
    out[1] = bumped_slope(at_price, S, v0, b);
    out[2] = bumped_curvature(at_price, S, v0, b);
    out[3] = bumped_slope([&](double v) { return value(S, r, q, v, days); }, sigma, v0, b);
    out[4] = bumped_rate_slope([&](double rr, double qq) { return value(S, rr, qq, sigma, days); },
                               r, q, v0, r, b);
    return v0;
}
