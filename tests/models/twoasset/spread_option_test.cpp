// Spread option: the quadrature rule, closed forms where they exist (exchange options, a nearly
// riskless second asset, the one-factor limit), parity and the strike flip, every sensitivity
// against differences of the value, the short-time and correlation rules, the state each
// sensitivity leaves, per-thread state, and the worksheet functions through the add-in.
#include "models/twoasset/spread_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "numerics/normal.h"
#include "tests/addin/addin_fixture.h"

namespace {

constexpr double kH = 0x1p-15;  // the models' bump

struct Market {
    double A, B, K, r, qA, qB, sA, sB, rho, T;
};

double price(const Market& m, int opt, int ret) {
    return sprdopt_carry(m.A, m.B, m.K, m.r, m.qA, m.qB, m.sA, m.sB, m.rho, m.T, opt, ret);
}
double quad(const Market& m, double rho, int opt, int ret) {
    return spread_quad(m.A, m.B, m.K, m.r, m.qA, m.qB, m.sA, m.sB, rho, m.T, opt, ret);
}
double perfect(const Market& m, double rho, int opt, int ret) {
    return spread_perfect(m.A, m.B, m.K, m.r, m.qA, m.qB, m.sA, m.sB, rho, m.T, opt, ret);
}

// One rate for discounting and both carries.
Market one_rate(double A, double B, double K, double r, double sA, double sB, double rho,
                double T) {
    return {A, B, K, r, r, r, sA, sB, rho, T};
}

double exact_n(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Margrabe's option to exchange B for A (call) or A for B (put), with carries qA, qB.
double margrabe(double A, double B, double qA, double qB, double sA, double sB, double rho,
                double T, bool call) {
    const double s = std::sqrt((sA * sA + sB * sB - 2 * rho * sA * sB) * T);
    const double fa = A * std::exp(-qA * T), fb = B * std::exp(-qB * T);
    const double d1 = (std::log(fa / fb) + s * s / 2) / s, d2 = d1 - s;
    return call ? fa * exact_n(d1) - fb * exact_n(d2) : fb * exact_n(-d2) - fa * exact_n(-d1);
}

TEST(SpreadOption, QuadratureTables) {
    const int mid = kSpreadNodes / 2;
    EXPECT_EQ(spread_nodes[0], 4.573341);
    EXPECT_EQ(spread_nodes[kSpreadNodes - 1], -4.573341);
    EXPECT_EQ(spread_nodes[mid], 2.242078e-44);
    EXPECT_EQ(spread_weights[mid], 0.1676855);
    EXPECT_EQ(spread_weights[1], 6.706174e-10);
    double sum = 0;
    for (int i = 0; i < kSpreadNodes; ++i) {
        if (i > 0) {
            EXPECT_LT(spread_nodes[i], spread_nodes[i - 1]) << i;
        }
        if (i != mid) {
            EXPECT_EQ(spread_nodes[i], -spread_nodes[kSpreadNodes - 1 - i]) << i;
        }
        EXPECT_EQ(spread_weights[i], spread_weights[kSpreadNodes - 1 - i]) << i;
        sum += spread_weights[i];
    }
    // Close to sqrt(pi) = 1.7724538509, but the rule's own sum.
    EXPECT_NEAR(sum, 1.7724541, 5e-8);
    // How the rule was built: each weight is the node's share of the spacing times exp(-node^2),
    // to about 2e-5 (a slipped digit in a node moves its neighbours' spacing by far more).
    double second_moment = 0;
    for (int i = 0; i < kSpreadNodes; ++i) {
        const double x = spread_nodes[i];
        second_moment += spread_weights[i] * x * x;
        if (i == 0 || i == kSpreadNodes - 1) continue;
        const double spacing = (spread_nodes[i - 1] - spread_nodes[i + 1]) / 2;
        EXPECT_NEAR(spread_weights[i] / (spacing * std::exp(-x * x)), 1.0, 2.5e-5) << i;
    }
    // The integral of x^2 exp(-x^2) is sqrt(pi) / 2 = 0.88622693.
    EXPECT_NEAR(second_moment, std::sqrt(std::acos(-1.0)) / 2, 1e-7);
}

TEST(SpreadOption, LognormalDensityReadsTheState) {
    spread_setup(100, 90, 5, 0.05, 0.05, 0.05, 0.3, 0.25, 0.5, 0.8);
    const SpreadState& s = spread_state();
    // The density's own digits and order of operations, to the last bit.
    for (double x : {40.0, 77.7, 90.0, 93.1, 101.3, 150.0, 260.0}) {
        const double z = std::log(x) - s.m2;
        const double want = std::exp(-z * z / (2 * s.s2T * s.s2T)) / (2.506628274631 * s.s2T) / x;
        EXPECT_EQ(lognorm_pdf(x), want) << x;
    }
    // A density: integrates to one (trapezoid in log x over +-12 deviations).
    double total = 0;
    const int n = 4000;
    const double lo = s.m2 - 12 * s.s2T, du = 24 * s.s2T / n;
    for (int i = 0; i <= n; ++i) {
        const double x = std::exp(lo + i * du);
        total += (i == 0 || i == n ? 0.5 : 1.0) * lognorm_pdf(x) * x * du;
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
}

// True mathematics: closed forms the 55-node rule (and the polynomial normal) must reach.
struct ClosedFormRow {
    const char* note;
    double got;
    double want;
    double tol;
};

// The polynomial normal is good to 7.5e-8: on prices near 100, some 1e-5 in a value.
constexpr double kPolyNormalTol = 3e-5;
// The one-factor payoff's kink between fixed nodes costs up to a few parts in a thousand.
constexpr double kKinkTol = 0.05;

TEST(SpreadOption, ClosedForms) {
    const double T = 0.75;
    const Market carry{100, 95, 0, 0.05, 0.02, 0.08, 0.35, 0.2, 0.3, T};
    const ClosedFormRow rows[] = {
        {"exchange call, one rate", sprdopt(100, 95, 0, 0.05, 0.3, 0.25, 0.5, T, 1, 0),
         margrabe(100, 95, 0.05, 0.05, 0.3, 0.25, 0.5, T, true), kPolyNormalTol},
        {"exchange put, negative correlation", sprdopt(100, 95, 0, 0.05, 0.3, 0.25, -0.5, T, 0, 0),
         margrabe(100, 95, 0.05, 0.05, 0.3, 0.25, -0.5, T, false), kPolyNormalTol},
        {"exchange call, separate carries", price(carry, 1, 0),
         margrabe(100, 95, 0.02, 0.08, 0.35, 0.2, 0.3, T, true), kPolyNormalTol},
        {"exchange put, separate carries, B the first asset",
         sprdopt_carry(95, 100, -0.0, 0.05, 0.08, 0.02, 0.2, 0.35, 0.3, T, 0, 0),
         margrabe(95, 100, 0.08, 0.02, 0.2, 0.35, 0.3, T, false), kPolyNormalTol},
        // B nearly riskless: a call on A struck at B's forward plus K.
        {"riskless B: vanilla call", sprdopt(100, 90, 5, 0.05, 0.3, 1e-6, 0.0, T, 1, 0),
         margrabe(100, 95, 0.05, 0.05, 0.3, 0, 0, T, true), kPolyNormalTol},
        {"riskless B: vanilla put", sprdopt(100, 90, 5, 0.05, 0.3, 1e-6, 0.0, T, 0, 0),
         margrabe(100, 95, 0.05, 0.05, 0.3, 0, 0, T, false), kPolyNormalTol},
        // One factor: the kinked payoff on 55 fixed nodes is cruder.
        {"perfect correlation, exchange call, carries",
         spread_perfect_value(100, 95, 0, 0.05, 0.02, 0.08, 0.35, 0.2, 0.999, T, 1),
         margrabe(100, 95, 0.02, 0.08, 0.35, 0.2, 1.0, T, true), kKinkTol},
        {"perfect anticorrelation, exchange put, carries",
         spread_perfect_value(100, 95, 0, 0.05, 0.02, 0.08, 0.35, 0.2, -0.999, T, 0),
         margrabe(100, 95, 0.02, 0.08, 0.35, 0.2, -1.0, T, false), kKinkTol},
        {"rho = 1 through the entry, one rate", sprdopt(100, 95, 0, 0.05, 0.3, 0.2, 1.0, T, 1, 0),
         margrabe(100, 95, 0.05, 0.05, 0.3, 0.2, 1.0, T, true), kKinkTol},
    };
    for (const ClosedFormRow& row : rows) {
        EXPECT_NEAR(row.got, row.want, row.tol) << row.note;
    }
}

TEST(SpreadOption, PutCallParityOfTheValue) {
    for (double K : {5.0, -5.0, 0.0}) {
        for (double rho : {-0.6, 0.3, 0.999}) {
            const Market one = one_rate(100, 90, K, 0.05, 0.3, 0.25, rho, 0.8);
            const double df = std::exp(-one.r * one.T);
            EXPECT_NEAR(price(one, 0, 0) - price(one, 1, 0), df * (one.B + K - one.A), 1e-12)
                << "one rate, K " << K << " rho " << rho;
            const Market c{100, 90, K, 0.05, 0.01, 0.09, 0.3, 0.25, rho, 0.8};
            const double forward_gap = std::exp(-c.qB * c.T) * c.B + std::exp(-c.r * c.T) * K -
                                       std::exp(-c.qA * c.T) * c.A;
            EXPECT_NEAR(price(c, 0, 0) - price(c, 1, 0), forward_gap, 1e-12)
                << "carries, K " << K << " rho " << rho;
        }
    }
}

// RetType k on the option with A and B exchanged.
int exchanged(int ret) {
    switch (ret) {
        case kSpreadDeltaA: return kSpreadDeltaB;
        case kSpreadDeltaB: return kSpreadDeltaA;
        case kSpreadGammaA: return kSpreadGammaB;
        case kSpreadGammaB: return kSpreadGammaA;
        case kSpreadVegaA: return kSpreadVegaB;
        case kSpreadVegaB: return kSpreadVegaA;
        case kSpreadCharmA: return kSpreadCharmB;
        case kSpreadCharmB: return kSpreadCharmA;
        case kSpreadVannaAA: return kSpreadVannaBB;
        case kSpreadVannaBB: return kSpreadVannaAA;
        case kSpreadVannaBA: return kSpreadVannaAB;
        case kSpreadVannaAB: return kSpreadVannaBA;
        default: return ret;
    }
}

// A call on A - B - K with K < 0 is the put on B - A - |K|, and each RetType still names the
// asset passed as A or B.
TEST(SpreadOption, NegativeStrikeIsTheExchangedOption) {
    const Market m{100, 90, -4, 0.05, 0.03, 0.06, 0.3, 0.25, 0.4, 0.8};
    const Market swapped{m.B, m.A, -m.K, m.r, m.qB, m.qA, m.sB, m.sA, m.rho, m.T};
    for (int ret = 0; ret <= kSpreadVannaAB; ++ret) {
        EXPECT_EQ(price(m, 1, ret), price(swapped, 0, exchanged(ret))) << "call, RetType " << ret;
        EXPECT_EQ(price(m, 0, ret), price(swapped, 1, exchanged(ret))) << "put, RetType " << ret;
        // Both entries agree below |rho| = 0.999.
        const Market one = one_rate(100, 90, -4, 0.05, 0.3, 0.25, 0.4, 0.8);
        EXPECT_EQ(sprdopt(100, 90, -4, 0.05, 0.3, 0.25, 0.4, 0.8, 0, ret), price(one, 0, ret))
            << ret;
    }
    // The flip turns OptType into 1 - OptType: 2 prices a call without a flip, a put-turned-call
    // with one (so again a call on B - A - |K|), and 1 turns into the put.
    EXPECT_EQ(price(m, 2, 0), price(swapped, -1, 0));
    EXPECT_EQ(price(m, 2, 0), price(swapped, 1, 0));
    EXPECT_EQ(price(swapped, 2, 0), price(swapped, 1, 0));
}

// What an outer difference moves.
enum Input { kPriceA, kPriceB, kVolA, kVolB, kCorrel, kRates, kTime };

Market moved(Market m, Input by, double d) {
    switch (by) {
        case kPriceA: m.A += d; break;
        case kPriceB: m.B += d; break;
        case kVolA: m.sA += d; break;
        case kVolB: m.sB += d; break;
        case kCorrel: m.rho += d; break;
        case kRates: m.r += d, m.qA += d, m.qB += d; break;
        case kTime: m.T += d; break;
    }
    return m;
}

// RetType `ret` is sign * d(RetType `of`)/d(by); steps independent of the models' 2^-15.
struct DiffRow {
    int ret;
    int of;
    Input by;
    double sign;
    double step;
    double rel_tol;
};

// Tolerances: the values' polynomial normal limits first derivatives to about 1e-6, second
// ones a little more; the put's rate and time corrections read the last (- bumped) set-up.
constexpr double kFirst = 1e-5, kSecond = 2e-5, kLagged = 2e-4;

const DiffRow kDiffRows[] = {
    {kSpreadDeltaA, kSpreadValue, kPriceA, 1, 1e-2, kFirst},
    {kSpreadDeltaB, kSpreadValue, kPriceB, 1, 1e-2, kFirst},
    {kSpreadGammaA, kSpreadDeltaA, kPriceA, 1, 1e-2, kSecond},
    {kSpreadGammaB, kSpreadDeltaB, kPriceB, 1, 1e-2, kSecond},
    {kSpreadVegaA, kSpreadValue, kVolA, 1, 1e-4, kFirst},
    {kSpreadVegaB, kSpreadValue, kVolB, 1, 1e-4, kFirst},
    {kSpreadCorrelation, kSpreadValue, kCorrel, 1, 1e-4, kFirst},
    {kSpreadRate, kSpreadValue, kRates, 1, 1e-4, kLagged},
    {kSpreadTheta, kSpreadValue, kTime, -1, 1e-4, kLagged},
    {kSpreadCharmA, kSpreadDeltaA, kTime, -1, 1e-4, kLagged},
    {kSpreadCharmB, kSpreadDeltaB, kTime, -1, 1e-4, kLagged},
    {kSpreadCrossGamma, kSpreadDeltaA, kPriceB, 1, 1e-2, kSecond},
    {kSpreadVannaAA, kSpreadDeltaA, kVolA, 1, 1e-4, kSecond},
    {kSpreadVannaBB, kSpreadDeltaB, kVolB, 1, 1e-4, kSecond},
    {kSpreadVannaBA, kSpreadDeltaB, kVolA, 1, 1e-4, kSecond},
    {kSpreadVannaAB, kSpreadDeltaA, kVolB, 1, 1e-4, kSecond},
};

struct Scenario {
    const char* note;
    Market m;
    int opt;
};

const Scenario kScenarios[] = {
    {"call, one rate", one_rate(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 0.8), 1},
    {"put, one rate, negative correlation", one_rate(100, 90, 5, 0.05, 0.3, 0.25, -0.4, 0.8), 0},
    {"call, negative strike", one_rate(95, 100, -8, 0.04, 0.25, 0.35, 0.3, 1.2), 1},
    {"put, negative strike", one_rate(95, 100, -8, 0.04, 0.25, 0.35, 0.3, 1.2), 0},
    {"call, separate carries", {100, 90, 3, 0.05, 0.02, 0.07, 0.3, 0.25, 0.6, 0.8}, 1},
    {"put, separate carries", {100, 90, 3, 0.05, 0.02, 0.07, 0.3, 0.25, 0.6, 0.8}, 0},
    {"put, separate carries, negative strike",
     {100, 90, -3, 0.05, 0.02, 0.07, 0.3, 0.25, 0.6, 0.8},
     0},
};

TEST(SpreadOption, SensitivitiesAgreeWithDifferencesOfTheValue) {
    for (const Scenario& s : kScenarios) {
        for (const DiffRow& row : kDiffRows) {
            const double up = price(moved(s.m, row.by, row.step), s.opt, row.of);
            const double down = price(moved(s.m, row.by, -row.step), s.opt, row.of);
            const double want = row.sign * (up - down) / (2 * row.step);
            const double got = price(s.m, s.opt, row.ret);
            EXPECT_NEAR(got, want, row.rel_tol * std::fabs(want) + 1e-7)
                << s.note << ", RetType " << row.ret;
        }
    }
}

// The integrands' closed-form derivatives against differences of their integrals, each side on
// its own set-up: the density moves with B2, so integrals are compared, not integrands.
TEST(SpreadOption, IntegrandsAreDerivativesOfTheirIntegrals) {
    struct Pair {
        const char* note;
        SpreadIntegrand derivative, of;
        bool in_B2;  // else in A1
        double rel_tol;
    };
    const Pair pairs[] = {
        {"cond_delta_first", cond_delta_first, cond_call, false, kFirst},
        {"cond_gamma_first", cond_gamma_first, cond_delta_first, false, kSecond},
        {"cond_delta_int", cond_delta_int, cond_call, true, kFirst},
        {"cond_gamma_int", cond_gamma_int, cond_delta_int, true, kSecond},
    };
    const Market markets[] = {
        {100, 90, 5, 0.05, 0.03, 0.06, 0.3, 0.25, 0.5, 0.8},
        {100, 90, 2, 0.05, 0.05, 0.05, 0.3, 0.25, -0.7, 0.5},
        {80, 100, 10, 0.03, 0.03, 0.03, 0.4, 0.2, 0.0, 2.0},
        {100, 98, 0.5, 0.05, 0.05, 0.05, 0.25, 0.3, 0.95, 0.3},
    };
    for (const Market& m : markets) {
        const auto integral = [&m](SpreadIntegrand f, double dA, double dB) {
            spread_setup(m.A + dA, m.B + dB, m.K, m.r, m.qA, m.qB, m.sA, m.sB, m.rho, m.T);
            return spread_expectation(spread_quadrature(f));
        };
        for (const Pair& p : pairs) {
            const double h = 1e-2;
            const double dA = p.in_B2 ? 0 : h, dB = p.in_B2 ? h : 0;
            const double want = (integral(p.of, dA, dB) - integral(p.of, -dA, -dB)) / (2 * h);
            const double got = integral(p.derivative, 0, 0);
            EXPECT_NEAR(got, want, p.rel_tol * std::fabs(want) + 1e-7)
                << p.note << ", rho " << m.rho;
        }
    }
}

TEST(SpreadOption, ShortTimeRule) {
    struct Row {
        const char* note;
        double T;
        int opt, ret;
        double want;
    };
    const double below = std::nextafter(kH, 0.0);
    const Row rows[] = {
        {"expired call is intrinsic", 0, 1, 0, 100 - 90 - 5},
        {"expired put is intrinsic", 0, 0, 0, 0},
        {"expired put in the money", 0, 0, 1, 0},
        {"just under 2^-15 years counts as expired", below, 1, 0, 5},
        {"expired sensitivity is zero", below, 1, kSpreadDeltaA, 0},
        {"expired vanna is zero", 0, 1, kSpreadVannaAB, 0},
        {"negative time is zero", -0.5, 1, 0, 0},
        {"NaN time is zero", std::nan(""), 1, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, row.T, row.opt, row.ret), row.want)
            << row.note;
    }
    EXPECT_EQ(sprdopt(90, 100, 5, 0.05, 0.3, 0.25, 0.5, 0, 0, 0), 15.0);
    // From 2^-15 on it is priced: the at-the-money call is worth something.
    EXPECT_GT(sprdopt(100, 95, 5, 0.05, 0.3, 0.25, 0.5, kH, 1, 0), 0.0);
    EXPECT_EQ(spread_intrinsic(100, 90, -5, 1), 15.0);
    EXPECT_EQ(spread_intrinsic(100, 90, -5, 0), 0.0);
}

TEST(SpreadOption, CorrelationRouting) {
    const Market m = one_rate(100, 90, 5, 0.05, 0.3, 0.25, 0.0, 0.8);
    const auto at = [&m](double rho) {
        Market x = m;
        x.rho = rho;
        return x;
    };
    const auto one = [&m](double rho, int ret) {
        return sprdopt(m.A, m.B, m.K, m.r, m.sA, m.sB, rho, m.T, 1, ret);
    };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (int ret = 0; ret <= kSpreadVannaAB; ++ret) {
        // |rho| = 0.999 is the quadrature alone.
        EXPECT_EQ(one(0.999, ret), quad(m, 0.999, 1, ret)) << ret;
        EXPECT_EQ(one(-0.999, ret), quad(m, -0.999, 1, ret)) << ret;
        const bool interpolated = ret <= kSpreadGammaB || ret >= kSpreadCharmA;
        if (ret == kSpreadCorrelation) {
            EXPECT_EQ(one(1.0, ret), quad(m, 0.9999, 1, ret));
            EXPECT_EQ(one(-1.2, ret), quad(m, -0.9999, 1, ret));
        } else if (interpolated) {
            const double w = perfect(m, 0.999, 1, ret), v = quad(m, 0.999, 1, ret);
            EXPECT_NEAR(one(1.0, ret), w, 1e-12 * (1 + std::fabs(w))) << ret;
            const double wn = perfect(m, -0.999, 1, ret);
            EXPECT_NEAR(one(-1.0, ret), wn, 1e-12 * (1 + std::fabs(wn))) << ret;
            // Linear beyond: 1.5 is (1.5 - 0.999) / 0.001 of the way from v to w.
            EXPECT_NEAR(one(1.5, ret), v + (w - v) * 501, 1e-9 * (1 + std::fabs(w - v) * 501))
                << ret;
        } else {
            // Vegas, rate and theta use the quadrature at rho itself (degenerate at |rho| >= 1).
            EXPECT_TRUE(same(one(1.0, ret), quad(m, 1.0, 1, ret))) << ret;
            EXPECT_TRUE(same(one(1.5, ret), quad(m, 1.5, 1, ret))) << ret;
        }
        // The carry entry takes RetType 10 and above at rho itself.
        if (ret >= kSpreadCharmA) {
            EXPECT_TRUE(same(price(at(1.0), 1, ret), quad(m, 1.0, 1, ret))) << ret;
        }
    }
    // Interpolation halfway between 0.999 and 1.
    const double v = quad(m, 0.999, 1, 0), w = perfect(m, 0.999, 1, 0);
    EXPECT_NEAR(one(0.9995, 0), (v + w) / 2, 1e-9);
    EXPECT_NEAR(price(at(0.9995), 1, 0), (v + w) / 2, 1e-9);
    // The perfect model has no correlation sensitivity.
    EXPECT_EQ(perfect(m, 0.999, 1, kSpreadCorrelation), 0.0);
}

TEST(SpreadOption, UnknownRetTypeGivesTheMarker) {
    const Market m = one_rate(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 0.8);
    for (int ret : {-1, 17, 100}) {
        for (int opt : {0, 1}) {
            EXPECT_EQ(quad(m, 0.5, opt, ret), kSpreadUnknownOutput) << ret;
            EXPECT_EQ(perfect(m, 0.999, opt, ret), kSpreadUnknownOutput) << ret;
            EXPECT_EQ(sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 0.8, opt, ret),
                      kSpreadUnknownOutput);
            EXPECT_EQ(sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 1.0, 0.8, opt, ret),
                      kSpreadUnknownOutput);
        }
    }
}

