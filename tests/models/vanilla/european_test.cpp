// European family: the library's own digits for euro_greeks, and identities that tie the
// variants together (parity, the all-outputs routines against the selector, bumps).
#include "models/vanilla/european.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/normal.h"

namespace {

// euro_greeks(100, 100, 1, 0.05, 0.02, 0.2, call/put, selector 0..8), to the digits shown.
struct GreeksRow {
    const char* note;
    int call;
    double want[9];
};

const GreeksRow kGreeks[] = {
    {"ATM call", 1,
     {9.22699399, 0.58685110, 0.01895058, 37.9011575, -9.22699399, -5.08931934, 49.4581156,
      -0.09475289, -0.03563942}},
    {"ATM put", 0,
     {6.33006911, -0.39334758, 0.01895058, 37.9011575, -6.33006911, -2.29356956, -45.6648269,
      -0.09475289, -0.05524340}},
};

double digits_tolerance(double v) { return std::max(std::fabs(v) * 2e-8, 6e-9); }

TEST(European, GreeksTable) {
    for (const GreeksRow& row : kGreeks) {
        for (int s = 0; s < 9; ++s) {
            const double got = euro_greeks(100, 100, 1, 0.05, 0.02, 0.2, row.call, s);
            EXPECT_NEAR(got, row.want[s], digits_tolerance(row.want[s])) << row.note << " selector " << s;
        }
    }
}

TEST(European, MarkerAndDegenerateInputs) {
    for (int call : {0, 1}) {
        EXPECT_EQ(euro_greeks(100, 100, 1, 0.05, 0.02, 0.2, call, 9), 99.0);
        EXPECT_EQ(euro_greeks(100, 100, 1, 0.05, 0.02, 0.2, call, -1), 99.0);
        // Expired: intrinsic value, every sensitivity zero, even the unknown selector.
        for (int s = 1; s < 10; ++s) EXPECT_EQ(euro_greeks(110, 100, 0, 0.05, 0.02, 0.2, call, s), 0.0);
    }
    EXPECT_EQ(euro_greeks(110, 100, 0, 0.05, 0.02, 0.2, 1, 0), 10.0);
    EXPECT_EQ(euro_greeks(110, 100, -1, 0.05, 0.02, 0.2, 0, 0), 0.0);
    EXPECT_EQ(euro_greeks(90, 100, 0, 0.05, 0.02, 0.2, 0, 0), 10.0);
    // No volatility is priced with the floor, not refused.
    EXPECT_EQ(euro_greeks(100, 100, 1, 0.05, 0.02, 0.0, 1, 0),
              euro_greeks(100, 100, 1, 0.05, 0.02, 0.00001, 1, 0));
    EXPECT_EQ(euro_greeks(100, 100, 1, 0.05, 0.02, -0.3, 0, 3),
              euro_greeks(100, 100, 1, 0.05, 0.02, 0.00001, 0, 3));
}

// Analytic sensitivities against differences of the value (or delta). The value uses the
// polynomial N, the sensitivities the exact density, so they agree to the polynomial's accuracy.
TEST(European, SensitivitiesAgreeWithDifferences) {
    const double S = 95, K = 100, T = 0.7, r = 0.04, q = 0.01, v = 0.3, h = 1e-4;
    for (int call : {0, 1}) {
        auto value = [&](double s, double t, double rr, double vv) {
            return euro_greeks(s, K, t, rr, q, vv, call, kEuroValue);
        };
        auto delta = [&](double t, double vv) { return euro_greeks(S, K, t, r, q, vv, call, kEuroDelta); };
        auto g = [&](int s) { return euro_greeks(S, K, T, r, q, v, call, s); };
        EXPECT_NEAR(g(kEuroDelta), (value(S + h, T, r, v) - value(S - h, T, r, v)) / (2 * h), 2e-5);
        EXPECT_NEAR(g(kEuroVega), (value(S, T, r, v + h) - value(S, T, r, v - h)) / (2 * h), 2e-3);
        EXPECT_NEAR(g(kEuroTheta), -(value(S, T + h, r, v) - value(S, T - h, r, v)) / (2 * h), 2e-3);
        EXPECT_NEAR(g(kEuroRho), (value(S, T, r + h, v) - value(S, T, r - h, v)) / (2 * h), 2e-3);
        EXPECT_NEAR(g(kEuroDeltaVol), (delta(T, v + h) - delta(T, v - h)) / (2 * h), 2e-5);
        EXPECT_NEAR(g(kEuroDeltaDecay), -(delta(T + h, v) - delta(T - h, v)) / (2 * h), 2e-5);
    }
}

TEST(European, VariantsAgree) {
    const double S = 105, K = 100, r = 0.05, q = 0.03, v = 0.25, days = 200, T = days / 365.25;
    // Put-call parity, and bs_call/bs_put against the selector-0 values.
    const double c = bs_call(S, K, T, r, q, v), p = bs_put(S, K, T, r, q, v);
    EXPECT_NEAR(c - p, S * std::exp(-q * T) - K * std::exp(-r * T), 1e-12);
    EXPECT_NEAR(c, euro_greeks(S, K, T, r, q, v, 1, 0), 1e-12);
    EXPECT_NEAR(p, euro_greeks(S, K, T, r, q, v, 0, 0), 1e-12);
    // The all-outputs routines write selectors 1, 2, 3, 6, 5, 4, 7 in that order.
    const int order[7] = {1, 2, 3, 6, 5, 4, 7};
    for (int call : {0, 1}) {
        double out[7];
        const double value = call ? bs_call_greeks(S, K, days, r, q, v, out)
                                  : bs_put_greeks(S, K, days, r, q, v, out);
        EXPECT_NEAR(value, euro_greeks(S, K, T, r, q, v, call, 0), 1e-12);
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(out[i], euro_greeks(S, K, T, r, q, v, call, order[i]), 1e-12) << i;
        }
    }
    // Black's formula is the yield-equals-rate case.
    EXPECT_NEAR(black_call(S, K, days, r, v), euro_greeks(S, K, T, r, r, v, 1, 0), 1e-12);
    EXPECT_NEAR(black_put(S, K, days, r, v), euro_greeks(S, K, T, r, r, v, 0, 0), 1e-12);
}

