// Options on collars: a zero-width collar against the closed form of an option on a forward, the
// collar against a cap less a floor rolled back on the same tree, which side each function takes
// and which way VolSpread goes, the bump conventions, and the refusals.
#include "models/rates/collar_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/rates/cap_option.h"
#include "tests/models/rates/strip_reference.h"

namespace {

struct Collar {
    std::vector<double> price, int_rt, vol, exp_years;
    double swap_vol, vol_spread, opt_exp, cap, floor, opt_int_rt;
    int n() const { return static_cast<int>(price.size()); }
};

const Collar kCollar{{20, 20.5, 21, 21.2}, {0.05, 0.051, 0.052, 0.053}, {0.35, 0.33, 0.31, 0.3}, {0.33, 0.41, 0.49, 0.58},
                     0.25, 0.02, 0.25, 21, 20, 0.045};

double col2(const Collar& c, int steps, int ret) {
    return xcol2(c.price.data(), c.int_rt.data(), c.vol.data(), c.exp_years.data(), c.swap_vol, c.vol_spread, c.opt_exp,
                 c.cap, c.floor, c.opt_int_rt, steps, c.n(), ret);
}
double col3(const Collar& c, int steps, int opt_type, int ret) {
    return xcol3(c.price.data(), c.int_rt.data(), c.vol.data(), c.exp_years.data(), c.swap_vol, c.vol_spread, c.opt_exp,
                 c.cap, c.floor, c.opt_int_rt, steps, c.n(), opt_type, ret);
}
double col(const Collar& c, int steps) {
    return xcol(c.price.data(), c.int_rt.data(), c.vol.data(), c.exp_years.data(), c.swap_vol, c.vol_spread, c.opt_exp,
                c.cap, c.floor, c.opt_int_rt, steps, c.n());
}

template <class Change>
Collar changed(Collar c, Change change) {
    change(c);
    return c;
}

// The option on a cap (opt_type 1) or floor (3) with a zero strike, equal quantities and the
// legs' volatilities moved by shift: the discounted expected strip, since its payoff is never
// negative.
double strip_on_tree(const Collar& c, int steps, int opt_type, double strike, double shift) {
    std::vector<double> vol = c.vol, qty(c.n(), 1.0);
    for (double& v : vol) v += shift;
    return xcap_tree(c.price.data(), c.int_rt.data(), vol.data(), c.exp_years.data(), qty.data(), c.swap_vol, c.opt_exp,
                     0, strike, c.opt_int_rt, c.opt_int_rt, steps, c.n(), opt_type);
}

// Cap = Floor: caplet less floorlet is the discounted forward, so the collar is linear in the
// factor and the option on it is Black's formula on the discounted average forward.
TEST(CollarOption, ZeroWidthCollarIsAnOptionOnTheForward) {
    const Collar c = changed(kCollar, [](Collar& x) { x.cap = x.floor = 20.8; x.vol_spread = 0; });
    double forward = 0, strike = 0;
    for (int k = 0; k < c.n(); ++k) {
        const double tau = c.exp_years[k] - c.opt_exp;
        const double g = (c.int_rt[k] * c.exp_years[k] - c.opt_int_rt * c.opt_exp) / tau;
        forward += std::exp(-g * tau) * c.price[k] / c.n();
        strike += std::exp(-g * tau) * c.cap / c.n();
    }
    for (int opt_type : {1, 0}) {
        const double want = rates_reference::black(forward, strike, c.opt_exp, c.opt_int_rt, c.swap_vol, opt_type == 1);
        EXPECT_NEAR(col3(c, 2000, opt_type, 0), want, 2e-4 * want) << opt_type;
    }
}

// The tree is linear in its terminal values: where the collar is positive at every terminal node
// its option is the cap less the floor; and the option on the collar less the option on the
// reversed collar is always the difference of the two strips.
TEST(CollarOption, CollarIsCapLessFloorOnTheSameTree) {
    const int steps = 20;  // terminal factors within e^(±0.45): the deep collar stays positive
    const Collar deep = changed(kCollar, [](Collar& x) { x.cap = 10; x.floor = 8; });
    const double s = deep.vol_spread;
    EXPECT_NEAR(col2(deep, steps, 0), strip_on_tree(deep, steps, 1, deep.cap, s) - strip_on_tree(deep, steps, 3, deep.floor, -s), 1e-12);
    for (const Collar& c : {kCollar, changed(kCollar, [](Collar& x) { x.vol_spread = -0.05; })}) {
        const double v = c.vol_spread;
        const double strips = strip_on_tree(c, 100, 1, c.cap, v) - strip_on_tree(c, 100, 3, c.floor, -v);
        EXPECT_NEAR(col2(c, 100, 0) - col3(changed(c, [](Collar& x) { x.vol_spread = -x.vol_spread; }), 100, 0, 0), strips, 1e-12) << v;
    }
}

// XCOL prices the caplets at vol − spread, XCOL2 at vol + spread; XCOL3 is long caplets for
// OptType 1 only.
TEST(CollarOption, SidesAndSpreadDirections) {
    const double xcol2_value = col2(kCollar, 100, 0);
    EXPECT_EQ(col(changed(kCollar, [](Collar& x) { x.vol_spread = -x.vol_spread; }), 100), xcol2_value);
    EXPECT_NE(col(kCollar, 100), xcol2_value);
    EXPECT_EQ(col(changed(kCollar, [](Collar& x) { x.vol_spread = 0; }), 100),
              col2(changed(kCollar, [](Collar& x) { x.vol_spread = 0; }), 100, 0));
    EXPECT_EQ(col3(kCollar, 100, 1, 0), xcol2_value);
    const double reversed = col3(kCollar, 100, 0, 0);
    EXPECT_NE(reversed, xcol2_value);
    for (int opt_type : {2, -1, 3}) EXPECT_EQ(col3(kCollar, 100, opt_type, 0), reversed) << opt_type;
    // A collar far out of the money on both sides is worth next to nothing.
    EXPECT_LT(col2(changed(kCollar, [](Collar& x) { x.cap = 1000; x.floor = 0.001; }), 100, 0), 1e-12);
}

TEST(CollarOption, BumpConventions) {
    const int steps = 200;
    const double v0 = col2(kCollar, steps, 0);
    const auto value = [&](auto change) { return col2(changed(kCollar, change), steps, 0); };
    // Rho: 0.0002 added to every rate, with no guard at a zero option rate.
    for (double rate : {0.045, 0.0}) {
        const Collar c = changed(kCollar, [&](Collar& x) { x.opt_int_rt = rate; });
        const Collar up = changed(c, [](Collar& x) {
            x.opt_int_rt += 0.0002;
            for (double& r : x.int_rt) r += 0.0002;
        });
        const double rho = col2(c, steps, 4);
        EXPECT_NEAR(rho, (col2(up, steps, 0) - col2(c, steps, 0)) / 0.0002, 1e-7) << rate;
        EXPECT_LT(rho, -0.1) << "a real sensitivity at rate " << rate;
    }
    const double e = kCollar.swap_vol * 0.001;
    EXPECT_NEAR(col2(kCollar, steps, 3), (value([&](Collar& x) { x.swap_vol += e; }) - v0) / e, 1e-7);
    const double mean_step = (20 + 20.5 + 21 + 21.2) * 0.001 / 4;
    const auto shifted = [&](double by) { return value([&](Collar& x) { for (double& p : x.price) p += by; }); };
    EXPECT_NEAR(col2(kCollar, steps, 1), (shifted(mean_step) - v0) / mean_step, 1e-7);
    EXPECT_NEAR(col2(kCollar, steps, 5), (value([](Collar& x) {
                                              x.opt_exp -= 0.001;
                                              for (double& t : x.exp_years) t -= 0.001;
                                          }) - v0) / 0.001,
                1e-7);
    EXPECT_NEAR(col2(kCollar, steps, 14), (value([](Collar& x) { x.price[3] *= 1.001; }) - v0) / (21.2 * 0.001), 1e-7);
    EXPECT_NEAR(col2(kCollar, steps, 2), (shifted(mean_step) + shifted(-mean_step) - 2 * v0) / (mean_step * mean_step), 1e-5);
}

TEST(CollarOption, CodesWithoutAnOutputAndRefusals) {
    for (int ret : {-1, 6, 10, 15}) EXPECT_EQ(col2(kCollar, 50, ret), 0.0) << ret;
    EXPECT_NE(col2(kCollar, 50, 14), 0.0);
    for (int steps : {0, 2001}) {
        EXPECT_TRUE(std::isnan(col2(kCollar, steps, 0))) << steps;
        EXPECT_TRUE(std::isnan(col(kCollar, steps))) << steps;
    }
    // A leg volatility at or below zero, on either side of the spread.
    for (double spread : {0.3, -0.3, 0.5}) {
        const Collar c = changed(kCollar, [&](Collar& x) { x.vol_spread = spread; });
        EXPECT_TRUE(std::isnan(col2(c, 50, 0))) << spread;
        EXPECT_TRUE(std::isnan(col3(c, 50, 0, 7))) << spread;
        EXPECT_TRUE(std::isnan(col(c, 50))) << spread;
    }
    EXPECT_FALSE(std::isnan(col2(changed(kCollar, [](Collar& x) { x.vol_spread = 0.29; }), 50, 0)));
    // Inputs whose arithmetic gives no number must not show as a worthless option.
    for (const Collar& c : {changed(kCollar, [](Collar& x) { x.exp_years[2] = x.opt_exp; }),
                            changed(kCollar, [](Collar& x) { x.price[0] = -20; })}) {
        EXPECT_TRUE(std::isnan(col2(c, 50, 0)));
        EXPECT_TRUE(std::isnan(col3(c, 50, 0, 0)));
        EXPECT_TRUE(std::isnan(col(c, 50)));
    }
    for (double v : {0.0, -0.25}) {
        const Collar c = changed(kCollar, [&](Collar& x) { x.swap_vol = v; });
        EXPECT_TRUE(std::isnan(col2(c, 50, 3))) << "a tree volatility of " << v;
        EXPECT_TRUE(std::isnan(col(c, 50))) << "a tree volatility of " << v;
    }
}

}  // namespace
