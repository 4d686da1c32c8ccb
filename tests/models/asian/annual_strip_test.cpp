// Annual strip of daily options: the daily options against an independent enumeration of the
// windows priced by the European kernel, the allotment modes against each other and against the full strip, the index
// sort, the capacity and result-code refusals, and expired days.
#include "models/asian/annual_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "models/vanilla/european.h"

namespace {

// One daily option by the European kernel on a forward (yield = rate), time in days.
double kernel_value(double F, double K, double days, double r, double sigma, bool call) {
    double sens[7];
    return call ? bs_call_greeks(F, K, days, r, r, sigma, sens)
                : bs_put_greeks(F, K, days, r, r, sigma, sens);
}

struct Contracts {
    std::vector<double> F, K, r, sigma, to_set, beg, end, qty;
    int count() const { return static_cast<int>(F.size()); }
    void add(double f, double k, double rate, double vol, double ts, double b, double e, double q) {
        F.push_back(f);
        K.push_back(k);
        r.push_back(rate);
        sigma.push_back(vol);
        to_set.push_back(ts);
        beg.push_back(b);
        end.push_back(e);
        qty.push_back(q);
    }
};

// Three contract months of daily calls, 90 options in all, 10 a day.
Contracts three_months() {
    Contracts c;
    c.add(100, 100, 0.05, 0.30, 5, 0, 30, 10);
    c.add(104, 100, 0.05, 0.25, 5, 30, 61, 10);
    c.add(97, 100, 0.04, 0.35, 5, 61, 90, 10);
    return c;
}

bool run(const Contracts& c, double Q, int flag, int code, double& out) {
    return yrstrip(c.F.data(), c.K.data(), c.r.data(), c.sigma.data(), c.to_set.data(),
                   c.beg.data(), c.end.data(), c.qty.data(), Q, flag, c.count(), code, &out);
}

double value(const Contracts& c, double Q, int flag, int code) {
    double out = -1;
    EXPECT_TRUE(run(c, Q, flag, code, out)) << code;
    return out;
}

// Σ quantity × discounted value (or forward) over every daily option, enumerated here from the
// windows: whole days from EndDays down while a whole day is left, then the part of a day.
struct Totals {
    double quantity = 0, value = 0, notional = 0;
};
Totals totals(const Contracts& c, bool call) {
    Totals t;
    for (int k = 0; k < c.count(); ++k) {
        const double d = std::exp(-c.r[k] * c.to_set[k] / 365.25);
        const auto add = [&](double days, double q) {
            t.quantity += q;
            t.value += q * d * kernel_value(c.F[k], c.K[k], days, c.r[k], c.sigma[k], call);
            t.notional += q * c.F[k];
        };
        double h = c.end[k];
        for (; h >= c.beg[k] + 1; h -= 1) add(h, c.qty[k]);
        if (h > c.beg[k]) add(h, (h - c.beg[k]) * c.qty[k]);
    }
    return t;
}

// Allotting at least the whole daily quantity takes every option in full, in every mode; pro
// rata at exactly the whole quantity does too. Values on the library's normal (7.5e-8).
TEST(AnnualStrip, FullAllotmentIsTheWholeStrip) {
    for (int flag : {0, 1}) {
        const Contracts c = three_months();
        const Totals t = totals(c, flag != 0);
        ASSERT_EQ(t.quantity, 900);
        const double tol = 1e-12 * t.value;
        EXPECT_NEAR(value(c, 5000, flag, 0), t.value, tol);
        EXPECT_NEAR(value(c, 5000, flag, 20), t.value, tol);
        EXPECT_NEAR(value(c, 900, flag, 10), t.value, tol);
        EXPECT_NEAR(value(c, 5000, flag, 1), t.value / t.notional, 1e-9);
    }
}

// For the same quantity, most valuable first >= pro rata >= least valuable first; a quantity of
// one day's options takes exactly the dearest (cheapest) day.
TEST(AnnualStrip, AllotmentModesAreOrdered) {
    const Contracts c = three_months();
    for (double Q : {1.0, 10.0, 250.0, 450.0, 899.0}) {
        const double most = value(c, Q, 1, 0), pro = value(c, Q, 1, 10), least = value(c, Q, 1, 20);
        EXPECT_GT(most, pro) << Q;
        EXPECT_GT(pro, least) << Q;
    }
    EXPECT_EQ(value(c, 0, 1, 0), 0.0);
    EXPECT_EQ(value(c, 0, 1, 20), 0.0);

    // One contract of one-day options at different expiries: the longest is dearest.
    Contracts one;
    one.add(100, 100, 0.05, 0.3, 0, 0, 20, 2);
    const auto day = [](double days) { return kernel_value(100, 100, days, 0.05, 0.3, true); };
    EXPECT_NEAR(value(one, 2, 1, 0), 2 * day(20), 1e-13);
    EXPECT_NEAR(value(one, 2, 1, 20), 2 * day(1), 1e-13);
    EXPECT_NEAR(value(one, 3, 1, 20), 2 * day(1) + day(2), 1e-13);
}

// Pro rata scales value and notional alike: its per-unit output is the strip's value per unit of
// notional whatever the annual quantity, as in the ranked modes with full allotment.
TEST(AnnualStrip, ProRataPerUnitIsPerUnitOfNotional) {
    const Contracts c = three_months();
    const Totals t = totals(c, true);
    for (double Q : {90.0, 900.0, 3000.0}) {
        EXPECT_NEAR(value(c, Q, 1, 11), t.value / t.notional, 1e-9) << Q;
        EXPECT_NEAR(value(c, Q, 1, 10), t.value * Q / 900, 1e-12 * t.value * Q / 900) << Q;
    }
}

// Sensitivities per unit of annual quantity: the kernel's, undiscounted by the payment factor.
TEST(AnnualStrip, SensitivitiesAreTheKernelsUndiscounted) {
    Contracts c;
    c.add(100, 95, 0.05, 0.3, 30, 10, 12, 4);  // options at 12 and 11 days
    for (int flag : {0, 1}) {
        for (int u = 2; u <= 8; ++u) {
            double s12[7], s11[7];
            const auto kernel = flag ? bs_call_greeks : bs_put_greeks;
            kernel(100, 95, 12, 0.05, 0.05, 0.3, s12);
            kernel(100, 95, 11, 0.05, 0.05, 0.3, s11);
            const double full = 4 * (s12[u - 2] + s11[u - 2]);
            EXPECT_NEAR(value(c, 8, flag, u), full / 8, 1e-12 * std::fabs(full)) << u;
            EXPECT_NEAR(value(c, 8, flag, 10 + u), full / 8, 1e-12 * std::fabs(full)) << u;
            EXPECT_NEAR(value(c, 16, flag, 10 + u), full / 8, 1e-12 * std::fabs(full)) << u;
        }
    }
}

// Windows that hold no whole day, and days already past.
TEST(AnnualStrip, PartDaysAndExpiredDays) {
    // Half a day: one option at EndDays with half the daily quantity.
    Contracts half;
    half.add(100, 100, 0.05, 0.3, 0, 19.5, 20, 10);
    EXPECT_NEAR(value(half, 100, 1, 0), 5 * kernel_value(100, 100, 20, 0.05, 0.3, true), 1e-13);

    // A window reaching into the past prices its days still to come only.
    Contracts partly, ahead;
    partly.add(100, 100, 0.05, 0.3, 0, -10.5, 5, 1);
    ahead.add(100, 100, 0.05, 0.3, 0, 0, 5, 1);
    for (int code : {0, 10, 20, 1, 2, 6}) {
        EXPECT_EQ(value(partly, 3, 1, code), value(ahead, 3, 1, code)) << code;
    }
    EXPECT_EQ(annual_strip_option_count(partly.beg.data(), partly.end.data(), 1), 5);

    // A window wholly past has nothing left.
    Contracts past;
    past.add(100, 100, 0.05, 0.3, 0, -1e300, 0, 1);
    EXPECT_EQ(value(past, 3, 1, 0), 0.0);
}

TEST(AnnualStrip, IndexSortOrdersEverySize) {
    std::mt19937 gen(15);
    std::uniform_int_distribution<int> pick(0, 9);  // many ties
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 31, 100, 255, 256, 365, 366}) {
        std::vector<double> values(n);
        for (double& v : values) v = pick(gen) * 0.5;
        std::vector<int> index(n);
        std::iota(index.begin(), index.end(), 0);
        annual_strip_index_sort(n, values.data(), index.data());
        std::vector<int> seen = index;
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i) << n;
        for (int i = 1; i < n; ++i) EXPECT_LE(values[index[i - 1]], values[index[i]]) << n;
    }
}

