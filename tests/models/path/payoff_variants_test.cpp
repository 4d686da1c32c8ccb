// Digital, cash-on-delivery, Boston and combination options: a published digital value, the
// digital as the strike slope of a call, parities, the zero-premium and contingent-premium
// identities, the Boston premium at its strike, and the combination codes.
#include "models/path/payoff_variants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/vanilla/european.h"
#include "tests/models/path/reference_math.h"

namespace {

constexpr double kYear = 365.25;
using reference::derivative_at;

// Haug, The Complete Guide to Option Pricing Formulas (2nd ed.), cash-or-nothing options:
// S = 100, K = 80, cash 10, T = 0.75, r = 0.06, b = 0, σ = 0.35: put 2.6710.
TEST(Digital, PublishedValue) {
    EXPECT_NEAR(digital(10, 100, 80, 0.75, 0.06, 0.06, 0.35, 0, 0), 2.6710, 5e-5);
}

// A digital call is minus the strike slope of the European call (exact mathematics, against
// the library's polynomial normal).
TEST(Digital, StrikeSlopeOfACall) {
    const double S = 100, T = 0.6, r = 0.04, q = 0.01, v = 0.28;
    for (double K : {70.0, 95.0, 100.0, 130.0}) {
        const double slope = derivative_at([&](double k) { return reference::bsm(S, k, T, r, q, v, true); }, K);
        EXPECT_NEAR(digital_value(S, K, T, r, q, v, 1), -slope, 1e-6) << K;
        // Call and put together pay the cash for sure.
        EXPECT_NEAR(digital_value(S, K, T, r, q, v, 1) + digital_value(S, K, T, r, q, v, 0), std::exp(-r * T), 1e-15)
            << K;
    }
}

// At expiry nothing is left to pay, in the money or not; with less than a day left theta
// compares with that zero.
TEST(Digital, Expiry) {
    for (int type : {0, 1}) {
        EXPECT_EQ(digital(10, 150, 100, 0.0, 0.05, 0.0, 0.2, type, 0), 0.0);
        EXPECT_EQ(digital(10, 50, 100, -0.1, 0.05, 0.0, 0.2, type, 0), 0.0);
        EXPECT_EQ(digital_value(150, 100, std::nan(""), 0.05, 0.0, 0.2, type), 0.0);
        const double T = 0.5 / kYear;
        const double v0 = digital(10, 101, 100, T, 0.05, 0.0, 0.2, type, 0);
        EXPECT_DOUBLE_EQ(digital(10, 101, 100, T, 0.05, 0.0, 0.2, type, 5), -v0 * kYear) << type;
    }
    // Only RetType 0..5 is defined.
    EXPECT_EQ(digital(10, 100, 100, 1, 0.05, 0.0, 0.2, 1, 6), 0.0);
}

// Each output against the derivative of the value in the input it names, at the midpoint of its
// one-sided step; rho scales rate and yield together; everything times the cash.
TEST(Digital, Sensitivities) {
    const double cash = 25, S = 100, K = 105, T = 0.4, r = 0.05, q = 0.02, v = 0.3, mid = 1.00005;
    for (int type : {0, 1}) {
        auto value = [&](double s, double t, double rr, double qq, double vv) {
            return cash * digital_value(s, K, t, rr, qq, vv, type);
        };
        auto got = [&](int ret) { return digital(cash, S, K, T, r, q, v, type, ret); };
        EXPECT_EQ(got(0), value(S, T, r, q, v));
        EXPECT_NEAR(got(1), derivative_at([&](double s) { return value(s, T, r, q, v); }, S * mid), 1e-7) << type;
        EXPECT_NEAR(got(2), reference::second_derivative_at([&](double s) { return value(s, T, r, q, v); }, S), 1e-5)
            << type;
        EXPECT_NEAR(got(3), derivative_at([&](double vv) { return value(S, T, r, q, vv); }, v * mid), 1e-6) << type;
        EXPECT_NEAR(got(4), derivative_at([&](double k) { return value(S, T, r * k, q * k, v); }, mid) / r, 1e-5)
            << type;
        EXPECT_NEAR(got(5), -derivative_at([&](double t) { return value(S, t, r, q, v); }, T - 0.5 / kYear), 1e-4)
            << type;
    }
    EXPECT_EQ(digital(cash, S, K, T, 0.0, q, v, 1, 4), 0.0);
}

// With no premium the cash-on-delivery option is the European option.
TEST(CashOnDelivery, ZeroPremiumIsEuropean) {
    for (int type : {0, 1}) {
        for (double K : {90.0, 100.0, 115.0}) {
            EXPECT_NEAR(cod_value(100, K, 0.05, 0.02, 0.25, 200, 0, type),
                        euro_greeks(100, K, 200 / kYear, 0.05, 0.02, 0.25, type, kEuroValue), 1e-12)
                << type << " " << K;
        }
    }
}

// At the contingent premium the option is worth nothing today.
TEST(CashOnDelivery, ContingentPremiumZeroesTheValue) {
    struct Row {
        double S, K, r, q, v, days;
    };
    const Row rows[] = {{100, 100, 0.05, 0.02, 0.2, 365.25}, {90, 110, 0.01, 0.04, 0.45, 60},
                        {120, 100, 0.0, 0.0, 0.3, 500}};
    for (const Row& w : rows) {
        for (int type : {0, 1, 7}) {
            const double p = codprem(w.S, w.K, w.r, w.q, w.v, w.days, type);
            EXPECT_GT(p, 0.0);
            EXPECT_NEAR(cod_value(w.S, w.K, w.r, w.q, w.v, w.days, p, type), 0.0, 1e-10) << w.S << " " << type;
        }
    }
}

TEST(CashOnDelivery, SixOutputs) {
    const double S = 100, K = 100, r = 0.05, q = 0.02, v = 0.25, days = 150, premium = 6, mid = 1.000005;
    for (int type : {0, 1}) {
        auto value = [&](double s, double rr, double qq, double vv, double d) {
            return cod_value(s, K, rr, qq, vv, d, premium, type);
        };
        PricingResult out;
        cod(premium, S, K, r, q, v, days, type, out);
        EXPECT_EQ(out[0], value(S, r, q, v, days));
        EXPECT_NEAR(out[1], derivative_at([&](double s) { return value(s, r, q, v, days); }, S * mid), 1e-7) << type;
        EXPECT_NEAR(out[2], reference::second_derivative_at([&](double s) { return value(s, r, q, v, days); }, S), 1e-5)
            << type;
        EXPECT_NEAR(out[3], derivative_at([&](double vv) { return value(S, r, q, vv, days); }, v * mid), 1e-5) << type;
        EXPECT_NEAR(out[4], derivative_at([&](double k) { return value(S, r * k, q * k, v, days); }, mid) / r, 1e-5)
            << type;
        EXPECT_NEAR(out[5], -kYear * derivative_at([&](double d) { return value(S, r, q, v, d); }, days - 0.5), 1e-4)
            << type;
    }
    PricingResult out;
    cod(premium, S, K, 0.0, q, v, days, 1, out);
    EXPECT_EQ(out[4], 0.0);
}

// The Boston premium is the undiscounted European value (carry r − q) at the strike that puts
// strike plus premium (call) or strike minus premium (put) on the breakeven.
TEST(Boston, PremiumAtTheBreakevenStrike) {
    struct Row {
        const char* note;
        double breakeven, S, days, r, q, v;
        int type;
    };
    const Row rows[] = {
        {"call", 112, 100, 365.25, 0.05, 0.02, 0.25, 1},
        {"call, breakeven near the forward", 103.5, 100, 365.25, 0.05, 0.02, 0.25, 1},
        {"put", 88, 100, 180, 0.03, 0.0, 0.35, 0},
        {"put, negative carry", 95, 100, 90, 0.01, 0.06, 0.2, 0},
    };
    for (const Row& w : rows) {
        const double T = w.days / kYear;
        const double p = bost(w.breakeven, w.S, T, w.r, w.q, w.v, w.type);
        ASSERT_GT(p, 0.0) << w.note;
        const double strike = w.type ? w.breakeven - p : w.breakeven + p;
        const double undiscounted = std::exp(w.r * T) * reference::bsm(w.S, strike, T, w.r, w.q, w.v, w.type != 0);
        EXPECT_NEAR(p, undiscounted, 2e-4) << w.note;
    }
}

TEST(Boston, NoStrikeMeetsTheBreakeven) {
    // A call's strike plus premium never falls below the forward, nor below 0.01·S.
    EXPECT_EQ(bost(0.5, 100, 1, 0.05, 0.02, 0.25, 1), kBostNoStrike);
    EXPECT_EQ(bost(90, 100, 1, 0.05, 0.02, 0.25, 1), kBostNoStrike);
    // A put's strike less premium stays below 10·S.
    EXPECT_EQ(bost(2000, 100, 1, 0.05, 0.02, 0.25, 0), kBostNoStrike);
    // A breakeven inside the bracket is met.
    EXPECT_GT(bost(900, 100, 1, 0.05, 0.02, 0.25, 1), -1.0);
}

// OptType bits: 4 makes A a call, 1 makes B a call, 2 adds B instead of subtracting it.
TEST(Combination, Codes) {
    struct Row {
        int code;
        bool a_call, b_call;
        double sign;
    };
    const Row rows[] = {{0, false, false, -1}, {1, false, true, -1}, {2, false, false, 1}, {3, false, true, 1},
                        {4, true, false, -1},  {5, true, true, -1},  {6, true, false, 1},  {7, true, true, 1}};
    const double S = 100, KA = 95, KB = 110, T = 0.5, r = 0.05, q = 0.01, va = 0.3, vb = 0.22;
    for (const Row& w : rows) {
        for (int ret = 0; ret <= 8; ++ret) {
            const double want = euro_greeks(S, KA, T, r, q, va, w.a_call, ret) +
                                w.sign * euro_greeks(S, KB, T, r, q, vb, w.b_call, ret);
            EXPECT_EQ(combopt(S, KA, KB, T, r, q, va, vb, w.code, ret), want) << w.code << " " << ret;
        }
    }
    // 6 with one strike and one volatility is a straddle, 5 a call spread.
    const double call = reference::bsm(S, 100, T, r, q, va, true), put = reference::bsm(S, 100, T, r, q, va, false);
    EXPECT_NEAR(combopt(S, 100, 100, T, r, q, va, va, 6, 0), call + put, 2e-5);
    EXPECT_NEAR(combopt(S, 90, 110, T, r, q, va, va, 5, 0),
                reference::bsm(S, 90, T, r, q, va, true) - reference::bsm(S, 110, T, r, q, va, true), 2e-5);
}

}  // namespace
