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

// price of the market with one member set to x, as a function of x; the rest of m held.
template <class Market, class Price>
auto along_member(const Market& m, double Market::*member, Price price) {
    return [&m, member, price](double x) {
        Market moved = m;
        moved.*member = x;
        return price(moved);
    };
}

// |got - want| within abs + rel * |want|.
inline bool close(double got, double want, double abs, double rel) {
    return std::fabs(got - want) <= abs + rel * std::fabs(want);
}
