// Floating-strike lookbacks: the closed form against the value computed from the law of the
// running minimum or maximum of a Brownian motion with drift, the equal-rates switch, and the
// seven bumped outputs.
#include "models/path/lookback_option.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/models/path/reference_math.h"

namespace {

constexpr double kYear = 365.25;

using reference::derivative_at;
using reference::simpson;
using reference::normal_cdf;

// Lookback values from the law of the extremes of X_t = μt + σW_t, μ = r − q − σ²/2 (Harrison,
// Brownian Motion and Stochastic Flow Systems, 1.8): P(min X_T <= m) for m <= 0 and
// P(max X_T > m) for m >= 0 are N((±m − μT)/s) + e^(2μm/σ²)·N((±m + μT)/s) with the signs of a
// minimum (+) or a maximum (−). With A = M/S,
//   call = S·e^(−qT) − M·e^(−rT) + S·e^(−rT)·∫_{−∞}^{ln A} e^m P(min <= m) dm,
//   put  = M·e^(−rT) − S·e^(−qT) + S·e^(−rT)·∫_{ln A}^{∞} e^m P(max > m) dm.
double lookback_by_law(double S, double M, double r, double q, double v, double T, bool call) {
    const double mu = r - q - v * v / 2, s = v * std::sqrt(T), a = std::log(M / S);
    const double reach = 15 * s + 2 * std::fabs(mu) * T;
    if (call) {
        auto f = [&](double m) {
            return std::exp(m) * (normal_cdf((m - mu * T) / s) + std::exp(2 * mu * m / (v * v)) * normal_cdf((m + mu * T) / s));
        };
        return S * std::exp(-q * T) - M * std::exp(-r * T) + S * std::exp(-r * T) * simpson(f, a - reach, a, 20000);
    }
    auto f = [&](double m) {
        return std::exp(m) * (normal_cdf((-m + mu * T) / s) + std::exp(2 * mu * m / (v * v)) * normal_cdf((-m - mu * T) / s));
    };
    return M * std::exp(-r * T) - S * std::exp(-q * T) + S * std::exp(-r * T) * simpson(f, a, a + reach, 20000);
}

struct LawRow {
    const char* note;
    double S, M, r, q, v, days;
    int opt_type;
};

// Against exact mathematics: the library's polynomial normal (7.5e-8) on terms of order 100.
TEST(Lookback, AgreesWithTheLawOfTheExtremes) {
    const LawRow rows[] = {
        {"call, new, carry 8 %", 100, 100, 0.08, 0.0, 0.2, 365.25, 1},
        {"call, minimum below, carry -3 %", 120, 100, 0.02, 0.05, 0.3, 182.625, 1},
        {"call, equal rates", 105, 95, 0.05, 0.05, 0.25, 270, 1},
        {"call, no rates", 100, 100, 0.0, 0.0, 0.4, 90, 1},
        {"put, new, carry 3 %", 100, 100, 0.05, 0.02, 0.25, 365.25, 0},
        {"put, maximum above, carry -4 %", 90, 110, 0.01, 0.05, 0.35, 200, 0},
        {"put, equal rates", 100, 104, 0.04, 0.04, 0.2, 120, 0},
        {"OptType 2 is a call", 110, 100, 0.06, 0.01, 0.3, 300, 2},
    };
    for (const LawRow& row : rows) {
        const double want = lookback_by_law(row.S, row.M, row.r, row.q, row.v, row.days / kYear, row.opt_type != 0);
        EXPECT_NEAR(lkbk_value(row.S, row.M, row.r, row.q, row.v, row.days, row.opt_type, kYear), want, 3e-5)
            << row.note;
    }
}

// Haug, The Complete Guide to Option Pricing Formulas (2nd ed.), floating-strike lookback call:
// S = 120, minimum 100, T = 0.5, r = 0.10, dividend yield 0.06, σ = 0.30: 25.3533.
TEST(Lookback, PublishedValue) {
    EXPECT_NEAR(lkbk_value(120, 100, 0.10, 0.06, 0.30, 182.625, 1, kYear), 25.3533, 5e-5);
}

// r == q exactly takes the limit form (the general one would divide 0 by 0); the general form a
// hair away agrees with it, up to the cancellation of its small carry.
TEST(Lookback, EqualRatesSwitch) {
    for (int type : {0, 1}) {
        const double limit = lkbk_value(100, type ? 92 : 108, 0.05, 0.05, 0.3, 200, type, kYear);
        ASSERT_TRUE(std::isfinite(limit));
        for (double gap : {1e-6, -1e-6}) {
            const double near = lkbk_value(100, type ? 92 : 108, 0.05 + gap, 0.05, 0.3, 200, type, kYear);
            EXPECT_NE(near, limit) << type << " " << gap;
            EXPECT_NEAR(near, limit, 2e-4) << type << " " << gap;
        }
    }
}

// Rates a hair apart take the general form, which must still price: a yield computed as
// 0.06 - 0.01 against a rate typed as 0.05 is one step of a double away, and the carry term
// then divides a rounding error by a u of order 1e-16. Both sides of r = q, calls and puts,
// from one step of a double to a gap of a basis point, against the law of the extremes.
TEST(Lookback, RatesAHairApart) {
    const double r = 0.05;
    const double yields[] = {0.06 - 0.01, std::nextafter(r, 1.0), r + 1e-12, r - 1e-12, r + 1e-9,
                             r - 2e-6,    r + 2e-6,                r - 1e-4,  r + 1e-4};
    for (double q : yields) {
        ASSERT_NE(q, r);
        for (int type : {0, 1}) {
            const double M = type ? 92 : 108;
            const double want = lookback_by_law(100, M, r, q, 0.3, 200 / kYear, type != 0);
            EXPECT_NEAR(lkbk_value(100, M, r, q, 0.3, 200, type, kYear), want, 3e-5)
                << "q - r " << q - r << " type " << type;
        }
    }
}

// Each output against the derivative of the value in the input it names, taken at the midpoint
// of its one-sided step.
TEST(Lookback, SevenOutputs) {
    const double S = 100, r = 0.05, q = 0.02, v = 0.3, days = 200, mid = 1.0005;
    for (int type : {0, 1}) {
        const double M = type ? 90 : 110;
        auto value = [&](double s, double rr, double qq, double vv, double d) {
            return lkbk_value(s, M, rr, qq, vv, d, type, kYear);
        };
        PricingResult out;
        lkbk(S, M, r, q, v, days, type, kYear, out);
        const double v0 = value(S, r, q, v, days);
        EXPECT_EQ(out[0], v0);
        EXPECT_NEAR(out[1], derivative_at([&](double s) { return value(s, r, q, v, days); }, S * mid), 1e-6);
        EXPECT_NEAR(out[2], reference::second_derivative_at([&](double s) { return value(s, r, q, v, days); }, S), 1e-5);
        EXPECT_NEAR(out[3], derivative_at([&](double vv) { return value(S, r, q, vv, days); }, v * mid), 1e-5);
        EXPECT_NEAR(out[4], derivative_at([&](double k) { return value(S, r * k, q * k, v, days); }, mid) / r, 1e-4);
        // One calendar day less, per year: minus the slope over the last day.
        EXPECT_NEAR(out[5], -kYear * derivative_at([&](double d) { return value(S, r, q, v, d); }, days - 0.5), 1e-4);
        // The change of delta with volatility, by a fine mixed difference.
        const double hs = S * 1e-4, hv = v * 1e-4;
        const double cross = (value(S + hs, r, q, v + hv, days) - value(S + hs, r, q, v - hv, days) -
                              value(S - hs, r, q, v + hv, days) + value(S - hs, r, q, v - hv, days)) /
                             (4 * hs * hv);
        EXPECT_NEAR(out[6], cross, 1e-3 * std::fabs(cross) + 1e-4) << type;
    }
    // No rate: rho is exactly 0.
    PricingResult out;
    lkbk(S, 90, 0.0, q, v, days, 1, kYear, out);
    EXPECT_EQ(out[4], 0.0);
}

// One day to expiry: the theta revaluation runs at zero time, where a call on a price above its
// minimum is worth the difference.
TEST(Lookback, LastDay) {
    PricingResult out;
    lkbk(100, 90, 0.05, 0.02, 0.3, 1, 1, kYear, out);
    EXPECT_NEAR(out[5], (10.0 - out[0]) * kYear, 1e-9);
}

}  // namespace
