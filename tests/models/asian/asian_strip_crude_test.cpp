// The crude average price option: its windows, its adjustment beside AdjASTRIP2m's on the same
// inputs, its theta with the fixing roll, and xCrudeAPO through the loaded add-in.
#include "models/asian/crude_average_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/asian/asian_strip.h"
#include "tests/addin/addin_fixture.h"

namespace {

constexpr double kDay = 1.0 / 365.25;

TEST(CrudeWindows, SplitOnA256DayYear) {
    double next[2], end[2];
    crude_windows(0.1, 0.3, 20, 21, next, end);
    EXPECT_DOUBLE_EQ(next[0], 0.1);
    EXPECT_DOUBLE_EQ(end[0], 0.1 + 19 / 256.0);
    EXPECT_DOUBLE_EQ(next[1], 0.3 - 20 / 256.0);
    EXPECT_DOUBLE_EQ(end[1], 0.3);
    // A window shorter than the two parts: they overlap, and are priced as they stand.
    crude_windows(0.1, 0.15, 20, 21, next, end);
    EXPECT_LT(next[1], end[0]);
}

// The two adjustments on the same inputs: where they agree and the ways they differ.
TEST(CrudeWindowAdjust, BesideTheTwoMonthStripAdjustment) {
    struct Case {
        const char* note;
        double next[2], end[2], vol[2], sig[2];
        double crude_next0, crude_end1, crude_vol0, crude_vol1;
        double adj_next0, adj_end1, adj_vol0, adj_vol1;
    };
    const double s2 = (0.0625 * (0.2 + 1.0 / 12) - 0.16 / 12) / 0.2, s = std::sqrt(s2);
    const double next0 = 0.1 - 0.1 * (0.1296 / 0.09 - 1);
    const Case cases[] = {
        {"sig equal to vol: nothing moves", {0.1, 0.3}, {0.2, 0.5}, {0.3, 0.25}, {0.3, 0.25},
         0.1, 0.5, 0.3, 0.25, 0.1, 0.5, 0.3, 0.25},
        {"both adjust alike", {0.1, 0.3}, {0.2, 0.5}, {0.3, 0.25}, {0.36, 0.4},
         next0, 0.5 + 0.2 * (0.16 / s2 - 1), 0.3, s, next0, 0.5 + 0.2 * (0.16 / s2 - 1), 0.3, s},
        {"zero first volatility: only the crude floors it", {0.1, 0.3}, {0.2, 0.5}, {0.0, 0.25}, {0.0, 0.25},
         0.1 - 0.1 * (0.0 - 1), 0.5, 0.000001, 0.25, std::nan(""), 0.5, 0.0, 0.25},
        {"second averaging started: only the crude re-spreads it", {0.1, -0.01}, {0.2, 0.5}, {0.3, 0.25}, {0.3, 0.4},
         0.1, 0.5 + 0.51 * (0.16 / s2 - 1), 0.3, s, 0.1, 0.5, 0.3, 0.25},
        {"no variance left: crude scales the averaging volatility, the strip keeps vol", {0.1, 0.3}, {0.2, 0.5},
         {0.3, 0.25}, {0.3, 2.0}, 0.1, 0.5, 0.3, 2.0 * std::sqrt(0.2 / 0.5), 0.1, 0.5, 0.3, 0.25},
        {"first averaging started: only the strip clamps its start", {-0.05, 0.3}, {0.2, 0.5}, {0.3, 0.25},
         {0.3, 0.25}, -0.05, 0.5, 0.3, 0.25, 0.0, 0.5, 0.3, 0.25},
        {"first window over: neither adjusts", {-0.2, 0.3}, {0.0, 0.5}, {0.3, 0.25}, {0.6, 0.4},
         -0.2, 0.5, 0.3, 0.25, -0.2, 0.5, 0.3, 0.25},
        {"second end below its start: both raise it", {-0.2, 0.3}, {-0.1, 0.25}, {0.3, 0.25}, {0.6, 0.4},
         -0.2, 0.3, 0.3, 0.25, -0.2, 0.3, 0.3, 0.25},
    };
    for (const Case& c : cases) {
        double next[2], end[2], vol[2];
        crude_window_adjust(c.next, c.end, c.vol, c.sig, next, end, vol);
        EXPECT_NEAR(next[0], c.crude_next0, 1e-12) << c.note;
        EXPECT_NEAR(end[1], c.crude_end1, 1e-12) << c.note;
        EXPECT_NEAR(vol[0], c.crude_vol0, 1e-15) << c.note;
        EXPECT_NEAR(vol[1], c.crude_vol1, 1e-12) << c.note;
        EXPECT_EQ(next[1], c.next[1]) << c.note;
        EXPECT_EQ(end[0], c.end[0]) << c.note;
        adj_strip_window(c.next, c.end, c.vol, c.sig, next, end, vol);
        if (std::isnan(c.adj_next0)) {
            EXPECT_TRUE(std::isnan(next[0])) << c.note;  // 0/0: the strip function shows #NUM!
        } else {
            EXPECT_NEAR(next[0], c.adj_next0, 1e-12) << c.note;
        }
        EXPECT_NEAR(end[1], c.adj_end1, 1e-12) << c.note;
        EXPECT_EQ(vol[0], c.adj_vol0) << c.note;
        EXPECT_NEAR(vol[1], c.adj_vol1, 1e-12) << c.note;
    }
}

// Two months, averaging volatility equal to the contract's, so the adjustment leaves the windows
// as they are and the expected values come from the strip on the windows shifted by hand.
struct Crude {
    double F[2] = {100, 104}, vol[2] = {0.3, 0.25}, sig[2] = {0.3, 0.25}, settles[2] = {20, 21};
    double K = 100, r = 0.05, rho = 0.7, set_price = 0;
    int set_days = 0;
    double to_exp = 0.35, avg_start = 0.1, avg_end = 0.3;
    int opttype = 1;

