// Binomial lattice and warrant: a published American put, the lattice against closed forms and
// the quadratic approximation, a two-step lattice by hand, the expiry and step-count guards, and
// the warrant's routes, dilution and sensitivities.
#include "models/vanilla/binomial.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "models/pricing_result.h"
#include "models/vanilla/american.h"
#include "models/vanilla/european.h"

namespace {

constexpr int kCall = 1, kPut = 0;

using Outputs = std::array<double, kBinomialOutputs>;

Outputs lattice(double S, double K, double T, double r, double q, double sigma, int call, int mode, int n) {
    Outputs out;
    out.fill(-1234.5);
    binomial_american(S, K, T, r, q, sigma, call, out.data(), mode, n);
    return out;
}

// Hull, Options, Futures and Other Derivatives: American put with S = K = 50, r = 0.10,
// sigma = 0.40 over five months, 4.2842 as the number of steps grows.
TEST(Binomial, PublishedPut) {
    EXPECT_NEAR(lattice(50, 50, 5.0 / 12, 0.10, 0.0, 0.40, kPut, kBinomialPriceOnly, 2000)[0], 4.2842, 1e-3);
}

// Without a yield an American call is never exercised early: the European value, to the
// lattice's accuracy. With one, the lattice and the quadratic approximation agree on the price
// and every sensitivity to within the approximation's error.
TEST(Binomial, AgreesWithClosedFormsAndTheApproximation) {
    for (double S : {85.0, 100.0, 115.0}) {
        EXPECT_NEAR(lattice(S, 100, 0.75, 0.06, 0.0, 0.3, kCall, kBinomialPriceOnly, 1000)[0],
                    euro_greeks(S, 100, 0.75, 0.06, 0.0, 0.3, kCall, kEuroValue), 0.01)
            << S;
    }
    struct Row {
        int element;
        double tolerance;
    };
    // Price, delta, gamma, vega, rates, theta, delta with sigma, delta decay.
    const Row rows[] = {{0, 0.03}, {1, 0.01}, {2, 5e-4}, {3, 0.3}, {4, 0.5}, {5, 0.1}, {6, 0.03}, {7, 0.01}};
    for (int call : {kCall, kPut}) {
        const Outputs tree = lattice(100, 105, 0.5, 0.07, 0.04, 0.25, call, kBinomialAll, 1500);
        PricingResult block;
        american_baw(100, 105, 0.5, 0.07, 0.04, 0.25, call, slots_into(block, nullptr), 1);
        for (const Row& row : rows) {
            EXPECT_NEAR(tree[row.element], block[row.element], row.tolerance)
                << (call ? "call" : "put") << " element " << row.element;
        }
        // Sensitivity to r alone: the rate moves the discounting and the drift.
        const double h = 1e-3;
        const double up = lattice(100, 105, 0.5, 0.07 + h, 0.04, 0.25, call, kBinomialPriceOnly, 1500)[0];
        const double down = lattice(100, 105, 0.5, 0.07 - h, 0.04, 0.25, call, kBinomialPriceOnly, 1500)[0];
        EXPECT_NEAR(tree[kBinomialRate], (up - down) / (2 * h), 0.05) << (call ? "call" : "put");
    }
}

// Two steps, by hand: the lattice's up probability and discount, exercise at level 1, none at
// the root; level 3 does not exist, so delta decay is -delta / (2 dt).
TEST(Binomial, TwoStepsByHand) {
    const double S = 100, K = 100, T = 0.5, r = 0.06, q = 0.01, v = 0.3;
    const double dt = T / 2, nu = r - q - v * v / 2, dx = std::sqrt(v * v * dt + nu * nu * dt * dt);
    const double p = (1 + nu * dt / dx) / 2, disc = std::exp(-r * dt), u = std::exp(dx);
    const double up2 = std::max(K - S * u * u, 0.0), mid = 0.0, down2 = K - S / (u * u);
    const double up1 = std::max((p * up2 + (1 - p) * mid) * disc, K - S * u);
    const double down1 = std::max((p * mid + (1 - p) * down2) * disc, K - S / u);
    const Outputs out = lattice(S, K, T, r, q, v, kPut, kBinomialAll, 2);
    EXPECT_NEAR(out[0], (p * up1 + (1 - p) * down1) * disc, 1e-12);
    const double delta = (up1 - down1) / S / (u - 1 / u);
    EXPECT_NEAR(out[1], delta, 1e-12);
    EXPECT_NEAR(out[7], -delta / (2 * dt), 1e-10);
    EXPECT_NEAR(out[5], (mid - out[0]) / 2 / dt, 1e-10);
}

// Deep in the money every node is exercised, but the root is not compared with exercise: with a
// high rate its value falls below K - S.
TEST(Binomial, RootIsNeverExercised) {
    const double S = 50, K = 100, T = 1, r = 0.2, v = 0.2;
    const int n = 50;
    const double dt = T / n, nu = r - v * v / 2, dx = std::sqrt(v * v * dt + nu * nu * dt * dt);
    const double p = (1 + nu * dt / dx) / 2, u = std::exp(dx);
    const double price = lattice(S, K, T, r, 0, v, kPut, kBinomialPriceOnly, n)[0];
    EXPECT_NEAR(price, (p * (K - S * u) + (1 - p) * (K - S / u)) * std::exp(-r * dt), 1e-9);
    EXPECT_LT(price, K - S);
}

TEST(Binomial, ExpiryAndGuards) {
    for (double T : {0.0, -0.5}) {
        for (int mode : {kBinomialPriceOnly, kBinomialAll}) {
            const Outputs call = lattice(110, 100, T, 0.05, 0.02, 0.2, kCall, mode, 10);
            EXPECT_EQ(call[0], 10.0);
            for (int i = 1; i < kBinomialOutputs; ++i) EXPECT_EQ(call[i], 0.0) << i;
            EXPECT_EQ(lattice(110, 100, T, 0.05, 0.02, 0.2, kPut, mode, 10)[0], 0.0);
        }
    }
    // Price-only writes price and delta alone.
    const Outputs quick = lattice(100, 100, 1, 0.05, 0.02, 0.2, kCall, kBinomialPriceOnly, 1);
    EXPECT_TRUE(std::isfinite(quick[0]) && std::isfinite(quick[1]));
    for (int i = 2; i < kBinomialOutputs; ++i) EXPECT_EQ(quick[i], -1234.5) << i;
    // No volatility is a lattice with a step as long as there is carry; without carry it is none.
    EXPECT_NEAR(lattice(100, 90, 1, 0.05, 0.0, 0.0, kCall, kBinomialPriceOnly, 100)[0], 100 - 90 * std::exp(-0.05), 1e-9);
    double out[kBinomialOutputs];
    EXPECT_THROW(binomial_american(100, 90, 1, 0.05, 0.05, 0.0, kCall, out, kBinomialPriceOnly, 100), std::domain_error);
    EXPECT_THROW(binomial_american(100, 90, 1, 0.05, 0.0, 0.2, kCall, out, kBinomialPriceOnly, 0), std::domain_error);
    EXPECT_THROW(binomial_american(100, 90, 1, 0.05, 0.0, 0.2, kCall, out, kBinomialAll, 1), std::domain_error);
    EXPECT_THROW(binomial_american(100, 90, 1, 0.05, 0.0, 0.2, kCall, out, kBinomialPriceOnly, kBinomialMaxSteps + 1),
                 std::domain_error);
}

TEST(Binomial, PriceEntryCodes) {
    const auto price = [](int code) { return binomial_price(code, 100, 95, 0.5, 0.3, 0.05, 0.02, 100); };
    const auto model = [](int call) { return lattice(100, 95, 0.5, 0.05, 0.02, 0.3, call, kBinomialPriceOnly, 100)[0]; };
    EXPECT_EQ(price(0), model(kPut));
    EXPECT_EQ(price(1), model(kCall));
    EXPECT_EQ(price(-3), model(kCall));
    EXPECT_EQ(price(2), model(kPut) + model(kCall)) << "code 2 is the put plus the call";
}

// Warrant routes: the diluted European call solves W = E(S + lambda W) / (1 + lambda); other
// warrants go to the lattice, which without dilution and before vesting is the European option
// and after it the American one.
TEST(Warrant, Routes) {
    const double S = 100, K = 95, r = 0.05, v = 0.3, te = 2;
    const double lambda = 20.0 / 100;
    const double w = warrant_value(S, K, r, 0.0, v, 0.5, te, 20, 100, 1);
    const double e = euro_greeks(S + lambda * w, K, te, r, 0, v, kCall, kEuroValue) / (1 + lambda);
    EXPECT_NEAR(w / e, 1.0, 1e-4) << "fixed point of the diluted call";
    EXPECT_LT(w, euro_greeks(S, K, te, r, 0, v, kCall, kEuroValue));
    // Without dilution: the plain European call, at once.
    EXPECT_EQ(warrant_value(S, K, r, 0.0, v, 0.5, te, 0, 100, 1), euro_greeks(S, K, te, r, 0, v, kCall, kEuroValue));
    // Type 2 with no yield is the lattice: never exercised before expiry (vesting at te), the
    // European value to the lattice's accuracy, and not the European route's exact number.
    const double bermudan = warrant_value(S, K, r, 0.0, v, te, te, 0, 100, 2);
    EXPECT_NEAR(bermudan, euro_greeks(S, K, te, r, 0, v, kCall, kEuroValue), 0.05);
    EXPECT_NE(bermudan, euro_greeks(S, K, te, r, 0, v, kCall, kEuroValue));
    // Exercisable from the start (a negative vesting time counts as 0): the American put.
    const double amer = binomial_price(kPut, S, K, 1, v, r, 0.03, 2000);
    EXPECT_NEAR(warrant_value(S, K, r, 0.03, v, -1, 1, 0, 100, kPut), amer, 0.02);
    EXPECT_EQ(warrant_value(S, K, r, 0.03, v, -1, 1, 0, 100, kPut), warrant_value(S, K, r, 0.03, v, 0, 1, 0, 100, kPut));
    // Vested now, the root itself may be exercised: a deep put is worth K - S there, unlike the
    // binomial model's root; vesting a moment later, the root waits and is worth less.
    EXPECT_EQ(warrant_value(50, 100, 0.2, 0.0, 0.2, 0, 1, 0, 100, kPut), 50.0);
    EXPECT_LT(warrant_value(50, 100, 0.2, 0.0, 0.2, 1e-9, 1, 0, 100, kPut), 50.0);
    // Dilution lowers the lattice value too.
    EXPECT_LT(warrant_value(S, K, r, 0.03, v, 0, 1, 20, 100, kCall), warrant_value(S, K, r, 0.03, v, 0, 1, 0, 100, kCall));
}

TEST(Warrant, AtExpiry) {
    struct Row {
        const char* note;
        double q, te;
        int type;
        double want;
    };
    const Row rows[] = {
        {"call, diluted intrinsic", 0.02, 0, 1, 20 * 100.0 / 110},
        {"call type 2 with no yield, diluted intrinsic", 0.0, -1, 2, 20 * 100.0 / 110},
        {"put, out of the money", 0.02, 0, 0, 0},
        // The European route decides first: the undiluted intrinsic value at the fixed point of
        // W = (S + lambda W - K) / (1 + lambda), which is S - K.
        {"call type 1 with no yield, European route", 0.0, 0, 1, 20},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(warrant_value(120, 100, 0.05, row.q, 0.3, 0.5, row.te, 10, 100, row.type), row.want, 1e-3) << row.note;
    }
}

TEST(Warrant, Sensitivities) {
    const double S = 100, K = 100, r = 0.05, q = 0.02, v = 0.3, tv = 0.5, te = 1.5;
    const auto w = [&](double s, double rr, double vol, double vest, double expiry) {
        return warrant_value(s, K, rr, q, vol, vest, expiry, 10, 100, kCall);
    };
    const auto sens = [&](int ret, double rr = 0.05, double vest = 0.5) {
        return warrant_sensitivity(S, K, rr, q, v, vest, te, 10, 100, kCall, ret);
    };
    EXPECT_EQ(sens(0), w(S, r, v, tv, te));
    // Against central differences with wider steps: the sizes are right.
    EXPECT_NEAR(sens(1), (w(S + 1, r, v, tv, te) - w(S - 1, r, v, tv, te)) / 2, 0.01);
    EXPECT_NEAR(sens(3), (w(S, r, v + 0.01, tv, te) - w(S, r, v - 0.01, tv, te)) / 0.02, 0.5);
    EXPECT_NEAR(sens(4), (w(S, r + 0.005, v, tv, te) - w(S, r - 0.005, v, tv, te)) / 0.01, 1.0);
    EXPECT_NEAR(sens(5), -(w(S, r, v, tv + 0.01, te + 0.01) - w(S, r, v, tv - 0.01, te - 0.01)) / 0.02, 0.3);
    EXPECT_GT(sens(1), 0.0);
    EXPECT_LT(sens(5), 0.0);
    // No rate: the bump is to 0.000001.
    EXPECT_NEAR(sens(4, 0.0), (w(S, 0.000001, v, tv, te) - w(S, 0, v, tv, te)) / 0.000001, 1e-9);
    EXPECT_GT(sens(4, 0.0), 0.0);
    // Theta's step by vesting time: both times move, by 0.0001 years once vesting is that close.
    struct Row {
        const char* note;
        double vest, vest_moved, expiry_moved, step;
    };
    const Row rows[] = {
        {"vested now: the expiry alone moves", 0.0, 0.0, te - 0.001, 0.001},
        {"vesting within 0.001", 0.0005, 0.0004, te - 0.0001, 0.0001},
        {"vesting at 0.001 exactly: still the short step", 0.001, 0.0009, te - 0.0001, 0.0001},
        {"vesting in the past", -0.2, -0.2001, te - 0.0001, 0.0001},
        {"vesting later", 0.5, 0.499, te - 0.001, 0.001},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(sens(5, r, row.vest), (w(S, r, v, row.vest_moved, row.expiry_moved) - w(S, r, v, row.vest, te)) / row.step,
                    1e-9)
            << row.note;
    }
    EXPECT_EQ(sens(6), kWarrantUnknownOutput);
    EXPECT_EQ(sens(-1), kWarrantUnknownOutput);
}

}  // namespace