// The state a sensitivity leaves behind: base set-up first, then + bump, then - bump, so the
// last set-up is the - bump's (the put's corrections read it).
TEST(SpreadOption, StateLeftByEachSensitivity) {
    const Market m{100, 90, 5, 0.05, 0.03, 0.06, 0.3, 0.25, 0.5, 0.8};
    struct Row {
        int ret;
        double K;
        double SpreadState::*field;
        double want;
    };
    const Row rows[] = {
        {kSpreadValue, 5, &SpreadState::T, m.T},
        {kSpreadGammaB, 5, &SpreadState::B2, m.B},
        {kSpreadVegaA, 5, &SpreadState::s1, m.sA - kH},
        {kSpreadVegaA, -5, &SpreadState::s2, m.sA - kH},  // after the flip A integrates
        {kSpreadVegaB, 5, &SpreadState::s2, m.sB - kH},
        {kSpreadCorrelation, 5, &SpreadState::rho, m.rho - 1e-8},
        {kSpreadRate, 5, &SpreadState::q2, m.qB - kH},
        {kSpreadTheta, 5, &SpreadState::T, m.T - kH},
        {kSpreadCharmA, 5, &SpreadState::T, m.T - kH},
        {kSpreadCharmB, -5, &SpreadState::T, m.T - kH},
        {kSpreadCrossGamma, 5, &SpreadState::B2, m.B - kH},
        {kSpreadCrossGamma, -5, &SpreadState::B2, m.A - kH},
        {kSpreadVannaBA, 5, &SpreadState::s1, m.sA - kH},
        {kSpreadVannaAB, -5, &SpreadState::s1, m.sB - kH},
    };
    for (const Row& row : rows) {
        Market x = m;
        x.K = row.K;
        quad(x, x.rho, 0, row.ret);
        EXPECT_EQ(spread_state().*row.field, row.want) << "RetType " << row.ret << ", K " << row.K;
    }
}

