// Compound option on an average price option: the lattice against an independent integration
// over the lognormal price level, convergence in the steps, the inner option less the discounted
// premium deep in the money, the choice of inner model and of call or put, the sensitivities,
// theta's step next to the compound expiry, and the refusals.
#include "models/asian/compound_average.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "models/asian/average_price.h"
#include "models/asian/geometric_conditioning.h"
#include "models/day_count.h"

namespace {

constexpr double kDay = 1.0 / kDaysPerYear;

// One contract given in days, with the compound option's own terms.
struct Terms {
    double price = 100, rate = 0.05, vol1 = 0.3, vol2 = 0.25, set_price = 0;
    int tot_days = 30, set_days = 0;
    double next_days = 60, exp_days = 89;
    double cmp_vol = 0.3, asn_strike = 100, comp_strike = 2, cmp_days = 30, cmp_rate = 0.03;
    int steps = 200, opt = 1;

    std::vector<double> prices = {};  // every contract's price, when more than one
    double to_next = 0, expiry = 0;

    AverageContracts contracts() {
        to_next = next_days * kDay;
        expiry = exp_days * kDay;
        if (prices.empty()) prices = {price};
        prices[0] = price;
        return {prices.data(), &rate,    &vol1,    &vol2,   &set_price,
                &tot_days,     &set_days, &to_next, &expiry, static_cast<int>(prices.size())};
    }
    double at(int ret) {
        const AverageContracts c = contracts();
        return compound_average(c, cmp_vol, comp_strike, asn_strike, cmp_days * kDay, cmp_rate,
                                steps, opt, ret);
    }
    double value() { return at(kCompoundAverageValue); }
    double inner(double factor) {
        const AverageContracts c = contracts();
        return compound_average_inner(factor, c, cmp_days * kDay, asn_strike, cmp_rate,
                                      opt < 3 ? 1 : 0);
    }
};

// The compound call integrated over the lognormal factor (mean 1) by the trapezoid rule on
// 4001 points over +-8 deviations, discounted to today.
double integrated(Terms s) {
    const double tc = s.cmp_days * kDay, sd = s.cmp_vol * std::sqrt(tc);
    const int points = 4000;
    const double lo = -8, width = 16.0 / points;
    double sum = 0;
    for (int i = 0; i <= points; ++i) {
        const double z = lo + i * width;
        const double weight = (i == 0 || i == points ? 0.5 : 1.0) * width *
                              std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
        sum += weight * std::max(s.inner(std::exp(sd * z - sd * sd / 2)) - s.comp_strike, 0.0);
    }
    return std::exp(-s.cmp_rate * tc) * sum;
}

TEST(CompoundAverage, LatticeConvergesToTheIntegral) {
    for (int opt : {1, 3}) {
        Terms s;
        s.opt = opt;
        s.asn_strike = opt == 1 ? 100 : 102;
        const double want = integrated(s);
        double last_error = 1e9;
        for (int steps : {50, 200, 1000}) {
            s.steps = steps;
            const double error = std::fabs(s.value() - want);
            EXPECT_LT(error, last_error) << opt << " " << steps;
            last_error = error;
        }
        EXPECT_LT(last_error, 1e-3 * want) << opt;
    }
}

// Deep in the money the premium is paid for sure: the compound call is the inner option's value
// today less the premium discounted from the compound expiry. With the compound volatility the
// volatility before averaging, conditioning at the compound expiry reproduces today's value.
TEST(CompoundAverage, DeepInTheMoneyIsTheInnerOptionLessTheDiscountedPremium) {
    for (int opt : {2, 5}) {
        Terms s;
        s.opt = opt;
        s.asn_strike = opt < 3 ? 60 : 140;
        s.comp_strike = 5;
        s.steps = 500;
        const bool call = opt < 3;
        const double today = geometric_conditioning_value(
            s.price, s.asn_strike, 0, s.rate, s.rate, s.vol1, s.vol2, 89, 60, call);
        EXPECT_NEAR(s.value(), today - std::exp(-s.cmp_rate * 30 * kDay) * 5, 1e-6 * today)
            << opt;
    }
    // At the money with no premium the same holds to the lattice's accuracy.
    Terms atm;
    atm.comp_strike = 0;
    atm.steps = 1000;
    const double today = geometric_conditioning_value(100, 100, 0, 0.05, 0.05, 0.3, 0.25, 89, 60, 1);
    EXPECT_NEAR(atm.value(), today, 1e-4 * today);
}

// The inner option: geometric conditioning from a volatility during averaging of 0.01, the fast
// approximation below it, over the time left after the compound expiry (59 days, the next
// fixing 30 days on) at the forward rate between the two expiries.
TEST(CompoundAverage, InnerModelAndType) {
    const double tc = 30 * kDay, T = 59 * kDay, t1 = 30 * kDay;
    const double rf = (0.05 * 89 * kDay - 0.03 * tc) / T;
    for (int opt : {-1, 0, 1, 2, 3, 4}) {
        const int call = opt < 3 ? 1 : 0;
        Terms s;
        s.opt = opt;
        s.vol2 = 0.01;
        const double conditioned =
            geometric_conditioning_value(110, 100, 0, rf, rf, 0.3, 0.01, 59, 30, call);
        EXPECT_NEAR(s.inner(1.1), conditioned, 1e-12 * conditioned) << opt;
        s.vol2 = 0.0099;
        const double approximated = average_price_value(110, 100, rf, 0.3, 0, 30, 0, t1, T, call);
        EXPECT_NEAR(s.inner(1.1), approximated, 1e-12 * approximated) << opt;
    }
}

// Each bumped output against a finer central difference of the value. Delta is a one-sided
// difference over about 0.1, half of which times gamma (0.023) it differs by.
TEST(CompoundAverage, SensitivitiesAgreeWithFinerDifferences) {
    Terms s;
    s.prices = {100, 90};  // the delta's bump is 0.1 % of the mean price, 0.095
    const auto slope = [&](double Terms::*member, double h) {
        Terms up = s, down = s;
        up.*member += h;
        down.*member -= h;
        up.prices = down.prices = s.prices;
        return (up.value() - down.value()) / (2 * h);
    };
    const double delta = slope(&Terms::price, 0.01);
    EXPECT_NEAR(s.at(kCompoundAverageDelta), delta, 0.095 * 0.023 * 0.6);
    EXPECT_NEAR(s.at(kCompoundAverageContractDelta), delta, 0.1 * 0.023 * 0.6);
    EXPECT_NEAR(s.at(kCompoundAverageContractDelta + 1), 0.0, 0.0);
    EXPECT_NEAR(s.at(kCompoundAverageContractDelta + 200), 0.0, 0.0);
    Terms up = s, down = s;
    up.price += 0.5;
    down.price -= 0.5;
    EXPECT_NEAR(s.at(kCompoundAverageGamma), (up.at(1) - down.at(1)) / 1.0, 2e-3);
    EXPECT_NEAR(s.at(kCompoundAverageVega), slope(&Terms::cmp_vol, 1e-4), 0.01);
    EXPECT_NEAR(s.at(kCompoundAverageRate), slope(&Terms::cmp_rate, 1e-4), 0.01);
    Terms no_rate = s;
    no_rate.cmp_rate = 0;
    EXPECT_EQ(no_rate.at(kCompoundAverageRate), 0.0);
}

// Theta: a day's step while more than a day is left to the compound expiry, then a millionth
// of a year, and 0 within that. A day's step from half a day would have passed the expiry.
TEST(CompoundAverage, ThetaStepsStayBeforeTheCompoundExpiry) {
    Terms s;
    const double v0 = s.value();
    Terms later = s;
    later.cmp_days -= 1;
    later.next_days -= 1;
    later.exp_days -= 1;
    EXPECT_NEAR(s.at(kCompoundAverageTheta), (later.value() - v0) * kDaysPerYear, 1e-9);
    double previous = 0;
    for (double days : {1.2, 1.0, 0.5, 0.2}) {
        Terms near = s;
        near.cmp_days = days;
        near.vol2 = 0.005;  // the fast approximation, whose value moves with the next fixing
        const double theta = near.at(kCompoundAverageTheta);
        EXPECT_TRUE(std::isfinite(theta)) << days;
        EXPECT_LT(theta, 0) << days;
        if (previous != 0) {
            EXPECT_NEAR(theta, previous, 0.5 * std::fabs(previous)) << days;
        }
        previous = theta;
    }
    Terms last = s;
    last.cmp_days = 0.9e-6 * kDaysPerYear;
    EXPECT_EQ(last.at(kCompoundAverageTheta), 0.0);
}

TEST(CompoundAverage, Refusals) {
    struct Row {
        const char* note;
        void (*change)(Terms&);
        int ret;
    } rows[] = {
        {"RetType 6", [](Terms&) {}, 6},
        {"RetType 10", [](Terms&) {}, 10},
        {"RetType -1", [](Terms&) {}, -1},
        {"no steps", [](Terms& s) { s.steps = 0; }, 0},
        {"1001 steps", [](Terms& s) { s.steps = 1001; }, 0},
        {"compound expiry today", [](Terms& s) { s.cmp_days = 0; }, 0},
        {"no compound volatility", [](Terms& s) { s.cmp_vol = 0; }, 0},
        {"compound expiry at the average's", [](Terms& s) { s.cmp_days = 89; }, 0},
        {"next fixing after the expiry", [](Terms& s) { s.next_days = 90; }, 0},
        {"window of 3661 days", [](Terms& s) { s.exp_days = 3721; }, 0},
    };
    for (const Row& row : rows) {
        Terms s;
        row.change(s);
        EXPECT_TRUE(std::isnan(s.at(row.ret))) << row.note;
    }
    Terms widest;
    widest.exp_days = 3720;
    widest.steps = 20;
    EXPECT_TRUE(std::isfinite(widest.value()));
}

}  // namespace
