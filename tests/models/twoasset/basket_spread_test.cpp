// Basket spread option: one-asset baskets against the spread option, every sensitivity against
// independent differences of the value, the one-sided correlation bumps at the bounds, the
// expired branch, the index checks, and the caller's arrays left untouched.
#include "models/twoasset/basket_spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/twoasset/basket.h"
#include "models/twoasset/spread_option.h"
#include "tests/models/twoasset/differences.h"

namespace {

// Two assets per basket; C packed as (A1A2, B1B2, A1B1, A2B1, A1B2, A2B2).
struct Baskets {
    // Assets are numbered across both baskets by price() and vol() below: 1 and 2 are A's, 3 and 4
    // are B's.
    std::vector<double> FA = {50, 40}, FB = {60, 70}, sA = {0.3, 0.35}, sB = {0.25, 0.2};
    // Basket A weighs its assets at 1 each, so it is 50 + 40 = 90; basket B takes a third and two
    // thirds, 60/3 + 70·2/3 = 66.67.
    std::vector<double> WA = {1, 1}, WB = {1.0 / 3, 2.0 / 3};
    std::vector<double> TsA = {0.75, 0.75}, TsB = {0.75, 0.75};
    std::vector<double> C = {0.6, 0.5, 0.4, 0.3, 0.35, 0.45};
    double K = 15, r = 0.05, T = 0.75;
    int opt = 1;

