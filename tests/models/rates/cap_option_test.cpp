// Option on a cap or floor: the tree against Geske's compound formula and against the expected
// payoff integrated over the strip's factor, the two OptType rules, the bump conventions of each
// sensitivity, and the refusals.
#include "models/rates/cap_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/models/rates/strip_reference.h"

namespace {

using rates_reference::black;
using rates_reference::normal_expectation;

struct Strip {
    std::vector<double> price, int_rt, vol, exp_years, qty;
    double strip_vol, cf_strike, comp_strike, opt_exp, rate;
    int n() const { return static_cast<int>(price.size()); }
};

const Strip kStrip{{100, 104, 98}, {0.05, 0.052, 0.055}, {0.3, 0.28, 0.25}, {0.6, 0.85, 1.1}, {1, 2, 1.5},
                   0.2, 100, 7, 0.25, 0.05};

double tree(const Strip& s, int steps, int opt_type) {
    return xcap_tree(s.price.data(), s.int_rt.data(), s.vol.data(), s.exp_years.data(), s.qty.data(), s.strip_vol,
                     s.opt_exp, s.comp_strike, s.cf_strike, s.rate, s.rate, steps, s.n(), opt_type);
}

double output(const Strip& s, int steps, int opt_type, int ret) {
    return xcap(s.price.data(), s.int_rt.data(), s.vol.data(), s.exp_years.data(), s.qty.data(), s.strip_vol,
                s.comp_strike, s.cf_strike, s.opt_exp, s.rate, s.rate, steps, s.n(), opt_type, ret);
}

// The weighted caplet or floorlet value at the option's expiry with every forward times f, on the
// exact normal.
double strip_at(const Strip& s, double f, bool cap) {
    double sum = 0, total = 0;
    for (int k = 0; k < s.n(); ++k) {
        const double tau = s.exp_years[k] - s.opt_exp;
        const double g = (s.int_rt[k] * s.exp_years[k] - s.rate * s.opt_exp) / tau;
        sum += s.qty[k] * black(f * s.price[k], s.cf_strike, tau, g, s.vol[k], cap);
        total += s.qty[k];
    }
    return sum / total;
}

// e^(−r·T)·E[payoff], the factor a driftless lognormal of the strip volatility over T.
double by_integration(const Strip& s, int opt_type) {
    const bool cap = opt_type < 3, call = opt_type % 2 != 0;
    const double sd = s.strip_vol * std::sqrt(s.opt_exp);
    const double expected = normal_expectation([&](double z) {
        const double a = strip_at(s, std::exp(sd * z - sd * sd / 2), cap);
        return std::max(call ? a - s.comp_strike : s.comp_strike - a, 0.0);
    });
    return std::exp(-s.rate * s.opt_exp) * expected;
}

// Geske's call on a call: one caplet whose volatility is also the tree's.
double geske_call_on_caplet(const Strip& s) {
    const double F = s.price[0], K = s.cf_strike, T = s.opt_exp, tau = s.exp_years[0] - T, v = s.vol[0];
    const double g = (s.int_rt[0] * s.exp_years[0] - s.rate * T) / tau;
    double lo = 1e-6, hi = 10 * F;  // the forward at which the caplet is worth the compound strike
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (black(mid, K, tau, g, v, true) > s.comp_strike ? hi : lo) = mid;
    }
    const double critical = (lo + hi) / 2;
    const double a1 = (std::log(F / critical) + v * v * T / 2) / (v * std::sqrt(T)), a2 = a1 - v * std::sqrt(T);
    const double b1 = (std::log(F / K) + v * v * (T + tau) / 2) / (v * std::sqrt(T + tau));
    const double b2 = b1 - v * std::sqrt(T + tau), rho = std::sqrt(T / (T + tau));
    return std::exp(-s.rate * T) * (std::exp(-g * tau) * (F * rates_reference::bivariate_normal(a1, b1, rho) - K * rates_reference::bivariate_normal(a2, b2, rho)) -
                                     s.comp_strike * rates_reference::normal_cdf(a2));
}

TEST(CapOption, OneCapletConvergesToGeske) {
    Strip one{{100}, {0.05}, {0.3}, {0.75}, {2}, 0.3, 100, 6, 0.25, 0.04};
    const double want = geske_call_on_caplet(one);
    EXPECT_NEAR(by_integration(one, 1), want, 1e-5) << "the two references agree";
    // The error oscillates with the step count: compare the worst of twenty neighbouring counts.
    const auto worst_error = [&](int from) {
        double worst = 0;
        for (int steps = from; steps < from + 20; ++steps) worst = std::max(worst, std::abs(tree(one, steps, 1) - want));
        return worst;
    };
    const double coarse = worst_error(41), fine = worst_error(1981);
    EXPECT_LT(fine, 2e-4 * want);
    EXPECT_LT(fine, coarse / 10) << "the error shrinks as the steps grow";
}

