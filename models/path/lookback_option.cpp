// Floating-strike lookback options: Goldman, Sosin and Gatto (1979) with a continuous yield,
// and its limit when rate and yield are equal (Haug, The Complete Guide to Option Pricing
// Formulas, floating-strike lookback options). Sensitivities by relative 0.1 % bumps.
#include "models/path/lookback_option.h"

#include <cmath>

#include "models/path/relative_bump.h"
#include "numerics/normal.h"

namespace {

constexpr RelativeBump kBump = {1.001, 0.999, 0.001};
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneDay = 1.0;

// Standard normal density.
double density(double x) { return std::exp(-x * x / 2) / std::sqrt(kTwoPi); }

// Width of the shift u·σ·√T below which the carry term is assembled from parts that do not
// cancel. Written as one difference, the term divides a rounding error of the order of 1e-16 by
// u, which is not small only when the rates are equal: rates one step of a double apart (a yield
// typed as 0.06 - 0.01 against a rate of 0.05) would move a value of 17 to 12.7.
constexpr double kSmallShift = 1e-5;

// The carry term of the general form, rates unequal (u = 2·(r − q)/σ² ≠ 0):
// (S/u)·(e^(−rT)·(S/M)^(−u)·(N(c + δ) − w) − e^(−qT)·(N(c) − w)), c = −d1, δ = u·s, w = 0 for a
// call and 1 for a put. For a small shift the same quantity is
// S·e^(−qT)·(expm1(−u·k)/u·(N(c + δ) − w) + (N(c + δ) − N(c))/u), k = ln(S/M) + s²/2 (so that
// u·k = u·ln(S/M) + (r − q)·T), the difference of N taken as δ times its slope over kSmallShift
// about c + δ/2: exact at |δ| = kSmallShift, so the two ways meet there.
double carry_term(double S, double M, double u, double s, double c, double disc_r, double disc_q,
                  double w) {
    const double shift = u * s;
    if (std::fabs(shift) >= kSmallShift) {
        return (S / u) * (disc_r * std::pow(S / M, -u) * (norm_cdf(c + shift) - w) -
                          disc_q * (norm_cdf(c) - w));
    }
    const double k = std::log(S / M) + s * s / 2;
    const double mid = c + shift / 2;
    const double slope =
        (norm_cdf(mid + kSmallShift / 2) - norm_cdf(mid - kSmallShift / 2)) / kSmallShift;
    return S * disc_q * (std::expm1(-u * k) / u * (norm_cdf(c + shift) - w) + s * slope);
}

}  // namespace

double lkbk_value(double S, double M, double r, double q, double sigma, double days, int opt_type,
                  double Y) {
    const double T = days / Y;
    const double sqrt_t = std::sqrt(T);
    const double s = sigma * sqrt_t;
    const double b = r - q;
    const double d1 = (std::log(S / M) + (b + sigma * sigma / 2) * T) / s;
    const double d2 = d1 - s;
    const double disc_r = std::exp(-r * T);
    const double disc_q = std::exp(-q * T);
    const bool call = opt_type != 0;
    // Equal rates: the carry term is 0/0 and its limit takes its place.
    const bool equal_rates = r == q;
    const double u = 2 * b / (sigma * sigma);
    if (call) {
        const double base = S * disc_q * norm_cdf(d1) - M * disc_r * norm_cdf(d2);
        if (equal_rates) return base + s * S * disc_r * (density(d1) - d1 * norm_cdf(-d1));
        return base + carry_term(S, M, u, s, -d1, disc_r, disc_q, 0.0);
    }
    const double base = S * disc_q * (norm_cdf(d1) - 1) - M * disc_r * (norm_cdf(d2) - 1);
    if (equal_rates) return base + s * S * disc_r * (density(d1) + d1 * norm_cdf(d1));
    return base + carry_term(S, M, u, s, -d1, disc_r, disc_q, 1.0);
}

void lkbk(double S, double M, double r, double q, double sigma, double days, int opt_type,
          double Y, PricingResult& out) {
    auto value = [&](double s, double rr, double qq, double v, double d) {
        return lkbk_value(s, M, rr, qq, v, d, opt_type, Y);
    };
    const double v0 = fill_value_and_bumps(value, S, r, q, sigma, days, kBump, out);
    out[5] = (value(S, r, q, sigma, days - kOneDay) - v0) * Y;
    // Price and volatility moved together and against each other.
    const double up = kBump.up, down = kBump.down;
    out[6] = (value(S * up, r, q, sigma * up, days) + value(S * down, r, q, sigma * down, days) -
              value(S * down, r, q, sigma * up, days) - value(S * up, r, q, sigma * down, days)) /
             (sigma * (S * 4 * kBump.step) * kBump.step);
}
