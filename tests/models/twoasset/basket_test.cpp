// Basket volatility, forward and correlation: one and two assets against the moment-matching
// closed forms, perfect correlation, the packed layout, settlement times, the zero guards, and
// the correlation of a basket with itself.
#include "models/twoasset/basket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/offset_arrays.h"

namespace {

// Textbook two-asset basket a + b of lognormals with means ma, mb: the volatility of the
// lognormal with the same first two moments over T.
double two_asset_vol(double ma, double mb, double sa, double sb, double rho, double T) {
    // The second moment of the basket a + b: each lognormal contributes its mean squared times
    // exp(s^2 T), and the cross term is 2 ma mb exp(rho sa sb T).
    const double second = ma * ma * std::exp(sa * sa * T) + mb * mb * std::exp(sb * sb * T) +
                          2 * ma * mb * std::exp(rho * sa * sb * T);
    // The matching lognormal has mean ma + mb, so its log-variance is log(second / (ma + mb)^2);
    // dividing by T and taking the root gives the volatility. For example, rho = 1 with sa = sb =
    // s makes second = (ma + mb)^2 exp(s^2 T) and returns s.
    return std::sqrt(std::log(second / ((ma + mb) * (ma + mb))) / T);
}

TEST(Basvol, OneAssetIsItsVolatilityWhateverTheDrift) {
    struct Case {
        double mu, C, want;
    };
    // Each want is 0.3 sqrt(C): sqrt(0.81) gives 0.27 and sqrt(0.25) gives 0.15. The forward 100,
    // the weight 2 and every drift leave it unchanged.
    const Case cases[] = {{0.0, 1.0, 0.3}, {0.1, 1.0, 0.3}, {-0.2, 0.81, 0.27}, {0.05, 0.25, 0.15}};
    for (const Case& c : cases) {
        const double F = 100, sigma = 0.3, W = 2;
        EXPECT_NEAR(basvol(&F, &sigma, &c.mu, &W, &c.C, 1, 1.5), c.want, 1e-14) << c.mu << " " << c.C;
    }
}

TEST(Basvol, TwoAssetsMatchTheTextbookVariance) {
    struct Case {
        double F1, F2, s1, s2, mu1, mu2, W1, W2, rho, T;
    };
    const Case cases[] = {
        {100, 50, 0.3, 0.2, 0, 0, 1, 2, 0.5, 1},
        {80, 120, 0.45, 0.15, 0.03, -0.01, 0.7, 0.3, -0.6, 2.5},
        {10, 10, 0.25, 0.25, 0.1, 0.1, 1, 1, 0.0, 0.25},
    };
    for (const Case& c : cases) {
        const double F[] = {c.F1, c.F2}, s[] = {c.s1, c.s2}, mu[] = {c.mu1, c.mu2}, W[] = {c.W1, c.W2};
        const double C[] = {1, c.rho, c.rho, 1};
        // The textbook means are the weighted forwards grown at their drifts, W F exp(mu T), so
        // the drifts enter the expected value only through the means.
        const double want = two_asset_vol(c.W1 * c.F1 * std::exp(c.mu1 * c.T),
                                          c.W2 * c.F2 * std::exp(c.mu2 * c.T), c.s1, c.s2, c.rho, c.T);
        EXPECT_NEAR(basvol(F, s, mu, W, C, 2, c.T), want, 1e-13) << c.rho;
    }
}

TEST(Basvol, PerfectCorrelationWithEqualVolatilitiesIsOneLognormal) {
    const double F[] = {100, 40, 7}, s[] = {0.35, 0.35, 0.35}, mu[] = {0.02, -0.01, 0.05};
    // With every correlation 1 and every volatility 0.35 the weighted sum is a single lognormal.
    // The weights, forwards and drifts therefore cannot move its volatility off 0.35.
    const double W[] = {1, 3, 10}, C[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_NEAR(basvol(F, s, mu, W, C, 3, 0.8), 0.35, 1e-12);
}

TEST(Basvol, NoGuardsAtZeroTime) {
    const double F = 100, sigma = 0.3, mu = 0, W = 1, C = 1;
    // At T = 0 the second moment equals the squared mean, so the log is 0 and the result is 0/0.
    EXPECT_TRUE(std::isnan(basvol(&F, &sigma, &mu, &W, &C, 1, 0.0)));
}

TEST(UnpackCorrelations, LowerTriangleRowByRow) {
    const double packed[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    double** C = unpack_correlations(packed, 4);
    // Below the diagonal, row by row: (1,0)=0.1, (2,0)=0.2, (2,1)=0.3, then (3,0..2)=0.4..0.6.
    // These are mirrored above a diagonal of ones.
    const double want[4][4] = {{1, 0.1, 0.2, 0.4}, {0.1, 1, 0.3, 0.5}, {0.2, 0.3, 1, 0.6}, {0.4, 0.5, 0.6, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(C[i][j], want[i][j]) << i << "," << j;
    }
    // The bounds are inclusive, 0..3 in each dimension, matching the n = 4 used to build the
    // matrix.
    double_matrix_free(C, 0, 3, 0, 3);
    // 256 assets have 256 x 255 / 2 = 32640 correlations below the diagonal.
    EXPECT_EQ(packed_correlation_count(256), 32640);
}

// Three assets with distinct everything; packed (1,0), (2,0), (2,1).
struct Basket3 {
    double F[3] = {100, 60, 30};
    double s[3] = {0.3, 0.2, 0.4};
    double W[3] = {1, 2, 0.5};
    double Ts[3] = {2, 3, 4};
    // packed is the lower triangle of full: (1,0) 0.5, (2,0) -0.2, (2,1) 0.3.
    double packed[3] = {0.5, -0.2, 0.3};
    double full[9] = {1, 0.5, -0.2, 0.5, 1, 0.3, -0.2, 0.3, 1};
};

TEST(Basvolt, SettlingAfterExpiryIsBasvolWithoutDrift) {
    const Basket3 b;
    const double zero[3] = {0, 0, 0};
    for (double T : {0.5, 1.0, 2.0}) {
        // Each T checked is at or before every settlement time (2, 3, 4), so RetType 0 must agree
        // with basvol on the full matrix with zero drifts.
        EXPECT_NEAR(basvolt(b.F, b.s, b.W, b.Ts, b.packed, T, 0, 3),
                    basvol(b.F, b.s, zero, b.W, b.full, 3, T), 1e-14) << T;
    }
}

TEST(Basvolt, ForwardAndGuards) {
    const Basket3 b;
    // The weighted forward: 1 x 100 + 2 x 60 + 0.5 x 30 = 235.
    const double FB = 100 + 120 + 15;
    // The forward does not depend on time, expired or not.
    for (double T : {-1.0, 0.0, 1.0}) {
        EXPECT_EQ(basvolt(b.F, b.s, b.W, b.Ts, b.packed, T, 1, 3), FB) << T;
        EXPECT_EQ(basvolt(b.F, b.s, b.W, b.Ts, b.packed, T, -7, 3), FB) << T;
    }
    // RetType 0 gives 0 at T = 0, before expiry, or with all weights zero, instead of dividing by
    // zero time or by a zero forward.
    EXPECT_EQ(basvolt(b.F, b.s, b.W, b.Ts, b.packed, 0.0, 0, 3), 0.0);
    EXPECT_EQ(basvolt(b.F, b.s, b.W, b.Ts, b.packed, -0.5, 0, 3), 0.0);
    const double no_weight[3] = {0, 0, 0};
    EXPECT_EQ(basvolt(b.F, b.s, no_weight, b.Ts, b.packed, 1.0, 0, 3), 0.0);
}

TEST(Basvolt, OneAssetSettlingEarlyCarriesVarianceUntilItsSettlement) {
    // Variance sigma^2 Ts spread over T.
    const double F = 50, sigma = 0.4, W = 1, Ts = 0.5;
    // A single asset reads no correlations, so a null pointer is passed. Here 0.4 sqrt(0.5 / 2) =
    // 0.2.
    EXPECT_NEAR(basvolt(&F, &sigma, &W, &Ts, nullptr, 2.0, 0, 1), 0.4 * std::sqrt(0.5 / 2.0), 1e-14);
}

TEST(Bascorr, OneAssetBaskets) {
    const double F1 = 100, F2 = 80, s1 = 0.3, s2 = 0.2, W = 1, C = 0.6;
    struct Case {
        double Ts1, Ts2, T, want;
    };
    // Equal settlement times give back 0.6 whatever T is. Settling at 2 and 3 with T = 1 gives 0.6
    // x 2 / 3 = 0.4.
    const Case cases[] = {{1, 1, 1, 0.6}, {3, 3, 2, 0.6}, {2, 3, 1, 0.6 * 2 / 3}};
    for (const Case& c : cases) {
        EXPECT_NEAR(bascorr(&F1, &F2, &s1, &s2, &W, &W, &c.Ts1, &c.Ts2, &C, c.T, 1, 1), c.want, 1e-13)
            << c.Ts1 << " " << c.Ts2 << " " << c.T;
    }
}

TEST(Bascorr, BasketWithItselfIsOne) {
    const Basket3 b;
    // Basket 1's triangle, basket 2's (the same), then row j: asset j against every asset.
    std::vector<double> packed(b.packed, b.packed + 3);
    packed.insert(packed.end(), b.packed, b.packed + 3);
    packed.insert(packed.end(), b.full, b.full + 9);
    // 3 + 3 + 9: two triangles of three correlations each, plus the full 3 x 3 cross block.
    ASSERT_EQ(packed.size(), 15u);
    for (double Ts : {1.0, 0.6}) {
        const double same[3] = {Ts, Ts, Ts};
        EXPECT_NEAR(bascorr(b.F, b.F, b.s, b.s, b.W, b.W, same, same, packed.data(), 1.0, 3, 3), 1.0, 1e-13) << Ts;
    }
}

TEST(Bascorr, TwoOneAssetBasketsAgainstThreeAssets) {
    // Basket 2 holds one asset correlated 0 with everything in basket 1: no correlation.
    const Basket3 b;
    const double F2 = 20, s2 = 0.5, W2 = 1, Ts2 = 1;
    std::vector<double> packed(b.packed, b.packed + 3);
    // A one-asset basket 2 has no triangle, so basket 1's three values are followed directly by a
    // 3 x 1 cross block of zeros.
    packed.insert(packed.end(), {0, 0, 0});
    EXPECT_NEAR(bascorr(b.F, &F2, b.s, &s2, b.W, &W2, b.Ts, &Ts2, packed.data(), 1.0, 3, 1), 0.0, 1e-15);
}

TEST(AssetBasketCorr, ZeroGuards) {
    const double F[] = {100, 50}, s[] = {0.3, 0.2}, Ts[] = {1, 1}, c[] = {0.5, 0.5};
    const double W[] = {1, 1}, no_weight[] = {0, 0};
    // Zero weights, zero time, and a zero first or second argument each give 0 rather than a
    // division by zero.
    EXPECT_EQ(asset_basket_corr(0.2, 1, F, s, Ts, no_weight, 150, 0.25, c, 2), 0.0);
    EXPECT_EQ(asset_basket_corr(0.2, 1, F, s, Ts, W, 150, 0.0, c, 2), 0.0);
    EXPECT_EQ(asset_basket_corr(0.0, 1, F, s, Ts, W, 150, 0.25, c, 2), 0.0);
    EXPECT_EQ(asset_basket_corr(0.2, 0, F, s, Ts, W, 150, 0.25, c, 2), 0.0);
}

}  // namespace
