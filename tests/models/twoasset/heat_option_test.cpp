// Heat option: Black's formula on the ratio against the European formula, parity, the expiry
// and volatility-floor branches, and every analytic output against differences of the value
// (or of the deltas, for their decay), puts included.
#include "models/twoasset/heat_option.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/vanilla/european.h"
#include "tests/models/twoasset/differences.h"

namespace {

struct Market {
    const char* note;
    double A, B, K, r, sA, sB, rho, T;
};

const Market kMarkets[] = {
    {"power over gas, in the money", 60, 12, 4.5, 0.05, 0.45, 0.3, 0.4, 0.5},
    {"ratio below strike, negative correlation", 45, 10, 5.0, 0.03, 0.3, 0.25, -0.3, 1.5},
    {"short expiry near the money", 100, 20, 5.1, 0.06, 0.5, 0.4, 0.7, 0.05},
};

double heat_at(const Market& m, int opt, int ret) {
    return heat(m.A, m.B, m.K, m.r, m.sA, m.sB, m.rho, m.T, opt, ret);
}

TEST(Heat, BlackOnTheRatio) {
    for (const Market& m : kMarkets) {
        const double v = std::sqrt(m.sA * m.sA + m.sB * m.sB - 2 * m.rho * m.sA * m.sB);
        const double D = std::exp(-m.r * m.T);
        for (int opt : {0, 1}) {
            // An option on a forward A/B: the European formula with the yield equal to the rate.
            EXPECT_NEAR(heat_at(m, opt, 0), euro_greeks(m.A / m.B, m.K, m.T, m.r, m.r, v, opt, 0), 1e-12) << m.note;
        }
        EXPECT_NEAR(heat_at(m, 1, 0) - heat_at(m, 0, 0), (m.A / m.B - m.K) * D, 1e-12) << m.note;
        // Any nonzero OptType is the call.
        EXPECT_EQ(heat_at(m, 2, 0), heat_at(m, 1, 0));
        EXPECT_EQ(heat_at(m, -1, 0), heat_at(m, 1, 0));
    }
}

// What the algorithm must give at the branch points: intrinsic value at and after expiry, the
// floor on VolA, the marker outside 0..12.
TEST(Heat, ExpiryFloorAndMarker) {
    struct Row {
        const char* note;
        double A, B, K, T;
        int opt;
        double want;
    };
    const Row rows[] = {
        {"expired call in the money", 60, 12, 4.5, 0.0, 1, 0.5},
        {"expired call out of the money", 60, 12, 5.5, 0.0, 1, 0.0},
        {"expired put in the money", 60, 12, 5.5, -0.1, 0, 0.5},
        {"expired put out of the money", 60, 12, 4.5, 0.0, 0, 0.0},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(heat(row.A, row.B, row.K, 0.05, 0.3, 0.2, 0.4, row.T, row.opt, 0), row.want, 1e-15) << row.note;
        for (int ret = 1; ret <= 13; ++ret) {
            EXPECT_EQ(heat(row.A, row.B, row.K, 0.05, 0.3, 0.2, 0.4, row.T, row.opt, ret), 0.0) << row.note << " " << ret;
        }
    }
    for (int ret = 0; ret <= 12; ++ret) {
        const double floored = heat(60, 12, 4.5, 0.05, 1e-5, 0.2, 0.4, 0.5, 1, ret);
        EXPECT_EQ(heat(60, 12, 4.5, 0.05, 0.0, 0.2, 0.4, 0.5, 1, ret), floored) << ret;
        EXPECT_EQ(heat(60, 12, 4.5, 0.05, -0.3, 0.2, 0.4, 0.5, 1, ret), floored) << ret;
    }
    // Which VolA priced: Black on the ratio with the ratio's volatility from it. A positive VolA
    // below the floor is used as it is.
    const auto black_with = [](double sA, int opt) {
        const double v = std::sqrt(0.2 * 0.2 + sA * sA - 2 * 0.4 * sA * 0.2);
        return euro_greeks(60.0 / 12, 4.5, 0.5, 0.05, 0.05, v, opt, kEuroValue);
    };
    for (int opt : {0, 1}) {
        EXPECT_NEAR(heat(60, 12, 4.5, 0.05, 0.0, 0.2, 0.4, 0.5, opt, 0), black_with(1e-5, opt), 1e-13);
        EXPECT_NEAR(heat(60, 12, 4.5, 0.05, 1e-6, 0.2, 0.4, 0.5, opt, 0), black_with(1e-6, opt), 1e-13);
        EXPECT_GT(std::fabs(black_with(1e-6, opt) - black_with(1e-5, opt)), 1e-8);
    }
    for (int ret : {13, -1, 99}) EXPECT_EQ(heat(60, 12, 4.5, 0.05, 0.3, 0.2, 0.4, 0.5, 1, ret), kHeatUnknownOutput);
}

// Every output is a derivative of the value (or of a delta): first-order ones to about 1e-5
// relative, the gammas to a few parts in a thousand (the value uses the polynomial normal, the
// analytic outputs the exact density, and their slopes differ by some 1e-6).
TEST(Heat, OutputsAreDerivatives) {
    for (const Market& m : kMarkets) {
        for (int opt : {0, 1}) {
            const auto along = [&](double Market::*p, int ret) {
                return along_member(m, p, [&, ret](const Market& moved) { return heat_at(moved, opt, ret); });
            };
            const auto cross = [&](double a, double b) {
                Market moved = m;
                moved.A = a;
                moved.B = b;
                return heat_at(moved, opt, 0);
            };
            const double hA = 1e-3 * m.A, hB = 1e-3 * m.B;
            struct Check {
                int ret;
                double want, rel;
            };
            const Check checks[] = {
                {1, central_slope(along(&Market::A, 0), m.A, 1e-5 * m.A), 1e-5},
                {2, central_slope(along(&Market::B, 0), m.B, 1e-5 * m.B), 1e-5},
                {3, central_curvature(along(&Market::A, 0), m.A, hA), 3e-3},
                {4, central_curvature(along(&Market::B, 0), m.B, hB), 3e-3},
                {5, central_slope(along(&Market::sA, 0), m.sA, 1e-6), 1e-5},
                {6, central_slope(along(&Market::sB, 0), m.sB, 1e-6), 1e-5},
                {7, central_slope(along(&Market::rho, 0), m.rho, 1e-6), 1e-5},
                {8, central_slope(along(&Market::r, 0), m.r, 1e-6), 1e-5},
                {9, -central_slope(along(&Market::T, 0), m.T, 1e-7), 1e-5},
                {10, -central_slope(along(&Market::T, 1), m.T, 1e-7), 1e-5},
                {11, -central_slope(along(&Market::T, 2), m.T, 1e-7), 1e-5},
                {12, (cross(m.A + hA, m.B + hB) - cross(m.A + hA, m.B - hB) - cross(m.A - hA, m.B + hB) +
                      cross(m.A - hA, m.B - hB)) / (4 * hA * hB),
                 3e-3},
            };
            for (const Check& c : checks) {
                const double got = heat_at(m, opt, c.ret);
                EXPECT_TRUE(close(got, c.want, 1e-6, c.rel))
                    << m.note << (opt ? ", call" : ", put") << ", RetType " << c.ret << ": " << got << " vs " << c.want;
            }
        }
    }
}

}  // namespace
