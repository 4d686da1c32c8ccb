// Barrier options: the closed forms of Merton (1973) and Reiner and Rubinstein (1991) assembled
// from six terms A to F, as tabulated in Haug, The Complete Guide to Option Pricing Formulas
// (standard barrier options). Sensitivities by relative 0.1 % bumps of one input.
#include "models/path/barrier_option.h"

#include <cmath>
#include <limits>

#include "models/path/relative_bump.h"
#include "numerics/normal.h"
#include "models/day_count.h"

namespace {

constexpr RelativeBump kBump = {1.001, 0.999, 0.001};

constexpr int kCall = 1;
constexpr int kPut = 2;
constexpr int kPutAlias = 0;
constexpr int kKnockOut = 0;

// Coefficients of the terms A, B, C and D in the value of each kind of barrier option; a
// knock-in adds the rebate term E, a knock-out the rebate term F.
struct Selection {
    double a, b, c, d;
};

// Indexed by [put][knock-in][up barrier][strike below the barrier]. At S = H the barrier counts
// as a down barrier, at X = H the strike as not below it.
constexpr Selection kSelection[2][2][2][2] = {
    {   // call
        {{{1, 0, -1, 0}, {0, 1, 0, -1}},      // out, down: A - C, B - D
         {{0, 0, 0, 0}, {1, -1, 1, -1}}},     // out, up: nothing, A - B + C - D
        {{{0, 0, 1, 0}, {1, -1, 0, 1}},       // in, down: C, A - B + D
         {{1, 0, 0, 0}, {0, 1, -1, 1}}},      // in, up: A, B - C + D
    },
    {   // put
        {{{1, -1, 1, -1}, {0, 0, 0, 0}},      // out, down: A - B + C - D, nothing
         {{0, 1, 0, -1}, {1, 0, -1, 0}}},     // out, up: B - D, A - C
        {{{0, 1, -1, 1}, {1, 0, 0, 0}},       // in, down: B - C + D, A
         {{1, -1, 0, 1}, {0, 0, 1, 0}}},      // in, up: A - B + D, C
    },
};

// P^e·probability, a term reflected in the barrier. At low volatility the exponent is large, so
// a far barrier makes the power overflow just where its probability is 0: the term is then 0,
// not infinity times 0, and a power beyond range against a probability that is not 0 is taken
// in logarithms.
double reflected(double P, double e, double probability) {
    if (probability == 0) return 0.0;
    const double weight = std::pow(P, e);
    if (std::isfinite(weight)) return weight * probability;
    return std::exp(e * std::log(P) + std::log(probability));
}

// phi·S·Dq·P^eS·N(sign·x) − phi·X·Dr·P^eX·N(sign·(x − s)): the shape shared by the terms A to D
// (exponents 0 for A and B).
double price_term(double phi, double sign, double S, double X, double disc_q, double disc_r,
                  double P, double exponent_s, double exponent_x, double x, double s) {
    return phi * S * disc_q * reflected(P, exponent_s, norm_cdf(sign * x)) -
           phi * X * disc_r * reflected(P, exponent_x, norm_cdf(sign * (x - s)));
}

// +1 for a call, -1 for a put, 0 for a code that names neither.
int call_put_sign(int opt_type) {
    if (opt_type == kCall) return 1;
    if (opt_type == kPut || opt_type == kPutAlias) return -1;
    return 0;
}

}  // namespace

