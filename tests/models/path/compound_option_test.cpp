// Compound options: the closed form against the expected payoff integrated over the price at the
// first expiry, the compound put-call relation, the first-period volatility, the markers, and
// the bumped sensitivities with their two theta steps.
#include "models/path/compound_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "models/vanilla/european.h"
#include "tests/models/path/reference_math.h"

namespace {

constexpr double kYear = 365.25;
using reference::derivative_at;

// e^(−r·T1)·E[max(±(U(S1) − K1), 0)], S1 lognormal with the first-period volatility and U the
// under option over the remaining time at the forward volatility, on the exact normal.
double compound_by_integration(double S, double K1, double K2, double T1, double T2, double r, double q,
                               double vf, double v, int type) {
    const double v1 = std::sqrt((v * v * T2 - vf * vf * (T2 - T1)) / T1);
    const bool under_call = type <= 2, over_call = type == 1 || type == 3;
    auto payoff = [&](double z) {
        const double s1 = S * std::exp((r - q - v1 * v1 / 2) * T1 + v1 * std::sqrt(T1) * z);
        const double u = reference::bsm(s1, K2, T2 - T1, r, q, vf, under_call);
        const double pay = over_call ? u - K1 : K1 - u;
        return (pay > 0 ? pay : 0.0) * std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
    };
    return std::exp(-r * T1) * reference::simpson(payoff, -9, 9, 40000);
}

struct IntegrationRow {
    const char* note;
    double S, K1, K2, days1, days2, r, q, vf, v;
};

// The closed form is exact, up to the four-point bivariate normal (about 3e-6, on terms of
// order 100) and the 0.0001 of the critical-price search, with the yield equal to the rate or
// not: the critical price is where the under option, valued with both, is worth K1.
TEST(Compound, AgreesWithIntegration) {
    const IntegrationRow rows[] = {
        {"at the money, flat volatility", 100, 5, 100, 91.3125, 182.625, 0.05, 0.05, 0.2, 0.2},
        {"rising volatility", 100, 3, 105, 60, 365.25, 0.03, 0.03, 0.32, 0.3},
        {"falling volatility", 95, 8, 90, 120, 300, 0.08, 0.08, 0.15, 0.25},
        {"yield below the rate", 100, 10, 104, 91.3125, 182.625, 0.08, 0.03, 0.35, 0.35},
        {"yield above the rate, rising volatility", 100, 4, 98, 60, 365.25, 0.02, 0.07, 0.32, 0.3},
        {"no rate, a yield, falling volatility", 95, 6, 90, 120, 300, 0.0, 0.04, 0.15, 0.25},
    };
    for (const IntegrationRow& w : rows) {
        for (int type = 1; type <= 4; ++type) {
            const double want = compound_by_integration(w.S, w.K1, w.K2, w.days1 / kYear, w.days2 / kYear, w.r, w.q,
                                                        w.vf, w.v, type);
            EXPECT_NEAR(cmpdv_value(w.S, w.K1, w.K2, w.days1, w.days2, w.r, w.q, w.vf, w.v, type), want, 5e-4)
                << w.note << " type " << type;
        }
    }
}

// Haug's put on a call (S 500, K1 50, K2 520, a quarter and half a year, r 8 %, carry 5 %, 35 %):
// published 21.1965; the exact closed form is 21.19635 (by high-precision integration), and the
// four-point bivariate normal leaves about 2e-3 on its terms near 500. Its time decay half a day
// before the first expiry, by the same integration over both times shortened 0.001 day, is
// -155.8 a year: an option on an option losing time value, not gaining it.
TEST(Compound, HaugPutOnCallWithCarry) {
    EXPECT_NEAR(cmpdv_value(500, 50, 520, 91.3125, 182.625, 0.08, 0.03, 0.35, 0.35, 2), 21.19635, 2.5e-3);
    EXPECT_NEAR(cmpdv(500, 50, 520, 0.5, 182.625, 0.08, 0.03, 0.35, 0.35, 2, 5), -155.82, 3.0);
}

// Call less put on the same under option is the under option less the discounted strike,
// whatever the critical price (Geske's parity), with or without a yield.
TEST(Compound, PutCallRelation) {
    const double S = 100, K1 = 4, K2 = 102, d1 = 80, d2 = 250, vf = 0.3, v = 0.26;
    for (double q : {0.05, 0.01}) {
        const double r = 0.05, T1 = d1 / kYear, T2 = d2 / kYear;
        const double on_call = cmpdv_value(S, K1, K2, d1, d2, r, q, vf, v, 1) - cmpdv_value(S, K1, K2, d1, d2, r, q, vf, v, 2);
        const double on_put = cmpdv_value(S, K1, K2, d1, d2, r, q, vf, v, 3) - cmpdv_value(S, K1, K2, d1, d2, r, q, vf, v, 4);
        EXPECT_NEAR(on_call, euro_greeks(S, K2, T2, r, q, v, 1, kEuroValue) - K1 * std::exp(-r * T1), 1e-5) << q;
        EXPECT_NEAR(on_put, euro_greeks(S, K2, T2, r, q, v, 0, kEuroValue) - K1 * std::exp(-r * T1), 1e-5) << q;
    }
}

TEST(Compound, FirstPeriodVolatilityAndMarkers) {
    // σf = σ: the first period has the same volatility.
    EXPECT_NEAR(cmpdv_value(100, 5, 100, 90, 200, 0.05, 0.02, 0.27, 0.27, kCompoundFirstPeriodVol), 0.27, 1e-15);
    // σ1² = (0.3²·2 − 0.2²·1)/1 = 0.14.
    EXPECT_NEAR(cmpdv_value(100, 5, 100, 365.25, 730.5, 0.05, 0.02, 0.2, 0.3, kCompoundFirstPeriodVol),
                std::sqrt(0.14), 1e-15);
    // σ1 scales with both volatilities: its "vega" is σ1/σ.
    EXPECT_NEAR(cmpdv(100, 5, 100, 365.25, 730.5, 0.05, 0.02, 0.2, 0.3, kCompoundFirstPeriodVol, 3),
                std::sqrt(0.14) / 0.3, 1e-9);
    // A forward volatility too high for the total: negative first-period variance.
    EXPECT_EQ(cmpdv_value(100, 5, 100, 90, 200, 0.05, 0.02, 0.5, 0.2, 1), kCompoundNegativeVariance);
    EXPECT_EQ(cmpdv_value(100, 5, 100, 90, 200, 0.05, 0.02, 0.5, 0.2, kCompoundFirstPeriodVol), kCompoundNegativeVariance);
    for (int type : {0, 6, -2}) EXPECT_EQ(cmpdv_value(100, 5, 100, 90, 200, 0.05, 0.02, 0.2, 0.2, type), kCompoundUnknownType);
    for (int ret : {6, 8, -1}) EXPECT_EQ(cmpdv(100, 5, 100, 90, 200, 0.05, 0.02, 0.2, 0.2, 1, ret), 0.0);
}

// Each output against the derivative of the value in what it bumps, at the midpoint of its step:
// vega scales both volatilities and divides by Vol's step; theta shortens both times. Rate and
// yield are equal here, where the value is stationary in the critical price; what is left of the
// search's 0.0001 tolerance still moves the value by a few 1e-8 from one bump to the next, so
// vega and rho are held to 0.01.
TEST(Compound, Sensitivities) {
    const double S = 100, K1 = 6, K2 = 100, d1 = 90, d2 = 270, r = 0.05, q = 0.05, vf = 0.3, v = 0.25, mid = 1.0005;
    for (int type = 1; type <= 4; ++type) {
        auto value = [&](double s, double t1, double t2, double rr, double qq, double k) {
            return cmpdv_value(s, K1, K2, t1, t2, rr, qq, vf * k, v * k, type);
        };
        auto got = [&](int ret) { return cmpdv(S, K1, K2, d1, d2, r, q, vf, v, type, ret); };
        EXPECT_EQ(got(0), value(S, d1, d2, r, q, 1));
        EXPECT_NEAR(got(1), derivative_at([&](double s) { return value(s, d1, d2, r, q, 1); }, S * mid), 1e-5) << type;
        EXPECT_NEAR(got(2), reference::second_derivative_at([&](double s) { return value(s, d1, d2, r, q, 1); }, S), 1e-5)
            << type;
        EXPECT_NEAR(got(3), derivative_at([&](double k) { return value(S, d1, d2, r, q, k); }, mid) / v, 0.01) << type;
        EXPECT_NEAR(got(4), derivative_at([&](double k) { return value(S, d1, d2, r * k, q * k, 1); }, mid) / r, 0.01)
            << type;
        // Shortening both times by h days, per year: central difference at h = 0.0005.
        const double h = 0.0005, e = 1e-4;
        const double theta = (value(S, d1 - h - e, d2 - h - e, r, q, 1) - value(S, d1 - h + e, d2 - h + e, r, q, 1)) /
                             (2 * e) * kYear;
        EXPECT_NEAR(got(5), theta, 1e-4) << type;
    }
    EXPECT_EQ(cmpdv(S, K1, K2, d1, d2, 0.0, q, vf, v, 1, 4), 0.0);
}

// A first expiry closer than the usual 0.001-day step is stepped by 1e-6 day, which stays on
// the right side of it.
TEST(Compound, ThetaStepNearTheFirstExpiry) {
    const double theta = cmpdv(100, 5, 100, 0.0005, 100, 0.05, 0.02, 0.25, 0.25, 1, 5);
    EXPECT_TRUE(std::isfinite(theta));
    const double v0 = cmpdv_value(100, 5, 100, 0.0005, 100, 0.05, 0.02, 0.25, 0.25, 1);
    const double earlier = cmpdv_value(100, 5, 100, 0.0005 - 1e-6, 100 - 1e-6, 0.05, 0.02, 0.25, 0.25, 1);
    EXPECT_EQ(theta, (earlier - v0) / 1e-6 * kYear);
}

// Both sides of the step's switch: a first expiry of exactly 0.001 day still takes the short
// step (the long one would revalue at no time at all, where σ1 is 0/0), one a little further
// away the long step. Rate equal to yield, where the closed form is an exact price and its
// time decay changes little over these ten-thousandths of a day.
TEST(Compound, ThetaStepSwitch) {
    auto theta = [](double time_over) { return cmpdv(100, 5, 100, time_over, 100, 0.05, 0.05, 0.25, 0.25, 1, 5); };
    const double nearest = theta(0.0005);
    for (double time_over : {0.001, 0.0011}) {
        const double t = theta(time_over);
        ASSERT_TRUE(std::isfinite(t)) << time_over;
        EXPECT_NEAR(t, nearest, 1e-3 * std::fabs(nearest)) << time_over;
    }
}

}  // namespace
