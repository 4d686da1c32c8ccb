// Swaptions: parity against the discounted forward swap value, equal forwards against one
// European option scaled by the annuity, every sensitivity against finite differences of the
// value (in the settings where the routine's formula is exact), and the monthly fixed prices.
#include "models/rates/swaption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/models/rates/strip_reference.h"

namespace {

struct Deal {
    std::vector<double> fwd, qty, swaptime, rates;
    double swapvol, strike, int_rt, expiry;
    int opttype;
    int n() const { return static_cast<int>(fwd.size()); }
};

struct Outputs {
    double price, vega, rho, theta;
    std::vector<double> delta, gamma, charm, vanna;
};

Outputs run(const Deal& d, const std::vector<double>* strikes = nullptr) {
    Outputs o{0, 0, 0, 0, std::vector<double>(d.n()), std::vector<double>(d.n()), std::vector<double>(d.n()),
              std::vector<double>(d.n())};
    const SwaptionResult r{&o.price, o.delta.data(), o.gamma.data(), o.charm.data(), o.vanna.data(), &o.vega, &o.rho, &o.theta};
    if (strikes != nullptr) {
        swaption1(d.fwd.data(), d.qty.data(), d.swaptime.data(), d.rates.data(), d.swapvol, strikes->data(), d.int_rt,
                  d.expiry, d.n(), d.opttype, r);
    } else {
        swaption(d.fwd.data(), d.qty.data(), d.swaptime.data(), d.rates.data(), d.swapvol, d.strike, d.int_rt, d.expiry,
                 d.n(), d.opttype, r);
    }
    return o;
}

const Deal kDeal{{50, 52, 51, 53}, {1000, 1200, 900, 1100}, {0.5, 0.58, 0.67, 0.75}, {0.05, 0.052, 0.054, 0.056},
                 0.3, 51, 0.05, 0.4, 1};

double discount(double y, double t) { return t <= 0 ? 1.0 : std::pow(1 + y / 2, -2 * t); }

template <class Change>
Deal changed(Deal d, Change change) {
    change(d);
    return d;
}

// Payer less receiver is the swap's value at expiry, discounted to today, per unit quantity.
TEST(Swaption, ParityWithTheForwardSwap) {
    const Deal early = changed(kDeal, [](Deal& d) { d.swaptime = {0, -0.1, 0.2, 0.3}; });  // settled months: no discount
    for (const Deal& d : {kDeal, early}) {
        double swap = 0, total = 0;
        for (int i = 0; i < d.n(); ++i) {
            swap += discount(d.rates[i], d.swaptime[i]) / discount(d.int_rt, d.expiry) * d.qty[i] * (d.fwd[i] - d.strike);
            total += d.qty[i];
        }
        const double want = std::exp(-d.int_rt * d.expiry) * swap / total;
        const double put = run(changed(d, [](Deal& x) { x.opttype = 0; })).price;
        EXPECT_NEAR(run(d).price - put, want, 1e-9);
        EXPECT_EQ(run(changed(d, [](Deal& x) { x.opttype = 2; })).price, run(d).price) << "any nonzero type is a call";
    }
}

TEST(Swaption, EqualForwardsAreOneOptionOnTheAnnuity) {
    const Deal d = changed(kDeal, [](Deal& x) { x.fwd = {52, 52, 52, 52}; });
    double h = 0, total = 0;
    for (int i = 0; i < d.n(); ++i) {
        h += discount(d.rates[i], d.swaptime[i]) * d.qty[i];
        total += d.qty[i];
    }
    const double annuity = h / (total * discount(d.int_rt, d.expiry));
    for (int type : {0, 1}) {
        const double want = annuity * rates_reference::black(52, d.strike, d.expiry, d.int_rt, d.swapvol, type != 0);
        EXPECT_NEAR(run(changed(d, [&](Deal& x) { x.opttype = type; })).price, want, 1e-5) << type;
    }
}

// The closed-form sensitivities are slopes of the exact normal; the value's own five-term normal
// has slopes that differ by about 1e-5 of the price, which bounds the agreement below.

// Each month's delta is the change of the whole deal's value with that month's forward, per unit
// of its quantity; gamma, vanna and the delta decay move that delta by the swap price, the
// volatility and time.
TEST(Swaption, MonthlySensitivitiesByDifferences) {
    const double step = 1e-3;
    const auto total_value = [](const Deal& d) {
        double total = 0;
        for (double q : d.qty) total += q;
        return run(d).price * total;
    };
    // Flat rates keep the weights unchanged as time passes, where the delta decay is exact.
    const Deal flat = changed(kDeal, [](Deal& x) { x.rates.assign(4, x.int_rt); });
    for (const Deal& d : {kDeal, changed(kDeal, [](Deal& x) { x.opttype = 0; })}) {
        const Outputs o = run(d);
        const Outputs f = run(changed(flat, [&](Deal& x) { x.opttype = d.opttype; }));
        for (int j = 0; j < d.n(); ++j) {
            const auto at_fwd = [&](double by) { return total_value(changed(d, [&](Deal& x) { x.fwd[j] += by; })); };
            EXPECT_NEAR(o.delta[j], (at_fwd(step) - at_fwd(-step)) / (2 * step) / d.qty[j], 3e-5) << j;
            const auto shifted = [&](double by) { return run(changed(d, [&](Deal& x) { for (double& v : x.fwd) v += by; })).delta[j]; };
            EXPECT_NEAR(o.gamma[j], (shifted(step) - shifted(-step)) / (2 * step), 1e-7) << j;
            const auto at_vol = [&](double by) { return run(changed(d, [&](Deal& x) { x.swapvol += by; })).delta[j]; };
            EXPECT_NEAR(o.vanna[j], (at_vol(step) - at_vol(-step)) / (2 * step), 1e-6) << j;
            const auto later = [&](double by) {
                return run(changed(flat, [&](Deal& x) {
                    x.opttype = d.opttype;
                    x.expiry -= by;
                    for (double& t : x.swaptime) t -= by;
                })).delta[j];
            };
            EXPECT_NEAR(f.charm[j], (later(step) - later(-step)) / (2 * step), 1e-6) << j;
        }
    }
}

// The strip sensitivities; with equal forwards the swap price does not move with the rates or
// time, where the annuity terms of rho and theta are exact.
TEST(Swaption, StripSensitivitiesByDifferences) {
    const double step = 1e-4;
    for (int type : {0, 1}) {
        const Deal d = changed(kDeal, [&](Deal& x) { x.opttype = type; x.fwd.assign(4, 52); });
        const Outputs o = run(d);
        const auto price = [&](auto change) { return run(changed(d, change)).price; };
        EXPECT_NEAR(o.vega, (price([&](Deal& x) { x.swapvol += step; }) - price([&](Deal& x) { x.swapvol -= step; })) / (2 * step), 2e-4);
        const auto at_rates = [&](double by) {
            return price([&](Deal& x) {
                x.int_rt += by;
                for (double& r : x.rates) r += by;
            });
        };
        EXPECT_NEAR(o.rho, (at_rates(step) - at_rates(-step)) / (2 * step), 1e-6);
        const auto later = [&](double by) {
            return price([&](Deal& x) {
                x.expiry -= by;
                for (double& t : x.swaptime) t -= by;
            });
        };
        EXPECT_NEAR(o.theta, (later(step) - later(-step)) / (2 * step), 1e-4);
    }
}

// No volatility: the discounted intrinsic value on the swap price. A negative one is refused.
TEST(Swaption, VolatilityAtAndBelowZero) {
    const Deal d = changed(kDeal, [](Deal& x) { x.fwd.assign(4, 52); x.swapvol = 0; });
    double h = 0, total = 0;
    for (int i = 0; i < d.n(); ++i) {
        h += discount(d.rates[i], d.swaptime[i]) * d.qty[i];
        total += d.qty[i];
    }
    const double intrinsic = h / (total * discount(d.int_rt, d.expiry)) * std::exp(-d.int_rt * d.expiry) * (52 - d.strike);
    EXPECT_NEAR(run(d).price, intrinsic, 1e-12);
    EXPECT_EQ(run(changed(d, [](Deal& x) { x.opttype = 0; })).price, 0.0);
    const Outputs refused = run(changed(kDeal, [](Deal& x) { x.swapvol = -0.3; }));
    for (double x : {refused.price, refused.vega, refused.rho, refused.theta, refused.delta[0], refused.gamma[1],
                     refused.charm[2], refused.vanna[3]}) {
        EXPECT_TRUE(std::isnan(x));
    }
}

TEST(Swaption, MonthlyFixedPrices) {
    const std::vector<double> same(4, kDeal.strike);
    const Outputs one = run(kDeal, &same), plain = run(kDeal);
    EXPECT_NEAR(one.price, plain.price, 1e-12);
    EXPECT_NEAR(one.rho, plain.rho, 1e-12);
    EXPECT_NEAR(one.charm[2], plain.charm[2], 1e-12);
    // Different prices count as their weighted average, the weights those of the swap price.
    const std::vector<double> strikes{49, 50, 53, 54};
    double h = 0, kw = 0;
    for (int i = 0; i < 4; ++i) {
        const double a = discount(kDeal.rates[i], kDeal.swaptime[i]) * kDeal.qty[i];
        h += a;
        kw += a * strikes[i];
    }
    EXPECT_NEAR(run(kDeal, &strikes).price, run(changed(kDeal, [&](Deal& x) { x.strike = kw / h; })).price, 1e-12);
}

}  // namespace