double brrr_value(double S, double X, double sigma, double r, double q, double days, double H,
                  double R, int opt_type, int knock_type) {
    const int phi_sign = call_put_sign(opt_type);
    if (phi_sign == 0) return std::numeric_limits<double>::quiet_NaN();
    const double phi = phi_sign;
    const double T = days / kDaysPerYear;
    const double var = sigma * sigma;
    // The carry and the barrier exponents treat the rates as compounded once a year.
    const double b = std::log((1 + r) / (1 + q));
    const double mu = (b - var / 2) / var;
    const double m1 = mu + 1;
    const double lambda = std::sqrt((b - var / 2) * (b - var / 2) + 2 * std::log(1 + r) * var) / var;
    const double s = sigma * std::sqrt(T);

    const double x1 = std::log(S / X) / s + m1 * s;
    const double x2 = std::log(S / H) / s + m1 * s;
    const double y1 = std::log(H * H / (S * X)) / s + m1 * s;
    const double y2 = std::log(H / S) / s + m1 * s;
    const double z = std::log(H / S) / s + lambda * s;
    // Discounting uses the rates as continuous rates.
    const double disc_r = std::exp(-r * T);
    const double disc_q = std::exp(-q * T);

    const bool down = S >= H;
    const double eta = down ? 1.0 : -1.0;
    const double P = H / S;
    const double image_s = 2 * m1;  // exponents of P in the reflected terms
    const double image_x = 2 * m1 - 2;

    const double terms[4] = {
        price_term(phi, phi, S, X, disc_q, disc_r, P, 0.0, 0.0, x1, s),              // A
        price_term(phi, phi, S, X, disc_q, disc_r, P, 0.0, 0.0, x2, s),              // B
        price_term(phi, eta, S, X, disc_q, disc_r, P, image_s, image_x, y1, s),      // C
        price_term(phi, eta, S, X, disc_q, disc_r, P, image_s, image_x, y2, s),      // D
    };
    const bool knock_in = knock_type != kKnockOut;
    const Selection& sel = kSelection[phi < 0][knock_in][!down][X < H];
    const double coef[4] = {sel.a, sel.b, sel.c, sel.d};
    double value = 0.0;
    // Terms outside the row are not touched, so that their overflow cannot spoil the sum.
    for (int i = 0; i < 4; ++i) {
        if (coef[i] != 0) value += coef[i] * terms[i];
    }
    // No rebate, no rebate term: like the terms outside the row it is left alone, since with a
    // negative rate λ can be the root of a negative number (r = -0.5 %, q = -1 %, σ = 10 %).
    if (R == 0) return value;
    if (knock_in) {
        // E: the rebate, paid at expiry when the option never knocks in.
        value += R * disc_r *
                 (norm_cdf(eta * (x2 - s)) - reflected(P, image_x, norm_cdf(eta * (y2 - s))));
    } else {
        // F: the rebate, paid when the option knocks out.
        value += R * (reflected(P, mu + lambda, norm_cdf(eta * z)) +
                      reflected(P, mu - lambda, norm_cdf(eta * (z - 2 * lambda * s))));
    }
    return value;
}

double brrr(double S, double X, double sigma, double r, double q, double days, double H,
            double R, int opt_type, int knock_type, int ret_type) {
    if (call_put_sign(opt_type) == 0) return std::numeric_limits<double>::quiet_NaN();
    if (ret_type < 0 || ret_type > 5) return kBarrierUnknownOutput;
    auto value = [&](double s, double v, double rr, double qq, double d) {
        return brrr_value(s, X, v, rr, qq, d, H, R, opt_type, knock_type);
    };
    const double v0 = value(S, sigma, r, q, days);
    const auto at_price = [&](double s) { return value(s, sigma, r, q, days); };
    switch (ret_type) {
        case 0: return v0;
        case 1: return bumped_slope(at_price, S, v0, kBump);
        case 2: return bumped_curvature(at_price, S, v0, kBump);
        case 3: return bumped_slope([&](double v) { return value(S, v, r, q, days); }, sigma, v0, kBump);
        case 4: {
            // Rate and yield scaled together: with equal rates, as on a future, a pure rate move.
            // The step is measured on the bumped rate.
            const auto at_rates = [&](double rr, double qq) { return value(S, sigma, rr, qq, days); };
            return bumped_rate_slope(at_rates, r, q, v0, r * kBump.up, kBump);
        }
        default: return (v0 - value(S, sigma, r, q, days * kBump.up)) / (days * kBump.step / kDaysPerYear);
    }
}
