// Strip of daily spread options: one day against the spread option at the blended inputs, the
// blends against their closed forms, expired days, the bumped outputs against central
// differences of the strip, the forward-start flag, the day bounds, and OSTRIPSPRD through the
// loaded add-in against SPRDOPT.
#include "models/twoasset/daily_spread_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "models/twoasset/spread_option.h"
#include "tests/addin/addin_fixture.h"
#include "tests/models/twoasset/differences.h"

namespace {

constexpr double kYear = 365.25;

struct SpreadStrip {
    double P1 = 100, P2 = 90, vol1m = 0.35, vol1d = 0.3, vol2m = 0.25, vol2d = 0.2,
           correl_m = 0.6, correl_d = 0.4, K = 5, now = 0, beg = 1, end = 31, r = 0.05, pct = 1,
           basis = 0;
    int flag = 0, type = 1;
};

bool run(const SpreadStrip& s, int ret, double& out) {
    return ostripsprd(s.P1, s.P2, s.vol1m, s.vol1d, s.vol2m, s.vol2d, s.correl_m, s.correl_d, s.K,
                      s.now, s.beg, s.end, s.r, s.pct, s.basis, s.flag, s.type, ret, &out);
}

double strip(const SpreadStrip& s, int ret) {
    double out = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(run(s, ret, out)) << ret;
    return out;
}

// The spread output of one option at t days with the given inputs.
double spread(const SpreadStrip& s, double vol1, double vol2, double rho, double t, int sel) {
    return sprdopt(s.P1, s.P2, s.K, s.r, vol1, vol2, rho, t / kYear, s.type, sel);
}

// The RetTypes that read a spread output directly, with the output they read.
const std::vector<std::pair<int, int>> kDirect = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},
                                                  {11, 8}, {13, 10}, {14, 11}, {15, 12}, {16, 13},
                                                  {17, 14}};

// A one-day strip with the setting date today is the spread option on the daily regime (the
// blends give back the daily inputs to rounding, which the bumped outputs magnify).
TEST(DailySpreadStrip, OneDayIsTheSpreadOption) {
    for (int type : {0, 1}) {
        SpreadStrip s;
        s.type = type;
        s.beg = s.end = 45;
        for (const auto& [ret, sel] : kDirect) {
            const double want = spread(s, s.vol1d, s.vol2d, s.correl_d, 45, sel);
            EXPECT_NEAR(strip(s, ret), want, 1e-9 * (1 + std::fabs(want))) << ret;
        }
        // A setting date already past also leaves the daily regime alone.
        s.now = -10;
        EXPECT_NEAR(strip(s, 0), spread(s, s.vol1d, s.vol2d, s.correl_d, 35, 0), 1e-12);
    }
}

// The blends weigh variances and covariances by the days in each regime.
TEST(DailySpreadStrip, BlendsWeighTheRegimesByTime) {
    SpreadStrip s;
    s.now = 20;
    s.beg = s.end = 10;
    const double a = 20, b = 10, t = 30;
    const double vol1 = std::sqrt((s.vol1m * s.vol1m * a + s.vol1d * s.vol1d * b) / t);
    const double vol2 = std::sqrt((s.vol2m * s.vol2m * a + s.vol2d * s.vol2d * b) / t);
    const double rho = (s.correl_m * s.vol1m * s.vol2m * a + s.correl_d * s.vol1d * s.vol2d * b) /
                       (vol1 * std::sqrt(t) * vol2 * std::sqrt(t));
    EXPECT_NEAR(blend_vol(20, 30, s.vol1m, s.vol1d), vol1, 1e-15);
    EXPECT_NEAR(blend_corr(20, 30, s.vol1m, s.vol1d, s.vol2m, s.vol2d, s.correl_m, s.correl_d), rho, 1e-15);
    EXPECT_NEAR(strip(s, 0), spread(s, vol1, vol2, rho, t, 0), 1e-12);
    EXPECT_EQ(blend_corr(20, 30, 0, 0, 0.2, 0.3, 0.5, 0.5), 0.0);
    EXPECT_EQ(blend_vol(-5, 30, 0.9, 0.3), 0.3);

    // An option expiring before the setting date lives wholly in the monthly regime.
    s.beg = s.end = -5;
    EXPECT_NEAR(blend_vol(20, 15, s.vol1m, s.vol1d), s.vol1m, 1e-15);
    EXPECT_NEAR(strip(s, 0), spread(s, s.vol1m, s.vol2m, s.correl_m, 15, 0), 1e-12);
}