    double value() const {
        // The trailing 2, 2 give each basket's asset count, which must match the length of every
        // array passed.
        return basket_spread(FA.data(), FB.data(), sA.data(), sB.data(), WA.data(), WB.data(), TsA.data(),
                             TsB.data(), C.data(), K, r, T, opt, 2, 2);
    }
    // Which of i and j an output reads is set out by the index cases in
    // OutputsAndIndicesOutsideTheirRanges; the default of 1 is a valid index for every output.
    double greek(int ret, int i = 1, int j = 1) const {
        return basket_spread_greeks(FA.data(), FB.data(), sA.data(), sB.data(), WA.data(), WB.data(), TsA.data(),
                                    TsB.data(), C.data(), K, r, T, opt, ret, i, j, 2, 2);
    }
    // Returns a reference so a test can move one price in place: k 1 and 2 reach FA[0] and FA[1],
    // k 3 and 4 reach FB[0] and FB[1].
    double& price(int k) { return k <= 2 ? FA[k - 1] : FB[k - 3]; }
    double& vol(int k) { return k <= 2 ? sA[k - 1] : sB[k - 3]; }
    // Moves the horizon and every asset's own time together, so theta and charm see a single
    // horizon shifting.
    void set_time(double t) {
        T = t;
        for (double& s : TsA) s = t;
        for (double& s : TsB) s = t;
    }
};

// The value as a function of one input, the rest held.
template <class Set>
auto along(const Baskets& b, Set set) {
    // The basket is captured by value, so every evaluation starts from the same inputs and only
    // the one argument set by set differs.
    return [b, set](double x) {
        Baskets moved = b;
        set(moved, x);
        return moved.value();
    };
}

TEST(BasketSpread, OneAssetBasketsAreTheSpreadOption) {
    struct Case {
        double K, rho;
        int opt;
    };
    const Case cases[] = {{15, 0.4, 1}, {15, 0.4, 0}, {-5, -0.7, 1}, {0, 0.95, 0}};
    for (const Case& c : cases) {
        Baskets b;
        // Zero second weights leave only A1 and B1, so the reference is the spread option on 50
        // against 60 at volatilities 0.3 and 0.25, with C[2], the A1B1 entry, as its correlation.
        b.WA = {1, 0};
        b.WB = {1, 0};
        b.C[2] = c.rho;
        b.K = c.K;
        b.opt = c.opt;
        const double want = sprdopt(50, 60, c.K, 0.05, 0.3, 0.25, c.rho, 0.75, c.opt, 0);
        EXPECT_NEAR(b.value(), want, 1e-11 * want) << c.K << " " << c.rho << " " << c.opt;
    }
}

TEST(BasketSpread, SensitivitiesMatchDifferencesOfTheValue) {
    const Baskets b;
    const double d = 1e-3;
    // Per cent, and for the second differences over 2^-30 an absolute 2e-4 as well: the value's
    // last bits, divided by 2^-30, make them that coarse.
    const double first = 1e-6, second = 2e-4;
    struct Case {
        const char* what;
        double got, want, abs;
    };
    std::vector<Case> cases;
    for (int k = 1; k <= 4; ++k) {
        const auto by_price = along(b, [k](Baskets& m, double x) { m.price(k) = x; });
        const auto by_vol = along(b, [k](Baskets& m, double x) { m.vol(k) = x; });
        Baskets at = b;
        cases.push_back({"delta", b.greek(1, k), central_slope(by_price, at.price(k), d), first});
        // The second difference takes a price step of 0.5.
        cases.push_back({"gamma", b.greek(2, k, k), central_curvature(by_price, at.price(k), 0.5), second});
        cases.push_back({"vega", b.greek(3, k), central_slope(by_vol, at.vol(k), d), first});
        // Mixed derivatives: the cross gamma with the next asset, the vanna with the next volatility.
        const int l = k % 4 + 1;
        // Takes its basket by value and returns the central slope of that basket's value in price
        // k, so a shifted basket yields the delta at the shifted inputs.
        const auto delta_k = [k, d](Baskets m) {
            return central_slope(along(m, [k](Baskets& n, double x) { n.price(k) = x; }), m.price(k), d);
        };
        auto shifted = [&b](auto set, double x) {
            Baskets m = b;
            set(m, x);
            return m;
        };
        auto price_l = [l](Baskets& m, double x) { m.price(l) = x; };
        auto vol_l = [l](Baskets& m, double x) { m.vol(l) = x; };
        // Delta k with price l moved up and down by 0.5: the total step is 1.0, hence the division
        // by 1.0.
        cases.push_back({"cross gamma", b.greek(2, k, l),
                         (delta_k(shifted(price_l, at.price(l) + 0.5)) - delta_k(shifted(price_l, at.price(l) - 0.5))) / 1.0,
                         second});
        cases.push_back({"vanna", b.greek(6, k, l),
                         (delta_k(shifted(vol_l, at.vol(l) + d)) - delta_k(shifted(vol_l, at.vol(l) - d))) / (2 * d),
                         second});
        // Decay of the delta as the whole horizon shortens.
        auto horizon = [](Baskets& m, double x) { m.set_time(x); };
        // The slope in T is negated because charm counts the horizon shortening, not growing;
        // theta below follows the same sign.
        cases.push_back({"charm", b.greek(7, k),
                         -(delta_k(shifted(horizon, b.T + d)) - delta_k(shifted(horizon, b.T - d))) / (2 * d), first});
    }
    cases.push_back({"rate", b.greek(4), central_slope(along(b, [](Baskets& m, double x) { m.r = x; }), b.r, d), first});
    cases.push_back({"theta", b.greek(5), -central_slope(along(b, [](Baskets& m, double x) { m.set_time(x); }), b.T, d), first});
    // greek(8, c) asks for the c-th packed correlation, so c runs over all six entries of C.
    for (int c = 1; c <= 6; ++c) {
        cases.push_back({"correlation", b.greek(8, c),
                         central_slope(along(b, [c](Baskets& m, double x) { m.C[c - 1] = x; }), b.C[c - 1], d), first});
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(close(c.got, c.want, c.abs, 1e-2)) << c.what << ": " << c.got << " against " << c.want;
    }
}

TEST(BasketSpread, CorrelationBumpsStayInsideTheBounds) {
    const double h = 0x1p-15;
    struct Case {
        double c;
        int side;  // +1 forward, -1 backward
    };
    // At a bound, and half a step inside it, the bump must point inward: a forward step from 1 -
    // h/2 would reach 1 + h/2.
    for (const Case& k : {Case{1.0, -1}, Case{1.0 - h / 2, -1}, Case{-1.0, 1}, Case{-1.0 + h / 2, 1}}) {
        Baskets b;
        b.C[2] = k.c;
        const double f0 = b.value();
        Baskets moved = b;
        moved.C[2] = k.c + k.side * h;
        const double want = k.side * (moved.value() - f0) / h;
        // Equality is exact, so the greek must be this one-sided difference taken over the same
        // step and the same two values.
        EXPECT_EQ(b.greek(8, 3), want) << k.c;
    }
}

TEST(BasketSpread, ExpiredBranch) {
    // Basket A 90, basket B 60 / 3 + 70 2 / 3 = 66.67 by weights 1/3, 2/3.
    struct Case {
        const char* what;
        double T, K;
        int opt, ret, i;
        double want;
    };
    const double FBB = 60.0 / 3 + 140.0 / 3;
    // Worked values: call 90 - 66.67 + 20 = 43.33; put 30 - 23.33 = 6.67; a call struck at 30 pays
    // 0, since 23.33 is below 30.
    const Case cases[] = {
        {"call value", 0, -20, 1, 0, 1, 90 - FBB + 20},
        {"put value", 0, 30, 0, 0, 1, 30 - (90 - FBB)},
        {"out of the money", 0, 30, 1, 0, 1, 0},
        {"past expiry", -0.1, -20, 1, 0, 1, 0},
        {"call delta of A, its own weight", 0, -20, 1, 1, 2, 1},
        {"put delta of A", 0, 30, 0, 1, 1, -1},
        {"call delta of B", 0, -20, 1, 1, 4, -2.0 / 3},
        {"put delta of B", 0, 30, 0, 1, 3, 1.0 / 3},
        {"delta out of the money", 0, 30, 1, 1, 1, 0},
        {"delta past expiry", -0.1, -20, 1, 1, 1, 0},
        {"gamma", 0, -20, 1, 2, 1, 0},
        {"correlation", 0, -20, 1, 8, 1, 0},
        {"beyond the outputs", 0, -20, 1, 9, 1, 0},
    };
    for (const Case& c : cases) {
        Baskets b;
        b.set_time(c.T);
        b.K = c.K;
        b.opt = c.opt;
        EXPECT_NEAR(b.greek(c.ret, c.i), c.want, 1e-13) << c.what;
    }
    // A day before expiry the model's delta of a deep in-the-money A asset is close to its weight.
    Baskets day;
    day.K = -40;
    day.set_time(1 / 365.25);
    // One day before expiry, a strike of -40 puts the call so deep in the money that A1's delta
    // comes within 1e-3 of its weight of 1.
    EXPECT_NEAR(day.greek(1, 1), 1.0, 1e-3);
    // A basket with no weight: -1.0 whatever is asked.
    Baskets none;
    none.set_time(0);
    none.WB = {0, 0};
    // With basket B weighted to nothing, every output asked for returns -1.0, including 9, which
    // is past the outputs.
    for (int ret : {0, 1, 5, 9}) EXPECT_EQ(none.greek(ret), -1.0) << ret;
}

TEST(BasketSpread, OutputsAndIndicesOutsideTheirRanges) {
    const Baskets b;
    // Away from expiry an output outside 0 to 8 gives kSpreadUnknownOutput, whereas the expired
    // cases above give 0 for 9.
    EXPECT_EQ(b.greek(9), kSpreadUnknownOutput);
    EXPECT_EQ(b.greek(-1), kSpreadUnknownOutput);
    struct Case {
        int ret, i, j;
        bool valid;
    };
    // Rate, theta and the value ignore i and j. Delta reads only i (1 to 4). Gamma needs both i
    // and j in 1 to 4. Vanna and charm reject the zero indices tried. Correlation takes i from 1
    // to 6.
    const Case cases[] = {{0, 0, 0, true},  {4, 99, -3, true}, {5, 0, 0, true},  {1, 0, 1, false}, {1, 4, 0, true},
                          {1, 5, 1, false}, {2, 1, 5, false},  {2, 4, 4, true},  {3, 5, 1, false}, {6, 4, 0, false},
                          {7, 0, 1, false}, {8, 6, 0, true},   {8, 7, 1, false}, {8, 0, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(basket_spread_indices_valid(c.ret, c.i, c.j, 2, 2), c.valid) << c.ret << " " << c.i << " " << c.j;
        if (!c.valid) {
            // Only indices outside their range give NaN; a bad output number gives
            // kSpreadUnknownOutput instead.
            EXPECT_TRUE(std::isnan(b.greek(c.ret, c.i, c.j)));
        }
    }
}

TEST(BasketSpread, CallersArraysAreNeverWritten) {
    const Baskets b;
    // Every output from 0 to 8 is asked for at i 2 and j 3, and each time the copy's price,
    // volatility, correlation and time arrays are compared with the original's.
    for (int ret = 0; ret <= 8; ++ret) {
        Baskets copy = b;
        copy.greek(ret, 2, 3);
        EXPECT_EQ(copy.FA, b.FA);
        EXPECT_EQ(copy.FB, b.FB);
        EXPECT_EQ(copy.sA, b.sA);
        EXPECT_EQ(copy.sB, b.sB);
        EXPECT_EQ(copy.C, b.C);
        EXPECT_EQ(copy.TsA, b.TsA);
        EXPECT_EQ(copy.TsB, b.TsB);
    }
}

}  // namespace
