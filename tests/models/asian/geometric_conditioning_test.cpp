// Average price option by geometric conditioning: against a Monte Carlo value of the arithmetic
// average, parity, folding taken fixings into the strike, the certain call, the settled option,
// the bumped sensitivities against finer differences, theta's roll of today's fixing, refusals.
#include "models/asian/geometric_conditioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "models/day_count.h"

namespace {

constexpr double kDay = 1.0 / kDaysPerYear;

struct Case {
    double S, K, set_price, r, q, sigma1, sigma2;
    int avg_end, avg_start, call;
    double at(int ret) const {
        return geometric_conditioning(S, K, set_price, r, q, sigma1, sigma2, avg_end, avg_start,
                                      call, ret);
    }
    double price() const { return at(kGeometricPrice); }
};

double norm(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Monte Carlo value of the option on the arithmetic average of the fixings still to come (no
// fixings taken), with the geometric average of the same fixings as control variate: its value
// is Black-Scholes on a lognormal whose moments are summed here directly over the fixings.
struct MonteCarlo {
    double value, error;
};

MonteCarlo monte_carlo(const Case& c, int paths) {
    const int n = c.avg_end - c.avg_start + 1;
    const double t0 = c.avg_start * kDay;
    std::vector<double> times(n);
    for (int i = 0; i < n; ++i) times[i] = t0 + i * kDay;
    const auto log_mean = [&](double t) {
        const double var = c.sigma1 * c.sigma1 * t0 + c.sigma2 * c.sigma2 * (t - t0);
        return std::log(c.S) + (c.r - c.q) * t - var / 2;
    };
    double mu = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        mu += log_mean(times[i]) / n;
        for (int j = 0; j < n; ++j) {
            s2 += (c.sigma1 * c.sigma1 * t0 + c.sigma2 * c.sigma2 * (std::min(i, j) * kDay)) / n / n;
        }
    }
    const double discount = std::exp(-c.r * times[n - 1]);
    const double s = std::sqrt(s2), d2 = (mu - std::log(c.K)) / s;
    const double geo_call = std::exp(mu + s2 / 2) * norm(d2 + s) - c.K * norm(d2);
    const double geo_put = c.K * norm(-d2) - std::exp(mu + s2 / 2) * norm(-d2 - s);
    const double geo_exact = c.call ? geo_call : geo_put;

    std::mt19937_64 rng(20261213);
    std::normal_distribution<double> z;
    double sum = 0, sum2 = 0;
    for (int p = 0; p < paths; ++p) {
        double log_s = std::log(c.S) + (c.r - c.q - c.sigma1 * c.sigma1 / 2) * t0 +
                       c.sigma1 * std::sqrt(t0) * z(rng);
        double arith = 0, geo = 0;
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                log_s += (c.r - c.q - c.sigma2 * c.sigma2 / 2) * kDay +
                         c.sigma2 * std::sqrt(kDay) * z(rng);
            }
            arith += std::exp(log_s) / n;
            geo += log_s / n;
        }
        const double g = std::exp(geo);
        const double x = (c.call ? std::max(arith - c.K, 0.0) - std::max(g - c.K, 0.0)
                                 : std::max(c.K - arith, 0.0) - std::max(c.K - g, 0.0));
        sum += x;
        sum2 += x * x;
    }
    const double mean = sum / paths, var = sum2 / paths - mean * mean;
    return {discount * (mean + geo_exact), discount * std::sqrt(var / paths)};
}

// The method's error is a small fraction of the option's value; the Monte Carlo adds its own.
TEST(GeometricConditioning, AgreesWithMonteCarloOfTheArithmeticAverage) {
    const Case cases[] = {
        {100, 100, 0, 0.05, 0.02, 0.3, 0.3, 59, 30, 1},   // a month's window two months out
        {100, 105, 0, 0.05, 0.02, 0.25, 0.4, 120, 0, 0},  // averaging from today, two volatilities
        {100, 90, 0, 0.03, 0.03, 0.5, 0.2, 30, 10, 1},    // zero carry, volatile before averaging
    };
    for (const Case& c : cases) {
        const MonteCarlo mc = monte_carlo(c, 20000);
        EXPECT_NEAR(c.price(), mc.value, 4 * mc.error + 0.002 * mc.value)
            << c.K << " " << c.avg_start << ".." << c.avg_end << " mc " << mc.value << " +- "
            << mc.error;
    }
}