// Each thread prices with its own state: concurrent sensitivities do not disturb each other.
TEST(SpreadOption, ThreadsKeepTheirOwnState) {
    const Market a = one_rate(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 0.8);
    const Market b{50, 70, -10, 0.02, 0.01, 0.04, 0.5, 0.15, -0.3, 3.0};
    const double want_a = price(a, 0, kSpreadCharmA), want_b = price(b, 0, kSpreadTheta);
    int wrong_a = 0, wrong_b = 0;
    std::thread ta([&] {
        for (int i = 0; i < 300; ++i) wrong_a += price(a, 0, kSpreadCharmA) != want_a;
    });
    std::thread tb([&] {
        for (int i = 0; i < 300; ++i) wrong_b += price(b, 0, kSpreadTheta) != want_b;
    });
    ta.join();
    tb.join();
    EXPECT_EQ(wrong_a, 0);
    EXPECT_EQ(wrong_b, 0);
}

using SpreadWorksheet = AddinTest;

// The cell shows the number, or the error code, expected.
void expect_shown(const Shown& got, bool is_error, double number_or_code, const std::string& note) {
    EXPECT_EQ(got.is_error, is_error) << note;
    EXPECT_EQ(is_error ? got.error : got.number, number_or_code) << note;
}

TEST_F(SpreadWorksheet, CallsThroughTheHost) {
    const std::vector<double> base = {100, 90, 5, 0.05, 0.3, 0.25, 0.5, 292.2, 1, 0};
    const double T = 292.2 / 365.25;
    struct Row {
        const char* function;
        int ret;
        bool is_error;
        double number_or_code;
    };
    const Row rows[] = {
        {"SPRDOPT", 0, false, sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, T, 1, 0)},
        {"SPRDOPT", 16, false, sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, T, 1, 16)},
        {"SPRDOPT", 17, true, xlerrNum},
        {"SPRDOPT", -1, true, xlerrNum},
        {"xSPRDOPT", 12, false, sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, T, 1, 12)},
        {"xSPRDOPT", 13, true, xlerrNum},
        {"xSPRDOPT", 16, true, xlerrNum},
    };
    for (const Row& row : rows) {
        std::vector<double> args = base;
        args[9] = row.ret;
        expect_shown(shown(call(row.function, numbers(args))), row.is_error, row.number_or_code,
                     std::string(row.function) + " RetType " + std::to_string(row.ret));
    }
}

