// Quanto options: every output of the four kinds against differences of the value in the input
// it measures, the unprovided cells, the zero-correlation and zero-foreign-rate cases against
// the European formula, and expiry.
#include "models/twoasset/quanto_option.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/vanilla/european.h"
#include "tests/models/twoasset/differences.h"

namespace {

struct Market {
    double X, S, K, rd, rf, q, sigma, sx, rho, T;
};

double quanto_at(const Market& m, int opt, int qtype, int ret) {
    return quanto(m.X, m.S, m.K, m.rd, m.rf, m.q, m.sigma, m.sx, m.rho, m.T, opt, qtype, ret);
}

struct Row {
    const char* note;
    int qtype;
    Market m;
};

// Strikes in each kind's own units: foreign (1, 3), domestic (2), exchange rate (4).
const Row kRows[] = {
    {"converted foreign option", 1, {1.25, 80, 78, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, 0.75}},
    {"converted foreign option, negative correlation", 1, {0.9, 50, 55, 0.02, 0.04, 0.0, 0.35, 0.15, -0.5, 1.5}},
    {"option on S*X", 2, {1.25, 80, 98, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, 0.75}},
    {"option on S*X, negative correlation", 2, {0.9, 50, 48, 0.02, 0.04, 0.02, 0.35, 0.15, -0.5, 0.3}},
    {"option on S*X struck at K*X", 3, {1.25, 80, 82, 0.05, 0.03, 0.04, 0.25, 0.1, 0.3, 0.75}},
    {"option on S*X struck at K*X, no correlation", 3, {0.9, 50, 48, 0.02, 0.04, 0.03, 0.35, 0.15, 0.0, 1.2}},
    {"option on S*X struck at K*X, no domestic rate", 3, {1.1, 60, 62, 0.0, 0.02, 0.03, 0.3, 0.12, 0.4, 0.5}},
    {"option on the rate scaled by S", 4, {1.25, 80, 1.2, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, 0.75}},
    {"option on the rate scaled by S, negative correlation", 4, {0.9, 50, 0.95, 0.02, 0.04, 0.02, 0.35, 0.15, -0.5, 1.5}},
};

// The outputs the table leaves unprovided for the option on S*X struck at K*X.
bool unprovided(int qtype, int ret) {
    return qtype == kQuantoProductForeignStrike && (ret == 2 || ret == 5 || ret == 7 || ret == 10);
}

// RetType 1..11 measure, in order, S, X, S twice, X twice, S and X, sigma, sigma_x, minus time,
// rd, rf and rho: first-order outputs to about 2e-5 relative (the value's slope carries the
// polynomial normal's error), second-order ones to a few parts in a thousand.
TEST(Quanto, OutputsAreDerivatives) {
    for (const Row& row : kRows) {
        const Market& m = row.m;
        for (int opt : {0, 1}) {
            const auto along = [&](double Market::*p) {
                return along_member(m, p, [&](const Market& moved) { return quanto_at(moved, opt, row.qtype, 0); });
            };
            const auto cross = [&](double s, double x) {
                Market moved = m;
                moved.S = s;
                moved.X = x;
                return quanto_at(moved, opt, row.qtype, 0);
            };
            const double hS = 1e-3 * m.S, hX = 1e-3 * m.X;
            struct Check {
                int ret;
                double want, rel;
            };
            const Check checks[] = {
                {1, central_slope(along(&Market::S), m.S, 1e-5 * m.S), 2e-5},
                {2, central_slope(along(&Market::X), m.X, 1e-5 * m.X), 2e-5},
                {3, central_curvature(along(&Market::S), m.S, hS), 3e-3},
                {4, central_curvature(along(&Market::X), m.X, hX), 3e-3},
                {5, (cross(m.S + hS, m.X + hX) - cross(m.S + hS, m.X - hX) - cross(m.S - hS, m.X + hX) +
                     cross(m.S - hS, m.X - hX)) / (4 * hS * hX),
                 3e-3},
                {6, central_slope(along(&Market::sigma), m.sigma, 1e-6), 2e-5},
                {7, central_slope(along(&Market::sx), m.sx, 1e-6), 2e-5},
                {8, -central_slope(along(&Market::T), m.T, 1e-7), 2e-5},
                {9, central_slope(along(&Market::rd), m.rd, 1e-6), 2e-5},
                {10, central_slope(along(&Market::rf), m.rf, 1e-7), 2e-5},
                {11, central_slope(along(&Market::rho), m.rho, 1e-6), 2e-5},
            };
            for (const Check& c : checks) {
                const double got = quanto_at(m, opt, row.qtype, c.ret);
                if (unprovided(row.qtype, c.ret)) {
                    EXPECT_EQ(got, 0.0) << row.note << ", RetType " << c.ret;
                    continue;
                }
                EXPECT_TRUE(close(got, c.want, 1e-5, c.rel))
                    << row.note << (opt ? ", call" : ", put") << ", RetType " << c.ret << ": " << got << " vs " << c.want;
            }
        }
    }
}

// Special cases against the European formula: with no correlation the adjusted rate qa is 0;
// with no foreign rate it divides by 1e-15, so a correlated option struck at K*X has a yield so
// large that the call is worthless and the put the discounted strike.
TEST(Quanto, ZeroCorrelationAndZeroForeignRate) {
    const double X = 1.25, S = 80, K = 82, rd = 0.05, q = 0.02, sigma = 0.25, sx = 0.1, T = 0.75;
    for (int opt : {0, 1}) {
        const double at_x = X * euro_greeks(S, K, T, rd, 0.0, sigma, opt, kEuroValue);
        EXPECT_NEAR(quanto(X, S, K, rd, 0.03, q, sigma, sx, 0.0, T, opt, 3, 0), at_x, 1e-10);
        EXPECT_NEAR(quanto(X, S, 1.2, rd, 0.03, q, sigma, sx, 0.0, T, opt, 4, 0),
                    S * euro_greeks(X, 1.2, T, 0.0, q, sx, opt, kEuroValue), 1e-10);
        // The converted foreign option discounts at the foreign rate, zero included.
        EXPECT_EQ(quanto(X, S, K, rd, 0.0, q, sigma, sx, 0.3, T, opt, 1, 0),
                  X * euro_greeks(S, K, T, 0.0, q, sigma, opt, kEuroValue));
    }
    EXPECT_EQ(quanto(X, S, K, rd, 0.0, q, sigma, sx, 0.3, T, 1, 3, 0), 0.0);
    EXPECT_NEAR(quanto(X, S, K, rd, 0.0, q, sigma, sx, 0.3, T, 0, 3, 0), K * X * std::exp(-rd * T), 1e-10);
    // Zero foreign rate and zero correlation: qa is 0 again, and every output finite.
    for (int ret = 0; ret <= 11; ++ret) {
        EXPECT_TRUE(std::isfinite(quanto(X, S, K, rd, 0.0, q, sigma, sx, 0.0, T, 1, 4, ret))) << ret;
    }
}

// The guard on the foreign rate: at or below 1e-15 it is raised by 1e-15, above it is used as
// it is. Factors small enough that qa = rd q rho sigma sigma_x / rf' stays an ordinary rate
// (rd q rho sigma sigma_x = 3.75e-15) show which rate divided, in Qtype 4's rate argument and in
// the rf'^2 of its RetType 10.
TEST(Quanto, ForeignRateGuard) {
    const double X = 1.25, S = 80, K = 1.2, rd = 0.05, q = 1e-11, sigma = 0.25, sx = 0.1, rho = 0.3, T = 0.75;
    struct Guarded {
        const char* note;
        double rf, rf_used;
    };
    const Guarded rows[] = {
        {"no foreign rate", 0.0, 1e-15},
        {"at the guard", 1e-15, 2e-15},
        {"just above the guard", 2e-15, 2e-15},
        {"above the guard", 1.5e-15, 1.5e-15},
    };
    for (const Guarded& row : rows) {
        const double qa = 3.75e-15 / row.rf_used;
        for (int opt : {0, 1}) {
            EXPECT_NEAR(quanto(X, S, K, rd, row.rf, q, sigma, sx, rho, T, opt, 4, 0),
                        S * euro_greeks(X, K, T, qa, q, sx, opt, kEuroValue), 1e-9) << row.note;
            const double want = S * euro_greeks(X, K, T, qa, q, sx, opt, kEuroRho) * (-3.75e-15 / (row.rf_used * row.rf_used));
            EXPECT_TRUE(close(quanto(X, S, K, rd, row.rf, q, sigma, sx, rho, T, opt, 4, 10), want, 0.0, 1e-9)) << row.note;
        }
    }
}

// At expiry every kind follows the European formula at expiry through its factors: the
// intrinsic value where EG(0) appears, 0.0 elsewhere.
TEST(Quanto, ExpiryAndUnknownCodes) {
    const Market m{1.25, 80, 78, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, 0.0};
    struct Cell {
        int qtype, ret;
        double want;
    };
    const Cell cells[] = {
        {1, 0, 1.25 * 2}, {1, 2, 2},           // X (S - K)^+, and its slope in X
        {2, 0, 22},       {3, 0, 1.25 * 2},    // (S X - K)^+, (S X - K X)^+
        {4, 0, 0},        {4, 1, 0},           // the rate 1.25 is far below the strike 78
    };
    for (const Cell& c : cells) EXPECT_NEAR(quanto_at(m, 1, c.qtype, c.ret), c.want, 1e-12) << c.qtype << "/" << c.ret;
    for (int qtype = 1; qtype <= 4; ++qtype) {
        for (int ret = 1; ret <= 11; ++ret) {
            if ((qtype == 1 && ret == 2) || (qtype == 4 && ret == 1)) continue;
            EXPECT_EQ(quanto_at(m, 1, qtype, ret), 0.0) << qtype << "/" << ret;
        }
    }
    Market live = m;
    live.T = 0.5;
    for (int qtype : {0, 5, -1}) EXPECT_EQ(quanto_at(live, 1, qtype, 0), 0.0);
    for (int ret : {12, -1}) EXPECT_EQ(quanto_at(live, 1, 2, ret), 0.0);
}

}  // namespace