TEST(European, BreakevenFindsTheForward) {
    const double K = 100, days = 180, r = 0.05, v = 0.3;
    const double call_target = black_call(104, K, days, r, v);
    EXPECT_NEAR(black_call(black_call_breakeven(call_target, K, days, r, v, 1, 500), K, days, r, v),
                call_target, 1e-4);
    const double put_target = black_put(93, K, days, r, v);
    EXPECT_NEAR(black_put(black_put_breakeven(put_target, K, days, r, v, 1, 500), K, days, r, v),
                put_target, 1e-4);
    // Unreachable targets end on a bound: lo still at its start returns it, else hi.
    EXPECT_EQ(black_call_breakeven(1e6, K, days, r, v, 1, 500), 500.0);
    EXPECT_EQ(black_call_breakeven(-1, K, days, r, v, 1, 500), 1.0);
}

TEST(European, Bseuro) {
    const double S = 100, K = 95, T = 0.5, v = 0.2, r = 0.05, q = 0.01;
    const double call = bseuro(1, S, K, 2.0, T, v, r, q);
    const double put = bseuro(0, S, K, 2.0, T, v, r, q);
    EXPECT_NEAR(bseuro(2, S, K, 2.0, T, v, r, q), call + put, 1e-12);
    // The three-term approximation is within a few parts in 1e4 of the five-term price.
    EXPECT_NEAR(call / 2, bs_call(S, K, T, r, q, v), 5e-3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bseuro(3, S, K, 1.0, T, v, r, q), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error encountered...\nError in bseuro\n\n");
}

}  // namespace
