// Central differences for checking analytic and bumped sensitivities against the value.
#pragma once

#include <cmath>

// df/dp at p, step h.
template <class F>
double central_slope(const F& f, double p, double h) {
    return (f(p + h) - f(p - h)) / (2 * h);
}

// d2f/dp2 at p, step h.
template <class F>
double central_curvature(const F& f, double p, double h) {
    return (f(p + h) - 2 * f(p) + f(p - h)) / (h * h);
}

// |got - want| within abs + rel * |want|.
inline bool close(double got, double want, double abs, double rel) {
    return std::fabs(got - want) <= abs + rel * std::fabs(want);
}