// Days already expired add their intrinsic value to the value, nothing to the sensitivities,
// and count in the average.
TEST(DailySpreadStrip, ExpiredDaysCount) {
    SpreadStrip s;
    s.P1 = 110;  // intrinsic 15 for the call
    s.beg = -1;
    s.end = 1;
    const double live = spread(s, s.vol1d, s.vol2d, s.correl_d, 1, 0);
    EXPECT_NEAR(strip(s, 0), (live + 2 * 15) / 3, 1e-12);
    EXPECT_NEAR(strip(s, 1), spread(s, s.vol1d, s.vol2d, s.correl_d, 1, 1) / 3, 1e-12);
    s.type = 0;
    EXPECT_NEAR(strip(s, 0), spread(s, s.vol1d, s.vol2d, s.correl_d, 1, 0) / 3, 1e-12);
}

// The bumped outputs against central differences of the whole strip in the input they name
// (one-sided bumps of 1e-4: agreement to a few parts in a thousand), with a setting date ahead
// so that both regimes matter; theta against the one-day-longer strip.
TEST(DailySpreadStrip, BumpedOutputsAreSlopes) {
    SpreadStrip s;
    s.now = 15;
    s.beg = 1;
    s.end = 10;
    struct Case {
        int ret;
        double SpreadStrip::*input;
        double h;
    };
    const Case cases[] = {
        {kSpreadStripVol1m, &SpreadStrip::vol1m, 1e-3}, {kSpreadStripVol1d, &SpreadStrip::vol1d, 1e-3},
        {kSpreadStripVol2m, &SpreadStrip::vol2m, 1e-3}, {kSpreadStripVol2d, &SpreadStrip::vol2d, 1e-3},
        {kSpreadStripCorrelm, &SpreadStrip::correl_m, 1e-3}, {kSpreadStripCorreld, &SpreadStrip::correl_d, 1e-3},
        {kSpreadStripRate, &SpreadStrip::r, 1e-4},
    };
    for (const Case& c : cases) {
        const auto value = along_member(s, c.input, [](const SpreadStrip& m) { return strip(m, 0); });
        const double want = central_slope(value, s.*c.input, c.h);
        EXPECT_TRUE(close(strip(s, c.ret), want, 1e-6, 3e-3)) << c.ret << ": " << strip(s, c.ret) << " vs " << want;
    }
    // Theta: each day one day further from today and from the setting date.
    SpreadStrip later = s;
    later.now += 1;
    EXPECT_NEAR(strip(s, kSpreadStripTheta), -(strip(later, 0) - strip(s, 0)) * kYear, 1e-9);

    // A correlation at 1 is bumped downwards.
    s.correl_d = 1.0;
    const auto value = along_member(s, &SpreadStrip::correl_d, [](const SpreadStrip& m) { return strip(m, 0); });
    EXPECT_TRUE(close(strip(s, kSpreadStripCorreld), (value(1.0) - value(1.0 - 1e-4)) / 1e-4, 1e-9, 1e-9));

    // A regime volatility of 0 enters squared: its slope is 0, not 0/0.
    s.vol2m = 0;
    EXPECT_EQ(strip(s, kSpreadStripVol2m), 0.0);
}

