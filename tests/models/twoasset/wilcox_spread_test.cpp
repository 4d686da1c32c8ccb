// Wilcox spread option: the normal model against Bachelier's formula with the exact normal,
// parity, the at-the-money case, and the analytic outputs against differences of the value (or
// of the delta, for its decay), puts included.
#include "models/twoasset/wilcox_spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/models/twoasset/differences.h"

namespace {

struct Market {
    const char* note;
    double F, K, r, sigma, T;
};

const Market kMarkets[] = {
    {"spread above strike", 2.5, 1.0, 0.05, 3.0, 0.5},
    {"negative spread, negative strike", -4.0, -2.0, 0.03, 2.0, 1.25},
    {"short expiry, far out", 10.0, 14.0, 0.06, 5.0, 0.08},
};

double wsprd_at(const Market& m, int opt, int ret) { return wsprd(m.F, m.K, m.r, m.sigma, m.T, opt, ret); }

// True mathematics: Bachelier's formula, to the accuracy of the polynomial normal.
TEST(Wilcox, BachelierValue) {
    for (const Market& m : kMarkets) {
        const double sd = m.sigma * std::sqrt(m.T);
        const double d = (m.F - m.K) / sd;
        const double exact_n = 0.5 * std::erfc(-d / std::sqrt(2.0));
        const double density = std::exp(-d * d / 2) / std::sqrt(2 * std::numbers::pi);
        const double D = std::exp(-m.r * m.T);
        const double call = D * ((m.F - m.K) * exact_n + sd * density);
        EXPECT_NEAR(wsprd_at(m, 1, 0), call, 1e-6 * (std::fabs(m.F - m.K) + sd)) << m.note;
        // Parity, and every OptType but 1 prices the put.
        const double put = wsprd_at(m, 0, 0);
        EXPECT_NEAR(wsprd_at(m, 1, 0) - put, (m.F - m.K) * D, 1e-12) << m.note;
        for (int opt : {2, -1, 5}) EXPECT_EQ(wsprd_at(m, opt, 0), put) << m.note;
    }
}

// The algorithm's own digits at the money: d = 0, the call is sqrt(T) sigma D over the square
// root of the model's constant, and the put equals it.
TEST(Wilcox, AtTheMoneyAndUnusedOutputs) {
    const double T = 0.75, sigma = 4.0, r = 0.05;
    const double want = std::sqrt(T) * sigma * std::exp(-r * T) / std::sqrt(6.283184741184107);
    EXPECT_NEAR(wsprd(3.0, 3.0, r, sigma, T, 1, 0), want, 1e-15);
    EXPECT_NEAR(wsprd(3.0, 3.0, r, sigma, T, 0, 0), want, 1e-15);
    for (int opt : {0, 1}) {
        for (int ret : {6, 7, 9, -1}) EXPECT_EQ(wsprd(3.5, 3.0, r, sigma, T, opt, ret), 0.0) << ret;
    }
}

// The analytic outputs against differences of the value: the value's slope carries the
// polynomial normal's error (some 1e-7) times (F - K) and the slope of d, hence the 1e-5.
TEST(Wilcox, OutputsAreDerivatives) {
    for (const Market& m : kMarkets) {
        for (int opt : {0, 1}) {
            const auto along = [&](double Market::*p, int ret) {
                return along_member(m, p, [&, ret](const Market& moved) { return wsprd_at(moved, opt, ret); });
            };
            struct Check {
                int ret;
                double want, rel;
            };
            const Check checks[] = {
                {1, central_slope(along(&Market::F, 0), m.F, 1e-5), 1e-5},
                {2, central_curvature(along(&Market::F, 0), m.F, 1e-2 * m.sigma), 3e-3},
                {3, central_slope(along(&Market::sigma, 0), m.sigma, 1e-6), 1e-5},
                {4, central_slope(along(&Market::r, 0), m.r, 1e-6), 1e-5},
                {5, -central_slope(along(&Market::T, 0), m.T, 1e-7), 1e-5},
                {8, -central_slope(along(&Market::T, 1), m.T, 1e-7), 1e-5},
            };
            for (const Check& c : checks) {
                const double got = wsprd_at(m, opt, c.ret);
                EXPECT_TRUE(close(got, c.want, 1e-5, c.rel))
                    << m.note << (opt ? ", call" : ", put") << ", RetType " << c.ret << ": " << got << " vs " << c.want;
            }
        }
    }
}

}  // namespace