    bool run(int ret, double* out) const {
        double next[2], end[2];
        crude_windows(avg_start, avg_end, settles[0], settles[1], next, end);
        return crude_average_price(F, K, r, vol, sig, rho, set_price, settles, set_days, to_exp, next,
                                   end, opttype, ret, out);
    }
    double output(int ret, int month = 1) const {
        double out[2] = {-1, -1};
        EXPECT_TRUE(run(ret, out)) << ret;
        return out[month - 1];
    }
    // The strip on the windows moved dt earlier, with the fixings given.
    double strip_after(double dt, int days, double price) const {
        double next[2], end[2];
        crude_windows(avg_start - dt, avg_end - dt, settles[0], settles[1], next, end);
        return asian_strip_value(F, K, r, vol, rho, price, settles, days, next, end,
                                 std::max(to_exp - dt, 0.0), opttype, 2);
    }
};

TEST(CrudeAveragePrice, WithoutAdjustmentItIsTheStripOnItsWindows) {
    Crude c;
    double next[2], end[2];
    crude_windows(c.avg_start, c.avg_end, 20, 21, next, end);
    for (int ret : {0, 1, 3, 4, 6, 8}) {
        std::vector<double> out(2);
        asian_strip(c.F, c.K, c.r, c.vol, c.rho, 0, c.settles, 0, c.to_exp, next, end, 1, 2, ret, out.data());
        const int month = strip_output_per_month(ret) ? 2 : 1;
        EXPECT_NEAR(c.output(ret, month), out[month - 1], 1e-9 * (1 + std::fabs(out[0])))
            << ret;
    }
}

TEST(CrudeAveragePrice, ThetaRollsTheWindow) {
    Crude c;
    const double u = c.strip_after(0, 0, 0);
    // Averaging ahead: one day earlier, nothing fixed.
    EXPECT_NEAR(c.output(kAsianStripTheta), (c.strip_after(kDay, 0, 0) - u) / kDay, 1e-8);
    // Averaging starts within the day: one fixing, at the first forward.
    c.avg_start = 0.5 * kDay;
    double u0 = c.strip_after(0, 0, 0);
    EXPECT_NEAR(c.output(kAsianStripTheta), (c.strip_after(kDay, 1, 100) - u0) / kDay, 1e-8);
    // Starting now counts as started: the running average takes one more fixing.
    c.avg_start = 0;
    c.set_days = 2;
    c.set_price = 97;
    u0 = c.strip_after(0, 2, 97);
    EXPECT_NEAR(c.output(kAsianStripTheta), (c.strip_after(kDay, 3, (2 * 97 + 100) / 3.0) - u0) / kDay, 1e-8);
    // Under way in the second month: the fixing is at the second forward.
    c.avg_start = -0.1;
    c.set_days = 22;
    u0 = c.strip_after(0, 22, 97);
    EXPECT_NEAR(c.output(kAsianStripTheta), (c.strip_after(kDay, 23, (22 * 97 + 104) / 23.0) - u0) / kDay, 1e-8);
    // Less than a day to payment: the step is what is left.
    c.to_exp = 0.4 * kDay;
    u0 = c.strip_after(0, 22, 97);
    EXPECT_NEAR(c.output(kAsianStripTheta), (c.strip_after(0.4 * kDay, 23, (22 * 97 + 104) / 23.0) - u0) / (0.4 * kDay), 1e-6);
    // Paid already: no theta.
    c.to_exp = 0;
    EXPECT_EQ(c.output(kAsianStripTheta), 0.0);
    c.to_exp = -1;
    EXPECT_EQ(c.output(kAsianStripTheta), 0.0);
    // A running average of no fixings cannot take one more.
    c.to_exp = 0.35;
    c.set_days = -1;
    double out[2];
    EXPECT_FALSE(c.run(kAsianStripTheta, out));
    // RetType 6 is the strip's own theta, without the roll.
    c.set_days = 22;
    double next[2], end[2];
    crude_windows(c.avg_start, c.avg_end, 20, 21, next, end);
    asian_strip(c.F, c.K, c.r, c.vol, c.rho, c.set_price, c.settles, 22, c.to_exp, next, end, 1, 2, 6, out);
    EXPECT_NEAR(c.output(kAsianStripThetaNoRoll), out[0], 1e-9);
}

TEST(CrudeAveragePrice, RefusesWhatItCannotPrice) {
    Crude c;
    double out[2];
    EXPECT_FALSE(c.run(10, out));
    EXPECT_FALSE(c.run(-1, out));
    c.settles[1] = 0.5;
    EXPECT_FALSE(c.run(0, out));
    EXPECT_FALSE(c.run(kAsianStripTheta, out));
}

using CrudeWorksheet = AddinTest;

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, AvgStart, AvgEnd, Settle1, Settle2, SetDays, Strike,
// IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth.
std::vector<double> crude_args(int ret, double ret_month) {
    return {100, 104, 0.3, 0.25, 0.36, 0.3, -0.02, 0.12, 20, 21, 5, 100, 0.05, 0.7, 99, 0.15, 1, static_cast<double>(ret), ret_month};
}

TEST_F(CrudeWorksheet, EveryRetTypeIsTheModelOutputForItsMonth) {
    const double F[2] = {100, 104}, vol[2] = {0.3, 0.25}, sig[2] = {0.36, 0.3}, settles[2] = {20, 21};
    double next[2], end[2];
    crude_windows(-0.02, 0.12, 20, 21, next, end);
    for (int ret = 0; ret < kAsianStripRetTypes; ++ret) {
        double out[2];
        ASSERT_TRUE(crude_average_price(F, 100, 0.05, vol, sig, 0.7, 99, settles, 5, 0.15, next, end, 1, ret, out));
        for (int month : {1, 2}) {
            const Shown s = shown(call("xCrudeAPO", numbers(crude_args(ret, month + 0.5))));
            ASSERT_FALSE(s.is_error) << ret;
            EXPECT_EQ(s.number, strip_output_per_month(ret) ? out[month - 1] : out[0]) << ret << " " << month;
        }
    }
}

TEST_F(CrudeWorksheet, Refusals) {
    struct Case {
        const char* note;
        int arg;
        double number;
        int ret;
        int error;
    } cases[] = {
        {"RetMonth 3 for a delta", 18, 3, kAsianStripDelta, xlerrNum},
        {"RetMonth 0 for a gamma", 18, 0.5, kAsianStripGamma, xlerrNum},
        {"RetType 10", 17, 10, 0, xlerrNum},
        {"a month without a settlement day", 8, 0.5, 0, xlerrNum},
        {"theta with fewer than one fixing", 10, -1, kAsianStripTheta, xlerrNum},
    };
    for (const Case& c : cases) {
        std::vector<double> a = crude_args(c.ret, 1);
        a[c.arg] = c.number;
        const Shown s = shown(call("xCrudeAPO", numbers(a)));
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
    }
    // RetMonth is read only for a per-month output.
    EXPECT_FALSE(shown(call("xCrudeAPO", numbers(crude_args(0, 7)))).is_error);
    std::vector<XLOPER*> a = numbers(crude_args(0, 1));
    a[4] = values.string("0.36");
    EXPECT_EQ(shown(call("xCrudeAPO", a)).error, xlerrValue);
    a[4] = values.missing();
    EXPECT_EQ(shown(call("xCrudeAPO", a)).error, xlerrValue);
}

}  // namespace