// A forward-start flag gives 0.0 before anything else is looked at; a strip without a day and
// day counts past the bounds are refused.
TEST(DailySpreadStrip, FlagBoundsAndEmptyStrips) {
    struct Case {
        const char* note;
        int flag;
        double now, beg, end;
        bool accepted;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"forward start, days past the bounds", 1, 1e300, -1e300, 1e300, true},
        {"forward start, no day", 2, 0, 5, 4, true},
        {"no day", 0, 0, 5, 4, false},
        {"NowToSet at the bound", 0, 36600, 1, 2, true},
        {"NowToSet past it", 0, 36601, 1, 2, false},
        {"BegDays at minus the bound", 0, 36600, -36600, -36599, true},
        {"BegDays past it", 0, 0, -36601, 0, false},
        {"EndDays past the bound", 0, 0, 36599, 36600.5, false},
        {"span past the bound", 0, 0, -20000, 20000, false},
        {"NaN EndDays", 0, 0, 1, nan, false},
    };
    for (const Case& c : cases) {
        SpreadStrip s;
        s.flag = c.flag;
        s.now = c.now;
        s.beg = c.beg;
        s.end = c.end;
        double out = -3;
        EXPECT_EQ(run(s, 0, out), c.accepted) << c.note;
        if (c.flag > 0) {
            EXPECT_EQ(out, 0.0) << c.note;
        } else if (!c.accepted) {
            EXPECT_EQ(out, -3) << c.note;
        }
    }
}

using DailySpreadStripWorksheet = AddinTest;

// OSTRIPSPRD through the add-in: a one-day strip with no monthly time is SPRDOPT; every RetType
// reaches the routine; FwdStFlag 0.9 is a fixed-price strip, 1 is 0.0; refusals.
TEST_F(DailySpreadStripWorksheet, AgainstSprdoptAndTheRoutine) {
    // Price1, Price2, Vol1m, Vol1d, Vol2m, Vol2d, Correlm, Correld, Strike, NowToSet, BegDays,
    // EndDays, IntRt, PctIndex, BasisOffset, FwdStFlag, OptType
    const std::vector<double> one_day = {100, 90, 0.35, 0.3, 0.25, 0.2, 0.6, 0.4, 5, 0, 45, 45, 0.05, 1, 0, 0, 1};
    for (const auto& [ret, selector] : kDirect) {
        auto args = one_day;
        args.push_back(ret);
        const Shown strip_cell = shown(call("OSTRIPSPRD", numbers(args)));
        const Shown sprdopt_cell = shown(call("SPRDOPT", numbers({100, 90, 5, 0.05, 0.3, 0.2, 0.4, 45, 1, double(selector)})));
        ASSERT_FALSE(strip_cell.is_error) << ret;
        EXPECT_NEAR(strip_cell.number, sprdopt_cell.number, 1e-9 * (1 + std::fabs(sprdopt_cell.number))) << ret;
    }
    std::vector<double> month = {100, 90, 0.35, 0.3, 0.25, 0.2, 0.6, 0.4, 5, 15, 1, 31, 0.05, 1, 0, 0.9, 0};
    for (int ret = 0; ret <= kSpreadStripLast; ++ret) {
        auto args = month;
        args.push_back(ret);
        double want = 0;
        ASSERT_TRUE(ostripsprd(100, 90, 0.35, 0.3, 0.25, 0.2, 0.6, 0.4, 5, 15, 1, 31, 0.05, 1, 0, 0, 0, ret, &want));
        EXPECT_EQ(shown(call("OSTRIPSPRD", numbers(args))).number, want) << ret;
    }
    struct Refusal {
        const char* note;
        int index;
        double x;
        int error;
    };
    const Refusal refusals[] = {
        {"RetType 18", 17, 18, xlerrNum},
        {"RetType -1", 17, -1, xlerrNum},
        {"BegDays after EndDays", 10, 32, xlerrNum},
        {"EndDays past the bound", 11, 36601, xlerrNum},
        {"a string", 3, 0, xlerrValue},
    };
    month.push_back(0);
    for (const Refusal& r : refusals) {
        std::vector<XLOPER*> args = numbers(month);
        args[r.index] = r.error == xlerrValue ? values.string("0.3") : values.number(r.x);
        EXPECT_EQ(shown(call("OSTRIPSPRD", args)).error, r.error) << r.note;
    }
    month[15] = 1;
    month[10] = 40;  // no day, but a forward-start strip is 0.0 before that counts
    EXPECT_EQ(shown(call("OSTRIPSPRD", numbers(month))).number, 0.0);
}

}  // namespace
