// Spread options on average prices: the forwards of the matched lognormals against sums over the
// fixings (the known ones included), the fixings made folded into the strike, ASNSPRD2 against
// ASNSPRD where they meet, sensitivities that stay clean at low volatility, the settled option,
// the one-day roll, the correlation ends and the refusals.
#include "models/twoasset/average_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "models/day_count.h"
#include "models/twoasset/spread_option.h"

namespace {

constexpr double kDay = 1.0 / kDaysPerYear;
constexpr double kStep = 1.0 / 32768;  // 2^-15

struct Two {
    double A, B, K, r, q1, q2, sAf, sBf, sA, sB, rho, SA, SB;
    int n, mA, mB, opt;
    double at(int ret) const {
        return asnsprd2(A, B, K, r, q1, q2, sAf, sBf, sA, sB, rho, SA, SB, n, mA, mB, opt, ret);
    }
    double one(int ret) const {  // ASNSPRD on the same inputs (one period, no carry)
        return asnsprd(A, B, K, r, sA, sB, rho, SA, SB, n, mA, opt, ret);
    }
};

// Expected full average of one asset: known fixings at their average, the rest at their forwards.
double expected_average(double S, double carry, double set, int n, int m) {
    double sum = 0;
    int count = 0;
    for (int day = m; day <= n; ++day, ++count) {
        sum += day < 0 ? set : S * std::exp(carry * day * kDay);
    }
    return sum / count;
}

// At a volatility of 1 % deep in the money the spread option is its discounted forward spread:
// the strike adjustments, B's rescaling and the forwards of the matched lognormals all show.
// Valuing the first moments with the carry again on top (its forward squared over the price)
// was 0.5 off here with 3 % of carry. The quadrature itself is good to a few parts in 10^7.
TEST(AverageSpread, DeepInTheMoneyIsTheDiscountedForwardSpread) {
    const struct {
        const char* note;
        int mA, mB;
    } starts[] = {{"neither started", 5, 12}, {"A started", -4, 3},
                  {"B started", 2, -6},       {"both started", -3, -7}};
    for (const auto& s : starts) {
        for (double q1 : {0.05, 0.02}) {
            const Two t{100, 80, 2, 0.05, q1, 0.07, 0.01, 0.01, 0.01, 0.01, 0.3,
                        103, 77, 60, s.mA, s.mB, 1};
            const double forward = expected_average(t.A, t.r - t.q1, t.SA, t.n, t.mA) -
                                   expected_average(t.B, t.r - t.q2, t.SB, t.n, t.mB) - t.K;
            EXPECT_NEAR(t.at(kSpreadValue), std::exp(-t.r * t.n * kDay) * forward, 1e-5)
                << s.note << " q1 " << q1;
            Two put = t;
            put.opt = 0;
            EXPECT_NEAR(put.at(kSpreadValue), 0.0, 1e-5) << s.note;
        }
    }
}

// AvgBegDays -3 with ExpDays 10: fourteen fixings, three known; the option is 11/14 of one on
// the eleven to come (from today) at strike (K - 3·(SA - SB)/14)·14/11.
TEST(AverageSpread, KnownFixingsFoldIntoTheStrike) {
    const double K = 3, SA = 104, SB = 96;
    for (int opt : {0, 1}) {
        const double started = asnsprd(100, 95, K, 0.05, 0.3, 0.25, 0.5, SA, SB, 10, -3, opt, 0);
        const double rest = asnsprd(100, 95, (K - 3 * (SA - SB) / 14) * 14 / 11, 0.05, 0.3, 0.25,
                                    0.5, 0, 0, 10, 0, opt, 0);
        EXPECT_NEAR(started, rest * 11 / 14, 1e-12) << opt;
    }
}

// With no carry, one volatility and the same period, ASNSPRD2 is ASNSPRD output for output.
TEST(AverageSpread, SecondFormMeetsTheFirst) {
    for (int m : {20, 0, -5}) {
        const Two t{100, 95, 3, 0.05, 0.05, 0.05, 0.3, 0.25, 0.3, 0.25, 0.5, 99, 96, 40, m, m, 1};
        for (int ret : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12}) {
            EXPECT_NEAR(t.at(ret), t.one(ret), 1e-9 * (1 + std::fabs(t.one(ret))))
                << "m " << m << " RetType " << ret;
        }
    }
}

// ln(M2/M1^2) of one average summed fixing by fixing (long double), for a reference valuation
// free of the closed form's differences of exponentials.
double summed_log_ratio(double sigma, int n, int m) {
    long double m1 = 0, m2 = 0;
    const int first = std::max(m, 0), count = n - first + 1;
    const long double t0 = first * kDay;
    for (int i = 0; i < count; ++i) {
        m1 += 1.0L / count;
        for (int j = 0; j < count; ++j) {
            m2 += std::exp(static_cast<long double>(sigma) * sigma * (t0 + std::min(i, j) * kDay)) /
                  count / count;
        }
    }
    return static_cast<double>(std::log(m2 / (m1 * m1)));
}

