// Implied volatilities: the volatility that priced a premium comes back; the range, iteration
// cap and accuracy rules; unknown codes; the zero-volatility end.
#include "models/vanilla/implied_volatility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "models/vanilla/binomial.h"
#include "models/vanilla/european.h"
#include "numerics/root_finding.h"

namespace {

TEST(ImpliedVolatility, EuropeanRecoversItsVolatility) {
    struct Row {
        int code;
        double S, K, T, sigma;
    };
    const Row rows[] = {
        {1, 100, 100, 1.0, 0.2}, {0, 100, 110, 0.5, 0.35}, {2, 90, 100, 2.0, 0.6}, {1, 120, 100, 0.1, 0.15},
    };
    for (const Row& row : rows) {
        const double premium = bseuro(row.code, row.S, row.K, 1, row.T, row.sigma, 0.05, 0.02);
        for (double accuracy : {1e-4, 1e-8, 0.0}) {
            const double implied = implied_vol_european(row.code, premium, row.S, row.K, row.T, 0.05, 0.02, 3.0, accuracy, 100);
            EXPECT_NEAR(implied, row.sigma, accuracy / 2 + 1e-7) << "code " << row.code << " accuracy " << accuracy;
        }
    }
}

TEST(ImpliedVolatility, AmericanRecoversItsVolatility) {
    for (int code : {0, 1, 2}) {
        const double premium = binomial_price(code, 100, 95, 0.5, 0.3, 0.05, 0.02, 200);
        EXPECT_NEAR(implied_vol_american(premium, 100, 95, 0.5, 0.05, 0.02, 2.0, code, 200, 1e-6), 0.3, 1e-6) << code;
    }
    // Code 2 inverts the put plus the call, not either alone.
    const double straddle = binomial_price(2, 100, 95, 0.5, 0.3, 0.05, 0.02, 200);
    EXPECT_NEAR(straddle, binomial_price(0, 100, 95, 0.5, 0.3, 0.05, 0.02, 200) + binomial_price(1, 100, 95, 0.5, 0.3, 0.05, 0.02, 200),
                1e-12);
    EXPECT_GT(implied_vol_american(straddle, 100, 95, 0.5, 0.05, 0.02, 2.0, 1, 200, 1e-6), 0.3 + 0.2);
}

TEST(ImpliedVolatility, StatusesAndCaps) {
    const double premium = bseuro(1, 100, 100, 1, 1, 0.2, 0.05, 0.02);
    const auto european = [&](double p, double max_vol, double accuracy, int iterations, int code = 1) {
        return implied_vol_european(code, p, 100, 100, 1, 0.05, 0.02, max_vol, accuracy, iterations);
    };
    EXPECT_EQ(european(premium, 0.15, 1e-4, 100), kSolveNotBracketed) << "above the value at MaxVol";
    EXPECT_EQ(european(0.001, 3.0, 0.4, 100), kSolveNotBracketed) << "below the value at Accuracy / 4";
    EXPECT_EQ(european(premium, 3.0, 1e-4, 0), kSolveNotConverged);
    EXPECT_EQ(european(premium, 3.0, 1e-4, -4), kSolveNotConverged);
    EXPECT_EQ(european(premium, 3.0, 1e-12, 2), kSolveNotConverged);
    // More than 500 iterations are 500.
    EXPECT_EQ(european(premium, 3.0, 1e-12, 100000), european(premium, 3.0, 1e-12, kEuropeanImpliedMaxIter));
    // An unknown code reports on each valuation and values at 0: nothing is bracketed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(european(premium, 3.0, 1e-4, 100, 3), kSolveNotBracketed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error encountered...\nError in bseuro\n\nError encountered...\nError in bseuro\n\n");
    // American: premium out of reach, and the lower end at Accuracy / 10.
    EXPECT_EQ(implied_vol_american(99, 100, 95, 0.5, 0.05, 0.02, 2.0, 1, 100, 1e-4), kSolveNotBracketed);
    const double floor_price = binomial_price(1, 100, 95, 0.5, 0.01, 0.05, 0.02, 100);
    EXPECT_EQ(implied_vol_american(floor_price - 1e-9, 100, 95, 0.5, 0.05, 0.02, 2.0, 1, 100, 0.1), kSolveNotBracketed);
    EXPECT_NEAR(implied_vol_american(floor_price, 100, 95, 0.5, 0.05, 0.02, 2.0, 1, 100, 0.1), 0.01, 0.05 + 1e-6);
}

// Accuracy 0 puts sigma = 0 at the lower end: the European value there is the discounted
// intrinsic value of the forward, so a premium at or below it is answered, not lost in NaN.
TEST(ImpliedVolatility, ZeroVolatilityEnd) {
    const double S = 120, K = 100, T = 1, r = 0.05, q = 0.01;
    const double forward_intrinsic = S * std::exp(-q * T) - K * std::exp(-r * T);
    EXPECT_EQ(implied_vol_european(1, forward_intrinsic, S, K, T, r, q, 2.0, 0.0, 100), 0.0);
    EXPECT_EQ(implied_vol_european(1, forward_intrinsic - 0.5, S, K, T, r, q, 2.0, 0.0, 100), kSolveNotBracketed);
    EXPECT_EQ(implied_vol_european(0, -0.5, S, K, T, r, q, 2.0, 0.0, 100), kSolveNotBracketed) << "put worth 0";
    EXPECT_EQ(implied_vol_european(2, forward_intrinsic, S, K, T, r, q, 2.0, 0.0, 100), 0.0) << "straddle";
    // At expiry there is no volatility to find.
    EXPECT_EQ(implied_vol_european(1, 5, 100, 100, 0, r, q, 2.0, 1e-4, 100), kSolveNotBracketed);
    // The lattice at sigma = 0 has a step while there is carry, and none without.
    EXPECT_GT(implied_vol_american(10, 100, 100, 1, 0.05, 0.02, 2.0, 1, 100, 0.0), 0.0);
    EXPECT_THROW(implied_vol_american(10, 100, 100, 1, 0.05, 0.05, 2.0, 1, 100, 0.0), std::domain_error);
}

}  // namespace