TEST_F(SpreadWorksheet, ArgumentKinds) {
    const std::vector<double> base = {100, 90, 5, 0.05, 0.3, 0.25, 0.5, 292.2, 1, 0};
    const double value = sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 292.2 / 365.25, 1, 0);
    struct Row {
        const char* note;
        int index;
        std::function<XLOPER*(EmulatedHost&, ValueStore&)> make;
        bool is_error;
        double number_or_code;
    };
    const Row rows[] = {
        {"cell reference to a number", 6,
         [](EmulatedHost& h, ValueStore& v) {
             h.set_cell(2, 3, Cell::of(0.5));
             return v.sref(2, 3);
         },
         false, value},
        {"missing argument", 3, [](EmulatedHost&, ValueStore& v) { return v.missing(); }, true,
         xlerrValue},
        {"#N/A passed through", 4, [](EmulatedHost&, ValueStore& v) { return v.error(xlerrNA); },
         true, xlerrNA},
        {"two-cell array", 0,
         [](EmulatedHost&, ValueStore& v) {
             return v.array(1, 2, {*v.number(1), *v.number(2)});
         },
         true, xlerrValue},
        {"OptType 2.9 is a call", 8, [](EmulatedHost&, ValueStore& v) { return v.number(2.9); },
         false, value},
        {"OptType -0.5 is a put", 8, [](EmulatedHost&, ValueStore& v) { return v.number(-0.5); },
         false, sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 0.5, 292.2 / 365.25, 0, 0)},
        {"0.0111 days is expired", 7, [](EmulatedHost&, ValueStore& v) { return v.number(0.0111); },
         false, 5},
        {"negative price gives no number", 0,
         [](EmulatedHost&, ValueStore& v) { return v.number(-100); }, true, xlerrNum},
        {"correlation 1.5 extrapolates", 6,
         [](EmulatedHost&, ValueStore& v) { return v.number(1.5); }, false,
         sprdopt(100, 90, 5, 0.05, 0.3, 0.25, 1.5, 292.2 / 365.25, 1, 0)},
    };
    for (const Row& row : rows) {
        std::vector<XLOPER*> args = numbers(base);
        args[row.index] = row.make(host, values);
        expect_shown(shown(call("SPRDOPT", args)), row.is_error, row.number_or_code, row.note);
    }
}

}  // namespace