double reference_value(double sA, double sB, double A, int n, int m) {
    const double T = n * kDay;
    return sprdopt(A, 95, 3, 0.05, std::sqrt(summed_log_ratio(sA, n, m) / T),
                   std::sqrt(summed_log_ratio(sB, n, m) / T), 0.5, T, 1, kSpreadValue);
}

// At low volatility the closed-form moments subtract nearly equal exponentials: vegas were off by
// +28 % at 6 % and -4,100 % at 3 %, and the second differences in price noisy at the per-cent
// level. Against differences of the summed reference, with steps large enough for its digits.
TEST(AverageSpread, LowVolatilitySensitivitiesAreClean) {
    const int n = 60, m = 10;
    for (double vol : {0.03, 0.06, 0.3}) {
        const double h = 1e-4 * vol;
        const double vega_a =
            (reference_value(vol + h, 0.25, 100, n, m) - reference_value(vol - h, 0.25, 100, n, m)) /
            (2 * h);
        const double vega_b =
            (reference_value(0.25, vol + h, 100, n, m) - reference_value(0.25, vol - h, 100, n, m)) /
            (2 * h);
        EXPECT_NEAR(asnsprd(100, 95, 3, 0.05, vol, 0.25, 0.5, 0, 0, n, m, 1, kSpreadVegaA), vega_a,
                    1e-4 * std::fabs(vega_a) + 1e-6)
            << vol;
        EXPECT_NEAR(asnsprd(100, 95, 3, 0.05, 0.25, vol, 0.5, 0, 0, n, m, 1, kSpreadVegaB), vega_b,
                    1e-4 * std::fabs(vega_b) + 1e-6)
            << vol;
        const Two t{100, 95, 3, 0.05, 0.05, 0.05, vol, 0.25, vol, 0.25, 0.5, 0, 0, n, m, m, 1};
        EXPECT_NEAR(t.at(kSpreadVegaA), vega_a, 1e-4 * std::fabs(vega_a) + 1e-6) << vol;
        // Gamma: the matched volatility does not move with the price, so the value's curvature
        // in A is the spread option's gamma at the matched inputs.
        const double T = n * kDay;
        const double gamma = sprdopt(100, 95, 3, 0.05, std::sqrt(summed_log_ratio(vol, n, m) / T),
                                     std::sqrt(summed_log_ratio(0.25, n, m) / T), 0.5, T, 1,
                                     kSpreadGammaA);
        EXPECT_NEAR(asnsprd(100, 95, 3, 0.05, vol, 0.25, 0.5, 0, 0, n, m, 1, kSpreadGammaA), gamma,
                    1e-3 * gamma)
            << vol;
    }
}

// Each difference against a finer central difference of the value.
TEST(AverageSpread, SensitivitiesAgreeWithFinerDifferences) {
    const Two t{100, 95, 3, 0.05, 0.03, 0.01, 0.35, 0.3, 0.3, 0.25, 0.4, 101, 96, 50, -4, 7, 1};
    const auto value = [](const Two& x) { return x.at(kSpreadValue); };
    const auto slope = [&](auto move, double h) {
        Two up = t, down = t;
        move(up, h);
        move(down, -h);
        return (value(up) - value(down)) / (2 * h);
    };
    struct Row {
        const char* note;
        int ret;
        double want;
        double tolerance;
    } rows[] = {
        {"delta A", kSpreadDeltaA, slope([](Two& x, double h) { x.A += h; }, 1e-3), 1e-6},
        {"delta B", kSpreadDeltaB, slope([](Two& x, double h) { x.B += h; }, 1e-3), 1e-6},
        {"vega A, both volatilities", kSpreadVegaA,
         slope([](Two& x, double h) { x.sAf += h; x.sA += h; }, 1e-4), 1e-5},
        {"vega B, both volatilities", kSpreadVegaB,
         slope([](Two& x, double h) { x.sBf += h; x.sB += h; }, 1e-4), 1e-5},
        {"correlation", kSpreadCorrelation, slope([](Two& x, double h) { x.rho += h; }, 1e-4),
         1e-5},
        {"rates and carries", kSpreadRate,
         slope([](Two& x, double h) { x.r += h; x.q1 += h; x.q2 += h; }, 1e-4), 1e-5},
        {"rate alone", kAverageSpreadRateAlone, slope([](Two& x, double h) { x.r += h; }, 1e-4),
         1e-5},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(t.at(row.ret), row.want, row.tolerance * (1 + std::fabs(row.want))) << row.note;
    }
    Two both = t;
    both.A += 0.01;
    both.B += 0.01;
    Two a_up = t, b_up = t;
    a_up.A += 0.01;
    b_up.B += 0.01;
    EXPECT_NEAR(t.at(kSpreadCrossGamma),
                (value(both) - value(a_up) - value(b_up) + value(t)) / 1e-4, 1e-3);
}