// At most 366 daily options, counted before anything is stored; result codes 0..28 without a
// units digit of 9.
TEST(AnnualStrip, CapacityAndCodes) {
    struct Case {
        const char* note;
        std::vector<std::pair<double, double>> windows;
        int code;
        bool accepted;
    };
    const Case cases[] = {
        {"366 options in one window", {{0, 366}}, 0, true},
        {"367 options in one window", {{0, 367}}, 0, false},
        {"366 options with a part day", {{0.5, 366}}, 0, true},
        {"367 with a part day", {{0.5, 367}}, 0, false},
        {"200 and 166 over two windows", {{0, 200}, {0, 166}}, 0, true},
        {"200 and 167 over two windows", {{0, 200}, {0, 167}}, 0, false},
        {"an endless window", {{0, 1e300}}, 0, false},
        {"an infinite window", {{0, INFINITY}}, 0, false},
        {"code 28", {{0, 30}}, 28, true},
        {"code 9", {{0, 30}}, 9, false},
        {"code 19", {{0, 30}}, 19, false},
        {"code 29", {{0, 30}}, 29, false},
        {"code -1", {{0, 30}}, -1, false},
        {"code 30", {{0, 30}}, 30, false},
    };
    for (const Case& c : cases) {
        Contracts k;
        for (const auto& [b, e] : c.windows) k.add(100, 100, 0.05, 0.3, 0, b, e, 1);
        double out = -7;
        EXPECT_EQ(run(k, 100, 1, c.code, out), c.accepted) << c.note;
        if (!c.accepted) {
            EXPECT_EQ(out, -7) << c.note;
        }
        if (c.accepted) {
            EXPECT_TRUE(std::isfinite(out)) << c.note;
        }
    }
}

}  // namespace