// Every OptType on a three-element strip, and with a tree volatility unlike the element ones.
TEST(CapOption, TreeAgreesWithIntegration) {
    Strip other_vol = kStrip;
    other_vol.strip_vol = 0.45;
    for (const Strip& s : {kStrip, other_vol}) {
        for (int type = 1; type <= 4; ++type) {
            const double want = by_integration(s, type);
            EXPECT_NEAR(tree(s, 1000, type), want, 1e-3 * std::max(want, 1.0)) << "type " << type << " vol " << s.strip_vol;
        }
    }
}

// A cap for OptType < 3, a floor from 3 up; a call for odd OptType (−1 included), a put for even.
TEST(CapOption, TwoOptTypeRules) {
    const struct { int type, same_as; } cases[] = {{-1, 1}, {0, 2}, {5, 3}, {6, 4}, {-2, 2}};
    for (const auto& c : cases) EXPECT_EQ(tree(kStrip, 200, c.type), tree(kStrip, 200, c.same_as)) << c.type;
    // Parity on the tree: a call less a put is the discounted expected strip less the strike.
    const double sd = kStrip.strip_vol * std::sqrt(kStrip.opt_exp);
    for (const bool cap : {true, false}) {
        const double expected = normal_expectation([&](double z) { return strip_at(kStrip, std::exp(sd * z - sd * sd / 2), cap); });
        const double want = std::exp(-kStrip.rate * kStrip.opt_exp) * (expected - kStrip.comp_strike);
        EXPECT_NEAR(tree(kStrip, 1000, cap ? 1 : 3) - tree(kStrip, 1000, cap ? 2 : 4), want, 1e-4) << cap;
    }
}

TEST(CapOption, ExpiredOptionIsItsPayoff) {
    Strip s = kStrip;
    s.opt_exp = 0;
    const double strip = cap_strip_value(1, s.price.data(), s.int_rt.data(), s.vol.data(), s.exp_years.data(), s.qty.data(),
                                         0, s.cf_strike, s.rate, s.n(), true);
    EXPECT_DOUBLE_EQ(output(s, 100, 1, 0), strip - s.comp_strike);
    EXPECT_NEAR(strip, strip_at(s, 1, true), 1e-5);
    EXPECT_EQ(output(s, 100, 1, 5), 0.0) << "no theta at expiry";
}

// The sensitivities by their stated bumps, each checked against an independent revaluation of
// the tree, and against the slope of the integrated value.
TEST(CapOption, BumpConventions) {
    const int steps = 400, type = 1;
    const double v0 = tree(kStrip, steps, type);
    const auto with = [&](auto change) {
        Strip s = kStrip;
        change(s);
        return tree(s, steps, type);
    };
    const double mean_step = (100 + 104 + 98) * 0.001 / 3;
    const auto shift = [&](double by) { return with([&](Strip& s) { for (double& p : s.price) p += by; }); };
    EXPECT_NEAR(output(kStrip, steps, type, 1), (shift(mean_step) - v0) / mean_step, 1e-9);
    EXPECT_NEAR(output(kStrip, steps, type, 2), (shift(mean_step) + shift(-mean_step) - 2 * v0) / (mean_step * mean_step), 1e-5);
    EXPECT_NEAR(output(kStrip, steps, type, 3),
                (with([](Strip& s) { s.strip_vol *= 1.001; }) - v0) / (kStrip.strip_vol * 0.001), 1e-7);
    // Rho moves the option's rate in both of its places, the element rates not at all.
    Strip moved = kStrip;
    moved.rate *= 1.001;
    EXPECT_NEAR(output(kStrip, steps, type, 4), (tree(moved, steps, type) - v0) / (kStrip.rate * 0.001), 1e-7);
    // Theta: 0.001 year off the option's expiry and off every element's.
    const auto earlier = [&](Strip s, double h) {
        s.opt_exp -= h;
        for (double& e : s.exp_years) e -= h;
        return s;
    };
    EXPECT_NEAR(output(kStrip, steps, type, 5), (tree(earlier(kStrip, 0.001), steps, type) - v0) / 0.001, 1e-7);
    Strip soon = earlier(kStrip, 0.2495);  // 0.0005 year left: the short step of 1e-6
    EXPECT_NEAR(output(soon, steps, type, 5), (tree(earlier(soon, 1e-6), steps, type) - tree(soon, steps, type)) / 1e-6, 1e-4);
    // Delta to element 2 alone.
    EXPECT_NEAR(output(kStrip, steps, type, 12),
                (with([](Strip& s) { s.price[1] *= 1.001; }) - v0) / (104 * 0.001), 1e-7);

    // Against the slopes of the integrated value.
    const double h = 0.01;
    const auto integrated = [&](auto change) {
        Strip s = kStrip;
        change(s);
        return by_integration(s, type);
    };
    const double delta = (integrated([&](Strip& s) { for (double& p : s.price) p += h; }) -
                          integrated([&](Strip& s) { for (double& p : s.price) p -= h; })) / (2 * h);
    EXPECT_NEAR(output(kStrip, 1000, type, 1), delta, 0.01 * std::abs(delta));
    const double vega = (integrated([&](Strip& s) { s.strip_vol += h; }) - integrated([&](Strip& s) { s.strip_vol -= h; })) / (2 * h);
    EXPECT_NEAR(output(kStrip, 1000, type, 3), vega, 0.01 * std::abs(vega));
}