// Theta is a central difference of one day. An average starting today is, a day later, one
// fixing made at today's price: the averages passed in do not matter then.
TEST(AverageSpread, ThetaRollsAStartToday) {
    const Two t{100, 95, 3, 0.05, 0.05, 0.05, 0.3, 0.25, 0.3, 0.25, 0.5, 99, 96, 40, 0, 0, 1};
    Two other = t;
    other.SA = 60;
    other.SB = 150;
    for (int ret : {kSpreadTheta, kSpreadCharmA, kSpreadCharmB}) {
        EXPECT_EQ(t.at(ret), other.at(ret)) << ret;
        EXPECT_EQ(t.one(ret), other.one(ret)) << ret;
    }
    Two later = t, earlier = t;
    later.n = 39;
    later.mA = later.mB = -1;
    later.SA = 100;
    later.SB = 95;
    earlier.n = 41;
    earlier.mA = earlier.mB = 1;
    EXPECT_NEAR(t.at(kSpreadTheta),
                (later.at(kSpreadValue) - earlier.at(kSpreadValue)) / (2 * kDay), 1e-9);
    EXPECT_LT(t.at(kSpreadTheta), 0);
}

// At rho = 1 the correlation slope looks back, at -1 forward.
TEST(AverageSpread, CorrelationAtItsEnds) {
    const auto v = [](double rho) {
        return asnsprd_value(100, 95, 3, 0.05, 0.3, 0.25, rho, 0, 0, 30, 5, 1);
    };
    const auto slope = [](double rho) {
        return asnsprd(100, 95, 3, 0.05, 0.3, 0.25, rho, 0, 0, 30, 5, 1, kSpreadCorrelation);
    };
    EXPECT_EQ(slope(1.0), (v(1.0) - v(1.0 - kStep)) / kStep);
    EXPECT_EQ(slope(-1.0), (v(-1.0 + kStep) - v(-1.0)) / kStep);
    EXPECT_EQ(slope(0.2), (v(0.2 + kStep) - v(0.2 - kStep)) / (2 * kStep));
}

// ExpDays 0: the known averages decide, whatever the prices; before that nothing is owed.
TEST(AverageSpread, SettledAtExpiry) {
    const struct {
        int n, opt, ret;
        double want;
    } rows[] = {
        {0, 1, 0, 5},  {0, 0, 0, 0},   {0, 1, 1, 1},  {0, 1, 2, -1}, {0, 1, 3, 0},
        {0, 0, 1, 0},  {-1, 1, 0, 0},  {-1, 1, 1, 0}, {-1, 1, 9, 0},
    };
    for (const auto& row : rows) {
        // SA - SB = 8 against a strike of 3.
        EXPECT_EQ(asnsprd(500, 1, 3, 0.05, 0.3, 0.25, 0.5, 100, 92, row.n, -5, row.opt, row.ret),
                  row.want)
            << row.n << " " << row.opt << " " << row.ret;
        EXPECT_EQ(asnsprd2(500, 1, 3, 0.05, 0, 0, 0.3, 0.3, 0.3, 0.25, 0.5, 100, 92, row.n, -5, -2,
                           row.opt, row.ret),
                  row.want);
    }
    // A put in the money at expiry: delta A -1, delta B 1.
    EXPECT_EQ(asnsprd(100, 95, 20, 0.05, 0.3, 0.25, 0.5, 100, 92, 0, -5, 0, 0), 12.0);
    EXPECT_EQ(asnsprd(100, 95, 20, 0.05, 0.3, 0.25, 0.5, 100, 92, 0, -5, 0, 1), -1.0);
    EXPECT_EQ(asnsprd(100, 95, 20, 0.05, 0.3, 0.25, 0.5, 100, 92, 0, -5, 0, 2), 1.0);
}

TEST(AverageSpread, OutputsAndRefusals) {
    const double kUnknown = kSpreadUnknownOutput;
    EXPECT_EQ(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, 5, 1, 13), kUnknown);
    EXPECT_EQ(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, 5, 1, -1), kUnknown);
    EXPECT_EQ(asnsprd2(100, 95, 3, 0.05, 0, 0, 0.3, 0.3, 0.3, 0.25, 0.5, 0, 0, 30, 5, 5, 1, 14),
              kUnknown);
    // A start after expiry: no fixings to average. The last day itself is one fixing.
    EXPECT_TRUE(std::isnan(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, 31, 1, 0)));
    EXPECT_TRUE(std::isnan(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, 31, 1, 9)));
    EXPECT_TRUE(std::isfinite(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, 30, 1, 0)));
    EXPECT_TRUE(std::isnan(
        asnsprd2(100, 95, 3, 0.05, 0, 0, 0.3, 0.3, 0.3, 0.25, 0.5, 0, 0, 30, 5, 40, 1, 0)));
    EXPECT_TRUE(std::isnan(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, INT_MAX, 5, 1, 9)));
    EXPECT_TRUE(std::isnan(asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 0, 0, 30, INT_MIN, 1, 9)));
}

}  // namespace