// C - P = (F - K')·e^(-r·tn) scaled by the weight still to come, F the expected average.
TEST(GeometricConditioning, PutCallParity) {
    const Case cases[] = {
        {100, 100, 0, 0.05, 0.02, 0.3, 0.3, 59, 30, 1},
        {100, 100, 0, 0.04, 0.04, 0.3, 0.2, 59, 30, 1},  // r = q: F = S
        {100, 110, 0, 0.0, 0.03, 0.3, 0.3, 20, 0, 1},    // averaging from today
        {100, 100, 97, 0.05, 0.01, 0.3, 0.3, 6, -3, 1},  // three fixings taken
    };
    for (Case c : cases) {
        const double call = c.price();
        c.call = 0;
        const double put = c.price();
        const int window = c.avg_end - c.avg_start + 1;
        const int taken = c.avg_start < 0 ? -c.avg_start : 0, n = window - taken;
        const double t0 = taken ? 0.0 : c.avg_start * kDay, tn = t0 + (n - 1) * kDay;
        const double strike = (window * c.K - taken * c.set_price) / n;
        double forward = 0;
        for (int i = 0; i < n; ++i) forward += c.S * std::exp((c.r - c.q) * (t0 + i * kDay)) / n;
        EXPECT_NEAR(call - put, (forward - strike) * std::exp(-c.r * tn) * n / window, 1e-10)
            << c.K << " " << c.r << " " << c.q;
    }
}

// AvgStart -3, AvgEnd 6: ten fixings, three taken, the option is 0.7 of one on the seven to come
// (today's included) at the strike that makes up for the three.
TEST(GeometricConditioning, TakenFixingsFoldIntoTheStrike) {
    for (int call : {0, 1}) {
        const Case started{100, 100, 104, 0.05, 0.02, 0.3, 0.35, 6, -3, call};
        const Case rest{100, (10 * 100.0 - 3 * 104.0) / 7, 0, 0.05, 0.02, 0.3, 0.35, 6, 0, call};
        EXPECT_NEAR(started.price(), 0.7 * rest.price(), 1e-12) << call;
    }
}

// Fixings far above the strike: the adjusted strike is at or below 0 and the call certain. On
// the other side of that point the conditioned value joins it.
TEST(GeometricConditioning, CertainCallOnceTheStrikeIsPassed) {
    const double S = 100, K = 60, r = 0.05, q = 0.02;
    // Ten fixings, four taken: K' = (10·60 − 4·set)/6 is 0 at set = 150.
    for (double set : {150.0, 180.0}) {
        const Case call{S, K, set, r, q, 0.3, 0.3, 5, -4, 1};
        const double strike = (10 * K - 4 * set) / 6;
        double forward = 0;
        for (int i = 0; i < 6; ++i) forward += S * std::exp((r - q) * i * kDay) / 6;
        const double certain = std::exp(-r * 5 * kDay) * (forward - strike) * 0.6;
        EXPECT_NEAR(call.price(), certain, 1e-12) << set;
        EXPECT_NEAR(call.at(kGeometricDelta), std::exp(-r * 5 * kDay) * 0.6 *
                                                  (forward / S), 1e-6) << set;
        Case put = call;
        put.call = 0;
        EXPECT_EQ(put.price(), 0.0) << set;
    }
    const Case just_above{S, K, 149.99, r, q, 0.3, 0.3, 5, -4, 1};
    const Case at{S, K, 150.0, r, q, 0.3, 0.3, 5, -4, 1};
    EXPECT_NEAR(just_above.price(), at.price(), 0.01);
}

TEST(GeometricConditioning, SettledOnceAveragingIsOver) {
    for (int end : {0, -5}) {
        const Case call{100, 95, 103, 0.05, 0.02, 0.3, 0.3, end, end - 9, 1};
        const Case put{100, 110, 103, 0.05, 0.02, 0.3, 0.3, end, end - 9, 0};
        EXPECT_EQ(call.price(), 8.0);  // undiscounted
        EXPECT_EQ(put.price(), 7.0);
        for (int ret = 1; ret <= 9; ++ret) EXPECT_EQ(call.at(ret), 0.0) << ret;
    }
}

// A window of one day is a European option on that day's price, at the volatility before it.
TEST(GeometricConditioning, OneFixingIsBlackScholes) {
    for (int call : {0, 1}) {
        const Case c{100, 95, 0, 0.05, 0.02, 0.3, 0.6, 30, 30, call};
        const double T = 30 * kDay, sd = 0.3 * std::sqrt(T);
        const double F = 100 * std::exp(0.03 * T), d1 = (std::log(F / 95) + sd * sd / 2) / sd;
        const double want = call ? F * norm(d1) - 95 * norm(d1 - sd)
                                 : 95 * norm(sd - d1) - F * norm(-d1);
        // The library's normal distribution is a polynomial good to 7.5e-8.
        EXPECT_NEAR(c.price(), std::exp(-0.05 * T) * want, 2e-5) << call;
    }
}

TEST(GeometricConditioning, NoVarianceLeftPricesTheForwardAverage) {
    const Case c{100, 95, 0, 0.05, 0.02, 0.0, 0.0, 9, 0, 1};
    double forward = 0;
    for (int i = 0; i < 10; ++i) forward += 100 * std::exp(0.03 * i * kDay) / 10;
    EXPECT_NEAR(c.price(), std::exp(-0.05 * 9 * kDay) * (forward - 95), 1e-12);
}