// On a value linear in the targets each bump gives the slope it moves along, and every target is
// back to its exact bits afterwards.
TEST(CapOption, SharedBumpsPutTheirTargetsBack) {
    std::vector<double> price{0.1, 0.7, 1e-3}, expiries{0.3, 0.7, 0.9};
    double opt_exp = 0.2;
    const std::vector<double> prices_before = price, expiries_before = expiries;
    const auto value = [&] { return 3 * price[0] + 5 * price[1] + 7 * price[2] + 11 * opt_exp + 13 * expiries[1]; };
    const struct { int ret; double slope; } cases[] = {
        {1, 15}, {2, 0}, {5, -24}, {11, 3}, {12, 5}, {13, 7}, {14, 0}, {6, 0}};
    for (const auto& c : cases) {
        const double got = strip_price_time_output(c.ret, value(), {price.data(), expiries.data(), 3, &opt_exp}, value);
        EXPECT_NEAR(got, c.slope, 1e-4) << c.ret;
        EXPECT_EQ(price, prices_before) << c.ret;
        EXPECT_EQ(expiries, expiries_before) << c.ret;
        EXPECT_EQ(opt_exp, 0.2) << c.ret;
    }
}

TEST(CapOption, CodesWithoutAnOutputAndGuards) {
    for (int ret : {-1, 6, 7, 8, 9, 10, 14, 100}) EXPECT_EQ(output(kStrip, 100, 1, ret), 0.0) << ret;
    EXPECT_NE(output(kStrip, 100, 1, 13), 0.0) << "the last element";
    Strip no_rate = kStrip;
    no_rate.rate = 0;
    EXPECT_EQ(output(no_rate, 100, 1, 4), 0.0) << "rho keeps its guard at a zero rate";
}

TEST(CapOption, Refusals) {
    EXPECT_TRUE(std::isnan(output(kStrip, 0, 1, 0))) << "no steps";
    EXPECT_TRUE(std::isnan(output(kStrip, 2001, 1, 0))) << "too many steps";
    EXPECT_FALSE(std::isnan(output(kStrip, 2000, 1, 0)));
    for (double v : {0.0, -0.2}) {
        Strip s = kStrip;
        s.vol[2] = v;
        EXPECT_TRUE(std::isnan(output(s, 100, 1, 0))) << v;
        EXPECT_TRUE(std::isnan(output(s, 100, 1, 7))) << "refused whatever the output " << v;
    }
    for (double v : {0.0, -0.2}) {
        Strip s = kStrip;
        s.strip_vol = v;
        EXPECT_TRUE(std::isnan(output(s, 100, 1, 3))) << "a tree volatility of " << v;
    }
    // Inputs whose arithmetic gives no number must not show as a worthless option.
    const struct {
        const char* note;
        void (*change)(Strip&);
    } no_number[] = {
        {"an element expiring with the option", [](Strip& s) { s.exp_years[1] = s.opt_exp; }},
        {"an element expiring before the option", [](Strip& s) { s.exp_years[0] = 0.1; }},
        {"quantities adding up to 0", [](Strip& s) { s.qty = {1, -2, 1}; }},
        {"a negative price", [](Strip& s) { s.price[2] = -98; }},
    };
    for (const auto& c : no_number) {
        Strip s = kStrip;
        c.change(s);
        for (int type : {1, 2, 3, 4}) EXPECT_TRUE(std::isnan(output(s, 100, type, 0))) << c.note << ", type " << type;
    }
    Strip past = kStrip;
    past.opt_exp = -0.1;
    EXPECT_TRUE(std::isnan(output(past, 100, 1, 0)));
}

}  // namespace
