// American approximation: a published table of the same method, the rate and yield floors, the
// intrinsic and exercise paths, quick against full sensitivities, the delta decay, and searches
// that fail as a whole or in one bump.
#include "models/vanilla/american.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "models/vanilla/european.h"

namespace {

constexpr int kCall = 1, kPut = 0, kFull = 1;

// Outputs by PricingResult element: 0 price, 1 delta, 2 gamma, 3 vega, 4 rates, 5 theta,
// 6 change of delta with sigma, 7 delta decay.
using Outputs = std::array<double, 8>;

Outputs american(double S, double K, double T, double r, double q, double sigma, int call, int mode) {
    PricingResult block;
    for (double& v : block.v) v = std::numeric_limits<double>::quiet_NaN();
    double scratch = 12345;
    american_baw(S, K, T, r, q, sigma, call, slots_into(block, &scratch), mode);
    EXPECT_EQ(scratch, 12345) << "the scratch double is not the model's";
    Outputs out;
    for (int i = 0; i < 8; ++i) out[i] = block[i];
    return out;
}

// The European closed forms behind elements 0..7.
Outputs european(double S, double K, double T, double r, double q, double sigma, int call) {
    const int selector[8] = {kEuroValue, kEuroDelta,      kEuroGamma,    kEuroVega,
                             kEuroMinusTValue, kEuroTheta, kEuroDeltaVol, kEuroDeltaDecay};
    Outputs out;
    for (int i = 0; i < 8; ++i) out[i] = euro_greeks(S, K, T, r, q, sigma, call, selector[i]);
    return out;
}

// Haug, The Complete Guide to Option Pricing Formulas, Barone-Adesi and Whaley American calls
// with K = 100, r = q = 0.10 (cost of carry 0), printed to four decimals with a cruder normal
// distribution: they agree to 3e-3.
TEST(American, PublishedCallTable) {
    struct Row {
        double T, sigma, S, value;
    };
    const Row rows[] = {
        {0.1, 0.15, 90, 0.0206},  {0.1, 0.15, 100, 1.8771}, {0.1, 0.15, 110, 10.0089},
        {0.1, 0.25, 90, 0.3159},  {0.1, 0.25, 100, 3.1280}, {0.1, 0.25, 110, 10.3919},
        {0.1, 0.35, 90, 0.9495},  {0.1, 0.35, 100, 4.3777}, {0.1, 0.35, 110, 11.1679},
        {0.5, 0.15, 90, 0.8208},  {0.5, 0.15, 100, 4.0842}, {0.5, 0.15, 110, 10.8087},
        {0.5, 0.25, 90, 2.7437},  {0.5, 0.25, 100, 6.8015}, {0.5, 0.25, 110, 13.0170},
        {0.5, 0.35, 90, 5.0063},  {0.5, 0.35, 100, 9.5106}, {0.5, 0.35, 110, 15.5689},
    };
    for (const Row& row : rows) {
        for (int mode : {kAmericanQuick, kFull}) {
            EXPECT_NEAR(american(row.S, 100, row.T, 0.10, 0.10, row.sigma, kCall, mode)[0], row.value, 3e-3)
                << "T " << row.T << " sigma " << row.sigma << " S " << row.S;
        }
    }
}

// r exactly 0 is the European model on untouched inputs; anything else floors r and q.
TEST(American, RateAndYieldFloors) {
    for (int call : {kCall, kPut}) {
        for (int mode : {kAmericanQuick, kFull}) {
            EXPECT_EQ(american(95, 100, 0.8, 0.0, -0.02, 0.3, call, mode), european(95, 100, 0.8, 0.0, -0.02, 0.3, call));
            const Outputs floored = american(95, 100, 0.8, 0.00001, 0.00001, 0.3, call, mode);
            EXPECT_EQ(american(95, 100, 0.8, 1e-9, 0.00001, 0.3, call, mode), floored) << "tiny rate";
            EXPECT_EQ(american(95, 100, 0.8, -0.03, 0.00001, 0.3, call, mode), floored) << "negative rate";
            EXPECT_EQ(american(95, 100, 0.8, -0.03, -0.05, 0.3, call, mode), floored) << "negative yield";
            EXPECT_NE(american(95, 100, 0.8, 0.00002, 0.00001, 0.3, call, mode), floored) << "above the floor";
        }
    }
}

TEST(American, IntrinsicWithoutTimeOrVolatility) {
    struct Row {
        const char* note;
        double S, T, sigma;
        int call;
        double price, delta;
    };
    const Row rows[] = {
        {"call in the money, expired", 110, 0, 0.2, kCall, 10, 0},
        {"call in the money, no volatility", 110, 0.5, 0, kCall, 10, 1},
        {"call out of the money, no volatility", 90, 0.5, 0, kCall, 0, 0},
        {"put in the money, no volatility", 90, 0.5, -0.1, kPut, 10, -1},
        {"put in the money, time negative", 90, -0.5, 0.2, kPut, 10, 0},
        {"put at the money", 100, 0.5, 0, kPut, 0, 0},
    };
    for (const Row& row : rows) {
        for (int mode : {kAmericanQuick, kFull}) {
            const Outputs out = american(row.S, 100, row.T, 0.05, 0.02, row.sigma, row.call, mode);
            EXPECT_EQ(out[0], row.price) << row.note;
            EXPECT_EQ(out[1], row.delta) << row.note;
            for (int i = 2; i < 8; ++i) EXPECT_EQ(out[i], 0.0) << row.note << " element " << i;
        }
    }
}

// Beyond the critical price the option is its exercise value, in both modes; just inside it is
// worth more than that.
TEST(American, ExerciseRegion) {
    struct Row {
        const char* note;
        double S, r, q;
        int call;
        bool exercised;
    };
    const Row rows[] = {
        {"call far above the critical price", 200, 0.05, 0.20, kCall, true},
        {"call below it", 110, 0.05, 0.20, kCall, false},
        {"put far below the critical price", 60, 0.20, 0.0, kPut, true},
        {"put above it", 90, 0.20, 0.0, kPut, false},
    };
    for (const Row& row : rows) {
        const double exercise = (row.call ? 1 : -1) * (row.S - 100);
        for (int mode : {kAmericanQuick, kFull}) {
            const Outputs out = american(row.S, 100, 0.5, row.r, row.q, 0.25, row.call, mode);
            if (row.exercised) {
                EXPECT_EQ(out[0], exercise) << row.note;
                EXPECT_EQ(out[1], row.call ? 1.0 : -1.0) << row.note;
                for (int i = 2; i < 8; ++i) EXPECT_EQ(out[i], 0.0) << row.note << " element " << i;
            } else {
                EXPECT_GT(out[0], exercise + 0.01) << row.note;
                EXPECT_GT(out[2], 0.0) << row.note << ": gamma";
            }
        }
    }
}

// The early-exercise right is worth something and never less than nothing; without a yield the
// call's critical price is so far out that the call is the European one at the floored yield.
TEST(American, AgainstTheEuropean) {
    for (double S : {80.0, 100.0, 120.0}) {
        for (int call : {kCall, kPut}) {
            const double eur = euro_greeks(S, 100, 0.75, 0.06, 0.03, 0.3, call, kEuroValue);
            EXPECT_GE(american(S, 100, 0.75, 0.06, 0.03, 0.3, call, kAmericanQuick)[0], eur) << S;
        }
        const Outputs amer = american(S, 100, 0.75, 0.06, 0.0, 0.3, kCall, kAmericanQuick);
        const Outputs eur = european(S, 100, 0.75, 0.06, 0.00001, 0.3, kCall);
        EXPECT_NEAR(amer[0], eur[0], 1e-6) << S;
        EXPECT_NEAR(amer[1], eur[1], 1e-6) << S;
        for (int i = 3; i < 8; ++i) EXPECT_EQ(amer[i], eur[i]) << S << " element " << i;
    }
}

// Quick mode reports the European closed forms in elements 3..7, full mode differences of the
// American value itself; both share elements 0..2.
TEST(American, QuickAndFullSensitivities) {
    const double S = 95, K = 100, T = 0.6, r = 0.08, q = 0.03, v = 0.3, h = 1e-4;
    for (int call : {kCall, kPut}) {
        const Outputs quick = american(S, K, T, r, q, v, call, kAmericanQuick);
        const Outputs full = american(S, K, T, r, q, v, call, kFull);
        const Outputs eur = european(S, K, T, r, q, v, call);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(quick[i], full[i]) << i;
        for (int i = 3; i < 8; ++i) EXPECT_EQ(quick[i], eur[i]) << i;
        const auto value = [&](double s, double t, double rr, double qq, double vv) {
            return american(s, K, t, rr, qq, vv, call, kAmericanQuick);
        };
        const double d = 1e-3;
        EXPECT_NEAR(full[1], (value(S + d, T, r, q, v)[0] - value(S - d, T, r, q, v)[0]) / (2 * d), 2e-5);
        EXPECT_NEAR(full[2], (value(S + d, T, r, q, v)[1] - value(S - d, T, r, q, v)[1]) / (2 * d), 2e-5);
        // Forward differences with h = 1e-4, one-sided like the model's own bumps. Each bumped
        // search starts from the last critical price, so the roots differ within the solver's
        // tolerance, which the division by h magnifies.
        EXPECT_NEAR(full[3], (value(S, T, r, q, v + h)[0] - full[0]) / h, 1e-3);
        EXPECT_NEAR(full[4], (value(S, T, r + h, q + h, v)[0] - full[0]) / h, 1e-3);
        EXPECT_NEAR(full[5], (value(S, T - h, r, q, v)[0] - full[0]) / h, 1e-3);
        EXPECT_NEAR(full[6], (value(S, T, r, q, v + h)[1] - full[1]) / h, 1e-4);
        EXPECT_NEAR(full[7], (value(S, T - h, r, q, v)[1] - full[1]) / h, 1e-4);
        EXPECT_NEAR(full[3], eur[3], 0.05 * std::fabs(eur[3])) << "vega, close to the European";
    }
}

// Delta decay (element 7 in quick mode) is the change of delta as time to expiry shrinks.
TEST(American, DeltaDecayIsTheChangeOfDelta) {
    const double K = 100, T = 0.4, r = 0.05, q = 0.02, v = 0.25, h = 1e-5;
    for (double S : {85.0, 100.0, 118.0}) {
        for (int call : {kCall, kPut}) {
            const double delta_up = euro_greeks(S, K, T + h, r, q, v, call, kEuroDelta);
            const double delta_down = euro_greeks(S, K, T - h, r, q, v, call, kEuroDelta);
            const double decay = american(S, K, T, r, q, v, call, kAmericanQuick)[7];
            EXPECT_NEAR(decay, -(delta_up - delta_down) / (2 * h), 1e-6) << S << (call ? " call" : " put");
        }
    }
}

// A search that cannot run writes nothing; in full mode a failed bump spoils only what is
// computed from it (T - 0.0001 <= 0 spoils theta and delta decay).
TEST(American, FailedSearches) {
    for (int mode : {kAmericanQuick, kFull}) {
        for (double v : american(100, -100, 0.5, 0.05, 0.02, 0.2, kCall, mode)) EXPECT_TRUE(std::isnan(v));
        for (double v : american(100, 0, 0.5, 0.05, 0.02, 0.2, kPut, mode)) EXPECT_TRUE(std::isnan(v));
    }
    const Outputs out = american(101, 100, 0.00009, 0.05, 0.02, 0.2, kPut, kFull);
    for (int i : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(std::isfinite(out[i])) << i;
    EXPECT_TRUE(std::isnan(out[5]));
    EXPECT_TRUE(std::isnan(out[7]));
}

// The put's search from (K / 1.4 - 0.001, K) starts below zero for a strike this small: every
// trial price is kept positive and the search still succeeds.
TEST(American, TinyStrikeKeepsTheSearchPositive) {
    for (int mode : {kAmericanQuick, kFull}) {
        const Outputs out = american(0.0005, 0.001, 0.5, 0.05, 0.02, 0.3, kPut, mode);
        for (double v : out) EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(out[0], euro_greeks(0.0005, 0.001, 0.5, 0.05, 0.02, 0.3, kPut, kEuroValue));
    }
}

}  // namespace