// Each bumped output against a central difference with a finer step. The outputs are one-sided
// differences over 0.1 % of the input, so they differ from the slope by half that step times the
// curvature: about 0.0034 for delta here (gamma 0.067, step 0.1).
TEST(GeometricConditioning, SensitivitiesAgreeWithFinerDifferences) {
    const Case base{100, 102, 99, 0.05, 0.02, 0.3, 0.25, 40, -5, 1};
    const auto moved = [&](double Case::*member, double x) {
        Case c = base;
        c.*member = x;
        return c;
    };
    const auto slope = [&](double Case::*member, int ret, double step) {
        const double x = base.*member;
        return (moved(member, x + step).at(ret) - moved(member, x - step).at(ret)) / (2 * step);
    };
    struct Row {
        const char* note;
        int ret;
        double Case::*member;
        int of;  // the output differenced
        double step, tolerance;
    } rows[] = {
        {"delta", kGeometricDelta, &Case::S, kGeometricPrice, 1e-3, 4e-3},
        {"gamma", kGeometricGamma, &Case::S, kGeometricDelta, 1e-2, 1e-3},
        {"vega 1", kGeometricVega1, &Case::sigma1, kGeometricPrice, 1e-5, 2e-3},
        {"vega 2", kGeometricVega2, &Case::sigma2, kGeometricPrice, 1e-5, 2e-3},
        {"delta/vol 1", kGeometricDeltaVol1, &Case::sigma1, kGeometricDelta, 1e-3, 2e-3},
        {"delta/vol 2", kGeometricDeltaVol2, &Case::sigma2, kGeometricDelta, 1e-3, 2e-3},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(base.at(row.ret), slope(row.member, row.of, row.step), row.tolerance)
            << row.note;
    }
    // Rate and yield move together; the change is per unit of rate.
    const double h = 1e-6;
    Case up = base, down = base;
    up.r *= 1 + h;
    up.q *= 1 + h;
    down.r *= 1 - h;
    down.q *= 1 - h;
    EXPECT_NEAR(base.at(kGeometricRate), (up.price() - down.price()) / (2 * h * base.r), 0.05);
}

TEST(GeometricConditioning, RateSensitivityAtZeroRateIsZero) {
    const Case c{100, 100, 0, 0.0, 0.02, 0.3, 0.3, 30, 0, 1};
    EXPECT_EQ(c.at(kGeometricRate), 0.0);
}

// Theta revalues a day later, today's fixing taken at today's price: what was fixed before
// today does not matter when nothing is fixed yet, and one day further out gives nearly the
// same theta. Rolling at SetPrice instead made the theta at AvgStart 0 with SetPrice 0 -401.
TEST(GeometricConditioning, ThetaRollsTodaysFixingAtTodaysPrice) {
    const Case today{100, 100, 0, 0.05, 0.02, 0.3, 0.3, 29, 0, 1};
    Case fixed_before = today;
    fixed_before.set_price = 100;
    const Case tomorrow{100, 100, 0, 0.05, 0.02, 0.3, 0.3, 30, 1, 1};
    const double theta = today.at(kGeometricTheta);
    EXPECT_EQ(theta, fixed_before.at(kGeometricTheta));
    EXPECT_NEAR(theta, tomorrow.at(kGeometricTheta), 0.1 * std::fabs(tomorrow.at(kGeometricTheta)));
    EXPECT_LT(theta, 0);
    EXPECT_GT(theta, -40);
    // Once averaging has begun, the roll adds today's price to the fixings taken.
    const Case started{100, 100, 90, 0.05, 0.02, 0.3, 0.3, 20, -9, 1};
    const Case later{100, 100, 91, 0.05, 0.02, 0.3, 0.3, 19, -10, 1};  // (9·90 + 100)/10 = 91
    EXPECT_NEAR(started.at(kGeometricTheta), (later.price() - started.price()) * kDaysPerYear,
                1e-9);
}

TEST(GeometricConditioning, OutputsAndRefusals) {
    const Case c{100, 100, 0, 0.05, 0.02, 0.3, 0.3, 30, 0, 1};
    EXPECT_EQ(c.at(9), kGeometricUnknownOutput);
    EXPECT_EQ(c.at(-1), kGeometricUnknownOutput);
    const Case reversed{100, 100, 0, 0.05, 0.02, 0.3, 0.3, 10, 11, 1};
    EXPECT_TRUE(std::isnan(reversed.price()));
    EXPECT_TRUE(std::isnan(reversed.at(9)));
    const Case widest{100, 100, 0, 0.05, 0.02, 0.3, 0.3, kGeometricMaxWindowDays - 1, 0, 1};
    const Case too_wide{100, 100, 0, 0.05, 0.02, 0.3, 0.3, kGeometricMaxWindowDays, 0, 1};
    EXPECT_TRUE(std::isfinite(widest.price()));
    EXPECT_TRUE(std::isnan(too_wide.price()));
    const Case extreme{100, 100, 0, 0.05, 0.02, 0.3, 0.3, INT_MAX, INT_MIN, 1};
    EXPECT_TRUE(std::isnan(extreme.at(kGeometricTheta)));
    const Case no_price{-1, 100, 0, 0.05, 0.02, 0.3, 0.3, 30, 0, 1};
    EXPECT_FALSE(std::isfinite(no_price.price()));
}

}  // namespace
