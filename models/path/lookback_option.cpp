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
    if (call) {
        const double base = S * disc_q * norm_cdf(d1) - M * disc_r * norm_cdf(d2);
        if (equal_rates) return base + s * S * disc_r * (density(d1) - d1 * norm_cdf(-d1));
        const double u = 2 * b / (sigma * sigma);
        return base + (S / u) * (disc_r * std::pow(S / M, -u) * norm_cdf(-d1 + u * sigma * sqrt_t) -
                                 disc_q * norm_cdf(-d1));
    }
    const double base = S * disc_q * (norm_cdf(d1) - 1) - M * disc_r * (norm_cdf(d2) - 1);
    if (equal_rates) return base + s * S * disc_r * (density(d1) + d1 * norm_cdf(d1));
    const double u = 2 * b / (sigma * sigma);
    return base + (S / u) * (disc_r * std::pow(S / M, -u) * (norm_cdf(-d1 + u * sigma * sqrt_t) - 1) -
                             disc_q * (norm_cdf(-d1) - 1));
}

void lkbk(double S, double M, double r, double q, double sigma, double days, int opt_type,
          double Y, PricingResult& out) {
    auto value = [&](double s, double rr, double qq, double v, double d) {
        return lkbk_value(s, M, rr, qq, v, d, opt_type, Y);
    };
    const double v0 = value(S, r, q, sigma, days);
    const auto at_price = [&](double s) { return value(s, r, q, sigma, days); };
    out[0] = v0;
    out[1] = bumped_slope(at_price, S, v0, kBump);
    out[2] = bumped_curvature(at_price, S, v0, kBump);
    out[3] = bumped_slope([&](double v) { return value(S, r, q, v, days); }, sigma, v0, kBump);
    out[4] = bumped_rate_slope([&](double rr, double qq) { return value(S, rr, qq, sigma, days); },
                               r, q, v0, r, kBump);
    out[5] = (value(S, r, q, sigma, days - kOneDay) - v0) * Y;
    // Price and volatility moved together and against each other.
    const double up = kBump.up, down = kBump.down;
    out[6] = (value(S * up, r, q, sigma * up, days) + value(S * down, r, q, sigma * down, days) -
              value(S * down, r, q, sigma * up, days) - value(S * up, r, q, sigma * down, days)) /
             (sigma * (S * 4 * kBump.step) * kBump.step);
}
