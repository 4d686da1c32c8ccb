// The strip models against closed forms (one month is one lognormal), parity, limits, the
// settled and under-way regimes rebuilt by hand, and the bumped sensitivities against analytic
// Black derivatives and central differences of the value.
#include "models/asian/asian_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "tests/models/path/reference_math.h"

namespace {

constexpr double kDay = 1.0 / 365.25;

struct Strip {
    std::vector<double> F, sigma, settles, t1, T, volume;
    double K = 100, r = 0.05, rho = 0.6, set_price = 0;
    int set_days = 0;
    double to_exp = 0.4;
    int opttype = 1;
    int n() const { return static_cast<int>(F.size()); }
};

// Three months, averaging ahead.
Strip three_months() {
    Strip m;
    m.F = {100, 104, 98};
    m.sigma = {0.3, 0.25, 0.35};
    m.settles = {20, 21, 22};
    m.t1 = {0.1, 0.19, 0.27};
    m.T = {0.17, 0.26, 0.35};
    m.to_exp = 0.4;
    return m;
}

// The same months under way: month 0 done, 5 of month 1's 21 days taken.
Strip under_way() {
    Strip m = three_months();
    m.t1 = {-0.1, -0.02, 0.05};
    m.T = {-0.02, 0.06, 0.14};
    m.to_exp = 0.2;
    m.set_days = 25;
    m.set_price = 101;
    return m;
}

// What under_way() leaves to price: months 1 (16 days left) and 2, at the adjusted strike.
Strip under_way_rest(const Strip& m) {
    Strip rest;
    rest.F = {104, 98};
    rest.sigma = {0.25, 0.35};
    rest.settles = {16, 22};
    rest.t1 = {0.0, 0.05};
    rest.T = {0.06, 0.14};
    if (!m.volume.empty()) rest.volume = {m.volume[1], m.volume[2]};
    rest.rho = m.rho;
    rest.to_exp = m.to_exp;
    rest.opttype = m.opttype;
    rest.K = (100 * 63 - 25 * 101) / 38.0;
    return rest;
}

Strip one_month(double F, double sigma, double d, double t1, double T) {
    Strip m;
    m.F = {F};
    m.sigma = {sigma};
    m.settles = {d};
    m.t1 = {t1};
    m.T = {T};
    return m;
}

double value(const Strip& m) {
    if (!m.volume.empty()) {
        return asian_strip_volume_value(m.F.data(), m.K, m.r, m.sigma.data(), m.volume.data(), m.rho,
                                        m.set_price, m.settles.data(), m.set_days, m.t1.data(),
                                        m.T.data(), m.to_exp, m.opttype, m.n());
    }
    return asian_strip_value(m.F.data(), m.K, m.r, m.sigma.data(), m.rho, m.set_price,
                             m.settles.data(), m.set_days, m.t1.data(), m.T.data(), m.to_exp,
                             m.opttype, m.n());
}

std::vector<double> model(const Strip& m, int ret) {
    std::vector<double> out(m.n(), -12345.0);
    bool ok;
    if (!m.volume.empty()) {
        ok = asian_strip_volume(m.F.data(), m.K, m.r, m.sigma.data(), m.volume.data(), m.rho,
                                m.set_price, m.settles.data(), m.set_days, m.to_exp, m.t1.data(),
                                m.T.data(), m.opttype, m.n(), ret, out.data());
    } else {
        ok = asian_strip(m.F.data(), m.K, m.r, m.sigma.data(), m.rho, m.set_price,
                         m.settles.data(), m.set_days, m.to_exp, m.t1.data(), m.T.data(),
                         m.opttype, m.n(), ret, out.data());
    }
    EXPECT_TRUE(ok) << "RetType " << ret;
    return out;
}

// One month fixing d days from t1 to T is one lognormal: Black on the forward at the volatility
// of the average, sigma * sqrt(O2/T), discounted to payment.
double one_month_black(double F, double K, double r, double sigma, double d, double t1, double T,
                       double to_exp, bool call) {
    const double O2 = t1 + (T - t1) * ((d - 0.5) / d) / 3;
    return reference::bsm(F, K, T, r, r, sigma * std::sqrt(O2 / T), call) *
           std::exp(-r * (to_exp - T));
}

TEST(AsianStrip, OneMonthIsBlackAtTheAverageVolatility) {
    struct Case {
        const char* note;
        double K, t1, T, to_exp, d;
        int opttype;
    } cases[] = {
        {"call, paid at the last fixing", 100, 0.1, 0.5, 0.5, 21, 1},
        {"put, paid later", 95, 0.1, 0.5, 0.6, 21, 0},
        {"call in the money, paid earlier", 80, 0.25, 1.0, 0.9, 2, 11},
        {"single fixing day", 105, 0.2, 0.3, 0.3, 1, 1},
        {"averaging starts now", 100, 0.0, 0.5, 0.5, 30, 20},
        {"first fixing in the past, clamped to now", 100, -0.05, 0.5, 0.5, 30, 1},
    };
    for (const Case& c : cases) {
        Strip m = one_month(100, 0.3, c.d, c.t1, c.T);
        m.K = c.K;
        m.to_exp = c.to_exp;
        m.opttype = c.opttype;
        const double want = one_month_black(100, c.K, m.r, 0.3, c.d, std::max(c.t1, 0.0), c.T,
                                            c.to_exp, c.opttype % 10 != 0);
        EXPECT_NEAR(value(m), want, 2e-5) << c.note;
    }
}

TEST(AsianStrip, ParityAndCorrelationLimits) {
    Strip m = three_months();
    for (double rho : {-0.2, 0.0, 0.6, 1.0}) {
        m.rho = rho;
        Strip put = m;
        put.opttype = 0;
        // The average forward is the day-weighted mean of the forwards.
        const double Fa = (20 * 100 + 21 * 104 + 22 * 98) / 63.0;
        EXPECT_NEAR(value(m) - value(put), std::exp(-m.r * m.to_exp) * (Fa - m.K), 1e-9) << rho;
    }
    // Identical months perfectly correlated average like one of them.
    Strip same = one_month(101, 0.28, 21, 0.1, 0.3);
    same.rho = 1;
    Strip many = same;
    for (int i = 0; i < 4; ++i) {
        many.F.push_back(101), many.sigma.push_back(0.28), many.settles.push_back(21);
        many.t1.push_back(0.1), many.T.push_back(0.3);
    }
    EXPECT_NEAR(value(many), value(same), 1e-11);
    // Below perfect correlation the average varies less: the call is cheaper.
    many.rho = 0.5;
    EXPECT_LT(value(many), value(same) - 0.1);
}

// With months of equal weight and one end date the pairwise term reduces to rho: the variance of
// the average is known in closed form.
TEST(AsianStrip, TwoMonthsEndingTogetherMatchTheirVarianceByHand) {
    Strip m = one_month(100, 0.3, 20, 0.1, 0.5);
    m.F.push_back(90), m.sigma.push_back(0.2), m.settles.push_back(20);
    m.t1.push_back(0.3), m.T.push_back(0.5);
    m.rho = 0.4;
    m.to_exp = 0.5;
    const double O1 = std::sqrt(0.1 + 0.4 * (19.5 / 20) / 3), O2 = std::sqrt(0.3 + 0.2 * (19.5 / 20) / 3);
    const double a = O1 * 100 * 0.3, b = O2 * 90 * 0.2;  // per unit of weight
    const double sigma_a = std::sqrt((a * a + b * b + 2 * a * b * 0.4) / 0.5) / 190;
    EXPECT_NEAR(value(m), reference::bsm(95, 100, 0.5, 0.05, 0.05, sigma_a, true), 2e-5);
}

TEST(AsianStrip, SettledFinishedAndNegativeSetDays) {
    Strip m = three_months();
    m.set_price = 103;
    m.K = 100;
    // Every fixing taken: the settled average, discounted to payment.
    m.set_days = 63;
    EXPECT_DOUBLE_EQ(value(m), 3 * std::exp(-0.05 * 0.4));
    m.set_days = 70;  // more than there are: still the settled average
    EXPECT_DOUBLE_EQ(value(m), 3 * std::exp(-0.05 * 0.4));
    m.to_exp = -0.01;  // paid already: undiscounted
    EXPECT_DOUBLE_EQ(value(m), 3);
    // Strip over with fixings missing: they count at the last forward.
    Strip over = three_months();
    for (double& t : over.t1) t -= 1;
    for (double& t : over.T) t -= 1;
    over.set_days = 60;
    over.set_price = 103;
    over.to_exp = 0.1;
    EXPECT_DOUBLE_EQ(value(over), ((60 * 103 + 3 * 98) / 63.0 - 100) * std::exp(-0.05 * 0.1));
    // Negative SetDays prices 0, whatever the regime.
    over.set_days = -1;
    EXPECT_EQ(value(over), 0.0);
    Strip ahead = three_months();
    ahead.set_days = -1;
    ahead.t1[0] = 0.001;  // averaging starts within a day: theta must not roll SetDays up to 0
    EXPECT_EQ(value(ahead), 0.0);
    for (int ret = 0; ret < kAsianStripRetTypes; ++ret) EXPECT_EQ(model(ahead, ret)[0], 0.0) << ret;
}

// Fixings taken: the months wholly fixed drop out, the month in progress keeps its remaining
// days, and the strike is adjusted for what is already in the average.
TEST(AsianStrip, UnderWayIsTheRemainingStripAtTheAdjustedStrike) {
    Strip m = under_way();
    for (int opttype : {0, 1}) {
        m.opttype = opttype;
        EXPECT_NEAR(value(m), 38.0 / 63 * value(under_way_rest(m)), 1e-12) << opttype;
    }
    // One month: a closed form.
    Strip one = one_month(100, 0.3, 20, -0.1, 0.2);
    one.set_days = 5;
    one.set_price = 97;
    one.to_exp = 0.25;
    const double K_adjusted = (100 * 20 - 5 * 97) / 15.0;
    EXPECT_NEAR(value(one), 0.75 * one_month_black(100, K_adjusted, 0.05, 0.3, 15, 0, 0.2, 0.25, true), 2e-5);
}

TEST(AsianStrip, NegativeAdjustedStrikeIsTheExpectedPayoff) {
    Strip m = under_way();
    m.set_days = 30;
    m.set_price = 300;  // so much already fixed that the average must exceed the strike
    const double average = (30 * 300.0 + 11 * 104 + 22 * 98) / 63;
    ASSERT_LT(100 * 63 - 30 * 300.0, 0);
    EXPECT_NEAR(value(m), (average - 100) * std::exp(-0.05 * 0.2), 1e-12);
    m.opttype = 0;
    EXPECT_EQ(value(m), 0.0);
    m.opttype = 1;
    m.to_exp = -0.01;
    EXPECT_EQ(value(m), 0.0);
}

TEST(AsianStrip, TheFirstFixingClampOnlyMovesMonthsStillFixing) {
    Strip m = three_months();
    m.set_days = 25;
    m.set_price = 100;
    m.t1 = {-0.3, -0.05, 0.05};
    m.T = {-0.2, 0.06, 0.14};
    Strip moved = m;
    moved.t1 = {-7, 0, 0.05};  // month 0 wholly fixed: its t1 plays no part
    EXPECT_EQ(value(m), value(moved));
}

// One month: the bumped outputs against the analytic Black derivatives of one_month_black.
TEST(AsianStrip, OneMonthSensitivitiesAreBlackDerivatives) {
    const double F = 100, K = 98, r = 0.05, sigma = 0.3, d = 21, t1 = 0.1, T = 0.5, to_exp = 0.55;
    Strip m = one_month(F, sigma, d, t1, T);
    m.K = K;
    m.to_exp = to_exp;
    const double O2 = t1 + (T - t1) * ((d - 0.5) / d) / 3, scale = std::sqrt(O2 / T);
    const double v = sigma * scale, s = v * std::sqrt(T);
    const double d1 = (std::log(F / K) + s * s / 2) / s, d2 = d1 - s;
    const double disc = std::exp(-r * to_exp), pdf = std::exp(-d1 * d1 / 2) / std::sqrt(2 * std::numbers::pi);
    const double price = disc * (F * reference::normal_cdf(d1) - K * reference::normal_cdf(d2));
    struct Case {
        int ret;
        double want, tol;
    } cases[] = {
        {kAsianStripPrice, price, 2e-5},
        {kAsianStripDelta, disc * reference::normal_cdf(d1), 2e-4},
        {kAsianStripGamma, disc * pdf / (F * s), 2e-4},
        {kAsianStripVega, disc * F * pdf * std::sqrt(T) * scale, 2e-3},
        {kAsianStripRate, -to_exp * price, 3e-4},  // one-sided: off by h/2 x to_exp^2 x price
        {kAsianStripVegaCross, -disc * pdf * d2 / v * scale, 2e-3},
        {kAsianStripZeros, 0.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(model(m, c.ret)[0], c.want, c.tol) << c.ret;
}

// Per-month and scalar bumps against central differences of the value: each output bumps the
// input it names, by the step it names.
TEST(AsianStrip, BumpsAreDerivativesOfTheValue) {
    Strip m = three_months();
    const auto moved = [&](auto change) {
        return [&m, change](double x) {
            Strip b = m;
            change(b, x);
            return value(b);
        };
    };
    const std::vector<double> delta = model(m, kAsianStripDelta), vega = model(m, kAsianStripVega);
    const std::vector<double> gamma = model(m, kAsianStripGamma), cross = model(m, kAsianStripVegaCross);
    const double h = 0.0001 * (100 + 104 + 98) / 3;
    for (int k = 0; k < 3; ++k) {
        const auto along_F = moved([k](Strip& b, double x) { b.F[k] = x; });
        const auto along_sigma = moved([k](Strip& b, double x) { b.sigma[k] = x; });
        EXPECT_NEAR(delta[k], reference::derivative_at(along_F, m.F[k] + h / 2), 1e-6) << k;
        EXPECT_NEAR(vega[k], reference::derivative_at(along_sigma, m.sigma[k] * 1.00005), 1e-5) << k;
        // Gamma and the cross term: month k's delta and vega after a parallel raise of every
        // forward by h, less their values before, per h.
        const auto raised = [&](Strip b) {
            for (double& f : b.F) f += h;
            return b;
        };
        Strip up = raised(m);
        const auto up_F = [&](double x) { Strip b = up; b.F[k] = x; return value(b); };
        const auto up_sigma = [&](double x) { Strip b = up; b.sigma[k] = x; return value(b); };
        EXPECT_NEAR(gamma[k], (reference::derivative_at(up_F, up.F[k] + h / 2) - delta[k]) / h, 2e-3) << k;
        EXPECT_NEAR(cross[k], (reference::derivative_at(up_sigma, up.sigma[k] * 1.00005) - vega[k]) / h, 2e-2) << k;
    }
    const auto along_r = moved([](Strip& b, double x) { b.r = x; });
    const auto along_rho = moved([](Strip& b, double x) { b.rho = x; });
    EXPECT_NEAR(model(m, kAsianStripRate)[0], reference::derivative_at(along_r, m.r + 0.00005), 1e-6);
    EXPECT_NEAR(model(m, kAsianStripCorrel)[0], reference::derivative_at(along_rho, m.rho + 0.00005), 1e-6);
    // A parallel move is the sum of the per-month ones.
    const auto parallel = moved([](Strip& b, double x) { for (double& f : b.F) f += x - 1; });
    // (the cross gammas, about h/2 x the total gamma, are the difference)
    EXPECT_NEAR(delta[0] + delta[1] + delta[2], reference::derivative_at(parallel, 1 + h / 2), 5e-4);
}

TEST(AsianStrip, ThetaShiftsEveryTimeByADay) {
    const auto day_later = [](Strip b) {
        for (double& t : b.t1) t -= kDay;
        for (double& t : b.T) t -= kDay;
        b.to_exp -= kDay;
        return b;
    };
    Strip m = three_months();
    const double want = (value(day_later(m)) - value(m)) / kDay;
    EXPECT_NEAR(model(m, kAsianStripThetaNoRoll)[0], want, 1e-9);
    EXPECT_NEAR(model(m, kAsianStripTheta)[0], want, 1e-9);  // averaging not under way: no roll
    // Averaging under way: the next fixing, in month 1 (month 0 is done), is taken at its forward.
    m = under_way();
    Strip later = day_later(m);
    EXPECT_NEAR(model(m, kAsianStripThetaNoRoll)[0], (value(later) - value(m)) / kDay, 1e-9);
    later.set_days = 26;
    later.set_price = (25 * 101 + 104) / 26.0;
    EXPECT_NEAR(model(m, kAsianStripTheta)[0], (value(later) - value(m)) / kDay, 1e-9);
    // Every fixing taken: there is no fixing left to roll.
    m.set_days = 63;
    EXPECT_NEAR(model(m, kAsianStripTheta)[0], model(m, kAsianStripThetaNoRoll)[0], 1e-12);
}

// Every bump works on copies: the caller's arrays come back bit for bit, the t1 clamp included.
TEST(AsianStrip, InputsAreNeverWritten) {
    Strip m = under_way();
    m.sigma = {0.1 / 3, 0.7 / 3, 0.35};  // values whose scaled-and-divided copies would differ
    m.volume = {1000, 1500, 700};
    const Strip before = m;
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    for (bool weighted : {false, true}) {
        Strip call = m;
        if (!weighted) call.volume.clear();
        for (int ret = 0; ret < kAsianStripRetTypes; ++ret) model(call, ret);
        EXPECT_TRUE(same(call.F, before.F) && same(call.sigma, before.sigma) && same(call.t1, before.t1) &&
                    same(call.T, before.T) && same(call.settles, before.settles));
        EXPECT_TRUE(!weighted || same(call.volume, before.volume));
    }
}

TEST(AsianStrip, RefusesWhatItCannotPrice) {
    Strip m = three_months();
    double out[3];
    const auto priced = [&](const Strip& s, int ret) {
        return asian_strip(s.F.data(), s.K, s.r, s.sigma.data(), s.rho, s.set_price, s.settles.data(),
                           s.set_days, s.to_exp, s.t1.data(), s.T.data(), s.opttype, s.n(), ret, out);
    };
    EXPECT_TRUE(priced(m, 9));
    EXPECT_FALSE(priced(m, 10));
    EXPECT_FALSE(priced(m, -1));
    Strip no_days = m;
    no_days.settles[2] = 0.99;  // truncates to no settlement day
    EXPECT_FALSE(priced(no_days, 0));
    EXPECT_TRUE(std::isnan(value(no_days)));
    no_days.settles[2] = 1;
    EXPECT_TRUE(priced(no_days, 0));
    EXPECT_FALSE(strip_months_valid(m.settles.data(), 0));
    std::vector<double> many(kAsianStripMaxMonths + 1, 20.0);
    EXPECT_TRUE(strip_months_valid(many.data(), kAsianStripMaxMonths));
    EXPECT_FALSE(strip_months_valid(many.data(), kAsianStripMaxMonths + 1));
}

TEST(AsianStrip, OutputIndexReadsRetMonthOnlyForPerMonthOutputs) {
    struct Case {
        int ret;
        double ret_month;
        int n, want;
    } cases[] = {
        {kAsianStripPrice, 99, 3, 0},        {kAsianStripRate, -1e300, 3, 0},  {kAsianStripDelta, 1, 3, 0},
        {kAsianStripDelta, 3.99, 3, 2},      {kAsianStripGamma, 4, 3, -1},     {kAsianStripVega, 0.99, 3, -1},
        {kAsianStripZeros, 1e300, 3, -1},    {kAsianStripVegaCross, 2, 2, 1},  {kAsianStripVegaCross, -0.5, 2, -1},
        {kAsianStripThetaNoRoll, 0, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(strip_output_index(c.ret, c.ret_month, c.n), c.want) << c.ret << " " << c.ret_month;
}

TEST(AsianStripVolume, VolumesWeighTheDays) {
    Strip m = three_months();
    const double plain = value(m);
    // Equal daily volumes, at any level, weigh nothing.
    m.volume = {7, 7, 7};
    EXPECT_NEAR(value(m), plain, 1e-12);
    m.volume = {1000, 1000, 1000};
    EXPECT_NEAR(value(m), plain, 1e-12);
    // One month alone: its volume cancels.
    Strip one = one_month(100, 0.3, 20, 0.1, 0.4);
    const double alone = value(one);
    one.volume = {55};
    EXPECT_NEAR(value(one), alone, 1e-12);
    // Parity at the volume-weighted forward.
    m.volume = {500, 2000, 100};
    Strip put = m;
    put.opttype = 0;
    const double Fa = (20 * 100 * 500 + 21 * 104 * 2000 + 22 * 98 * 100.0) / (20 * 500 + 21 * 2000 + 22 * 100.0);
    EXPECT_NEAR(value(m) - value(put), std::exp(-m.r * m.to_exp) * (Fa - m.K), 1e-9);
    // Strip over with fixings missing: they count at last forward x daily volume over 30 days.
    for (double& t : m.t1) t -= 1;
    for (double& t : m.T) t -= 1;
    m.set_days = 60;
    m.set_price = 103;
    m.K = 50;
    EXPECT_DOUBLE_EQ(value(m), ((98 * 100 * 3 / 30.0 + 60 * 103) / 63 - 50) * std::exp(-0.05 * 0.4));
}

TEST(AsianStripVolume, UnderWayPricesTheRemainingMonthsByVolume) {
    Strip m = under_way();
    m.volume = {900, 400, 1600};
    EXPECT_NEAR(value(m), 38.0 / 63 * value(under_way_rest(m)), 1e-12);
    // Its sensitivities are the plain strip's bumps on the weighted value.
    const double h = 0.0001 * (100 + 104 + 98) / 3;
    Strip up = m;
    up.F[2] += h;
    EXPECT_NEAR(model(m, kAsianStripDelta)[2], (value(up) - value(m)) / h, 1e-12);
}

TEST(AdjStripWindow, BothSidesOfEachCondition) {
    const double vol[] = {0.3, 0.25};
    struct Case {
        const char* note;
        double next[2], end[2], sig[2];
        double want_next0, want_end1, want_vol1;
    };
    const double s_same = 0.25;  // sig equal to vol: the adjustment leaves everything in place
    const double s2 = (0.25 * 0.25 * (0.2 + 1.0 / 12) - 0.4 * 0.4 / 12) / 0.2;
    const Case cases[] = {
        {"sig equal to vol", {0.1, 0.3}, {0.2, 0.5}, {0.3, 0.25}, 0.1, 0.5, s_same},
        {"higher averaging volatility", {0.1, 0.3}, {0.2, 0.5}, {0.36, 0.4},
         0.1 - (0.36 * 0.36 / 0.09 - 1) * 0.1, 0.5 + (0.16 / s2 - 1) * 0.2, std::sqrt(s2)},
        {"first start pulled below 0", {0.1, 0.3}, {0.2, 0.5}, {0.6, 0.25}, 0.0, 0.5, s_same},
        {"first start after its end", {0.25, 0.3}, {0.2, 0.5}, {0.3, 0.25}, 0.2, 0.5, s_same},
        {"first averaging under way", {-0.05, 0.3}, {0.2, 0.5}, {0.6, 0.25}, 0.0, 0.5, s_same},
        {"no variance left for the second month", {0.1, 0.3}, {0.2, 0.5}, {0.3, 2.0}, 0.1, 0.5, 0.25},
        {"second averaging under way", {0.1, -0.01}, {0.2, 0.5}, {0.3, 0.4}, 0.1, 0.5, 0.25},
        {"first window over: no adjustment", {-0.2, 0.3}, {0.0, 0.5}, {0.6, 0.4}, -0.2, 0.5, 0.25},
        {"second end below its start", {-0.2, 0.3}, {-0.1, 0.25}, {0.6, 0.4}, -0.2, 0.3, 0.25},
    };
    for (const Case& c : cases) {
        double next[2], end[2], v[2];
        adj_strip_window(c.next, c.end, vol, c.sig, next, end, v);
        EXPECT_NEAR(next[0], c.want_next0, 1e-12) << c.note;
        EXPECT_NEAR(end[1], c.want_end1, 1e-12) << c.note;
        EXPECT_NEAR(v[1], c.want_vol1, 1e-12) << c.note;
        EXPECT_EQ(next[1], c.next[1]) << c.note;
        EXPECT_EQ(end[0], c.end[0]) << c.note;
        EXPECT_EQ(v[0], vol[0]) << c.note;
    }
}

}  // namespace
