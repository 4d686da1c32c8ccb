// Strips of daily options: a one-day strip against the European formula, longer strips against
// the average of independently priced days, the forward-start quadrature against a fine
// integration over the price at setting and against the scaled closed form, the revalued
// outputs, the direct-call day origin, and the day bounds on both sides.
#include "models/path/daily_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "models/vanilla/european.h"
#include "tests/models/path/reference_math.h"

namespace {

constexpr double kYear = 365.25;
constexpr double kUnwritten = -12345.0;

using reference::bsm;
using reference::simpson;

struct Strip {
    double S = 100, K = 95, now = 0, beg = 10, end = 40, flag = 0, r = 0.05, vb = 0.3, va = 0.25,
           pct = 1, basis = 0;
    int type = 1;
};

struct Out11 {
    double v[kOstrip2Outputs];
    double operator[](int i) const { return v[i]; }
};

bool run_ostrip(const Strip& s, Out11& out) {
    for (double& x : out.v) x = kUnwritten;
    return ostrip(s.S, s.K, s.now, s.beg, s.end, s.flag, s.r, s.vb, s.va, s.pct, s.basis, s.type,
                  out.v);
}

Out11 strip_out(const Strip& s) {
    Out11 out;
    EXPECT_TRUE(run_ostrip(s, out));
    return out;
}

Out11 strip2_out(const Strip& s) {
    Out11 out;
    EXPECT_TRUE(ostrip2(s.S, s.K, s.now, s.beg, s.end, s.flag, s.r, s.vb, s.va, s.pct, s.basis,
                        s.type, out.v));
    return out;
}

// A fixed-price strip of one day is the European option on a forward (yield = rate) at the
// volatility before the strip; slot 6 repeats delta. The strip's normal density divides by
// 2.506628275 (ten digits), so gamma, vega and theta agree to 1e-9 relative, the rest exactly
// up to rounding.
TEST(DailyStrip, OneFixedPriceDayIsTheEuropeanOption) {
    for (int type : {0, 1}) {
        for (double K : {80.0, 100.0, 125.0}) {
            Strip s;
            s.K = K;
            s.type = type;
            s.beg = s.end = 73;
            const Out11 out = strip_out(s);
            const double T = 73 / kYear;
            const auto euro = [&](int selector) {
                return euro_greeks(s.S, K, T, s.r, s.r, s.vb, type, selector);
            };
            EXPECT_NEAR(out[kDailyStripValue], euro(kEuroValue), 1e-12);
            EXPECT_NEAR(out[kDailyStripDelta], euro(kEuroDelta), 1e-14);
            EXPECT_NEAR(out[kDailyStripGamma], euro(kEuroGamma), 1e-9 * euro(kEuroGamma));
            EXPECT_NEAR(out[kDailyStripVega], euro(kEuroVega), 1e-9 * euro(kEuroVega));
            EXPECT_NEAR(out[kDailyStripRho], euro(kEuroMinusTValue), 1e-12);
            EXPECT_NEAR(out[kDailyStripTheta], euro(kEuroTheta), 1e-9 * std::fabs(euro(kEuroTheta)));
            EXPECT_EQ(out[kDailyStripDeltaFixedStrike], out[kDailyStripDelta]);
        }
    }
}

// Each day h of a fixed-price strip sees the variance of vol_before up to BegDays and of
// vol_after after it; the strip is the plain average. A day at or before 0 adds its intrinsic
// value, undiscounted. Exact-normal reference: the library normal (7.5e-8) on prices near 100.
TEST(DailyStrip, FixedPriceStripIsTheAverageOfItsDays) {
    struct Case {
        const char* note;
        double beg, end;
        int type;
    };
    const Case cases[] = {
        {"a month of calls, fractional last day", 10, 40.5, 1},
        {"a month of puts", 10, 40, 0},
        {"calls through today: days 0 and before are intrinsic", -2, 3, 1},
        {"puts through today", -2, 3, 0},
    };
    for (const Case& c : cases) {
        Strip s;
        s.beg = c.beg;
        s.end = c.end;
        s.type = c.type;
        s.K = c.type ? 95 : 105;
        s.vb = 0.2;
        s.va = 0.3;
        double sum = 0;
        int days = 0;
        for (double h = c.end; h >= c.beg; h -= 1, ++days) {
            if (h <= 0) {
                sum += std::fmax(c.type ? s.S - s.K : s.K - s.S, 0.0);
                continue;
            }
            const double sigma = std::sqrt((c.beg * s.vb * s.vb + (h - c.beg) * s.va * s.va) / h);
            sum += bsm(s.S, s.K, h / kYear, s.r, s.r, sigma, c.type != 0);
        }
        EXPECT_NEAR(strip_out(s)[kDailyStripValue], sum / days, 2e-5) << c.note;
    }
}

// Forward start with no offset: each day after setting is the option struck at PctIndex times
// the price then, worth today the same option on S discounted to the setting date; gamma 0.
TEST(DailyStrip, ForwardStartWithoutOffsetIsScaled) {
    for (int type : {0, 1}) {
        Strip s;
        s.flag = 1;
        s.now = 30;
        s.beg = 1;
        s.end = 31;
        s.pct = 1.05;
        s.type = type;
        double sum = 0;
        for (int j = 1; j <= 31; ++j) sum += bsm(s.S, s.S * s.pct, j / kYear, s.r, s.r, s.va, type);
        const double want = std::exp(-s.r * s.now / kYear) * sum / 31;
        const Out11 out = strip_out(s);
        EXPECT_NEAR(out[kDailyStripValue], want, 1e-6) << type;
        EXPECT_NEAR(out[kDailyStripDelta], want / s.S, 1e-8) << type;
        EXPECT_EQ(out[kDailyStripGamma], 0.0);
        EXPECT_NEAR(out[kDailyStripTheta], s.r * out[kDailyStripValue], 1e-15);
    }
}

// E[e^(−r·Ttotal)·Black(P, B + k·P, Tafter)] over the lognormal price P at setting (mean S,
// volatility vol_before over Tset), by Simpson's rule over ±9 standard deviations.
double forward_start_by_integration(double S, double B, double k, double r, double vb, double va,
                                    double t_set, double t_after, double t_total, bool call) {
    const double s = vb * std::sqrt(t_set);
    const auto integrand = [&](double z) {
        const double P = S * std::exp(-s * s / 2 + s * z);
        double X = B + k * P;
        if (X <= 0) {
            if (!call) return 0.0;
            X = P * 1e-6;
        }
        const double density = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi);
        return density * bsm(P, X, t_after, r, r, va, call);
    };
    return std::exp(-r * (t_total - t_after)) * simpson(integrand, -9, 9, 4000);
}

// The ten-point rule, its six-digit weights and the full constants sqrt(2) and 1/sqrt(pi): within
// 2e-6 relative of a fine integration for smooth strike offsets; with no offset it reproduces the
// scaled closed form (the integrand is then linear in the price).
TEST(DailyStrip, ForwardStartQuadratureAgreesWithIntegration) {
    struct Case {
        const char* note;
        double B, k;
        int type;
    };
    const Case cases[] = {
        {"call, strike 95% of the price plus 3", 3, 0.95, 1},
        {"put, strike the price less 4", -4, 1.0, 0},
        {"call, no offset", 0, 1.02, 1},
        {"put, no offset", 0, 0.98, 0},
    };
    const double S = 80, r = 0.04, vb = 0.35, va = 0.28, t_set = 60 / kYear, t_after = 20 / kYear;
    const double t_total = t_set + t_after;
    for (const Case& c : cases) {
        double out[kOstripOutputs];
        forward_start_value(S, c.B, c.k, r, vb, va, t_set, t_after, t_total, c.type, out);
        const double want = forward_start_by_integration(S, c.B, c.k, r, vb, va, t_set, t_after,
                                                         t_total, c.type != 0);
        EXPECT_NEAR(out[kDailyStripValue], want, 2e-6 * want) << c.note;
        if (c.B == 0) {
            const double scaled = std::exp(-r * t_set) * bsm(S, c.k * S, t_after, r, r, va, c.type);
            EXPECT_NEAR(out[kDailyStripValue], scaled, 2e-6 * scaled) << c.note;
            EXPECT_NEAR(out[kDailyStripTheta], r * out[kDailyStripValue], 1e-15) << c.note;
        }
    }
}

// The quadrature's factor is exp(−r·(Ttotal − Tafter))/sqrt(pi) with the full 1/sqrt(pi) =
// 0.5641895835176811 in both of its forms: with no rate, a strike set at once after today and one
// set at the expiry give the same number to the last bit (a ten-digit sqrt(pi) would not).
TEST(DailyStrip, QuadratureFactorIsOneConstant) {
    double at_expiry[kOstripOutputs], later[kOstripOutputs];
    forward_start_value(100, 2, 0.98, 0.0, 0.3, 0.25, 0.2, 0.1, 0.1, 1, at_expiry);
    forward_start_value(100, 2, 0.98, 0.0, 0.3, 0.25, 0.2, 0.1, 0.3, 1, later);
    for (int i = 0; i < kDailyStripRho; ++i) EXPECT_EQ(at_expiry[i], later[i]) << i;
}

// A put whose set strike is not positive at any node is worth nothing; a call then is worth the
// whole (discounted) price, struck at a millionth of it.
TEST(DailyStrip, ForwardStartStrikeNotPositive) {
    double put[kOstripOutputs], call[kOstripOutputs];
    const double S = 50, r = 0.03, t_set = 0.1, t_after = 0.05;
    forward_start_value(S, -1000, 1.0, r, 0.2, 0.2, t_set, t_after, t_set + t_after, 0, put);
    forward_start_value(S, -1000, 1.0, r, 0.2, 0.2, t_set, t_after, t_set + t_after, 1, call);
    EXPECT_EQ(put[kDailyStripValue], 0.0);
    EXPECT_NEAR(call[kDailyStripValue], std::exp(-r * (t_set + t_after)) * S * (1 - 1e-6), 1e-4);
}

// Days on or before the setting date with PctIndex 1 (or no setting date ahead) are worth their
// intrinsic value against BasisOffset + S, with delta one, a half at the money.
TEST(DailyStrip, ForwardStartDaysBeforeSettingAreIntrinsic) {
    struct Case {
        const char* note;
        double basis, now, pct;
        int type;
        double value, delta;
    };
    const Case cases[] = {
        {"call in the money", -5, 20, 1, 1, 5, 1},
        {"put out of the money", -5, 20, 1, 0, 0, 0},
        {"put in the money", 4, 20, 1, 0, 4, -1},
        {"call at the money", 0, 20, 1, 1, 0, 0.5},
        {"put at the money", 0, 20, 1, 0, 0, -0.5},
        {"setting date passed, PctIndex 0.9", 0, -3, 0.9, 1, 10, 1},
    };
    for (const Case& c : cases) {
        Strip s;
        s.flag = 1;
        s.beg = -3;
        s.end = 0;
        s.basis = c.basis;
        s.now = c.now;
        s.pct = c.pct;
        s.type = c.type;
        const Out11 out = strip_out(s);
        EXPECT_NEAR(out[kDailyStripValue], c.value, 1e-12) << c.note;
        EXPECT_NEAR(out[kDailyStripDeltaFixedStrike], c.delta, 1e-12) << c.note;
    }
}

// A forward-start strip mixing days before setting (quadrature with a vanishing life) and after:
// the days before setting, PctIndex ≠ 1, are worth the discounted expected intrinsic value.
TEST(DailyStrip, ForwardStartDayOnSettingIsExpectedIntrinsic) {
    Strip s;
    s.flag = 1;
    s.now = 45;
    s.beg = 0;
    s.end = 0;
    s.pct = 0.97;
    s.basis = 1;
    s.vb = 0.3;
    const double t_set = s.now / kYear;
    const double want = forward_start_by_integration(s.S, s.basis, s.pct, s.r, s.vb, s.va, t_set,
                                                     0.00002, t_set, true);
    EXPECT_NEAR(strip_out(s)[kDailyStripValue], want, 2e-6 * want);
}

// The four revalued outputs against what they must be: on a one-day fixed-price strip the
// volatility before is the option's own (its vega), the one after and the offset play no part,
// and the delta roll is the delta decay −dΔ/dT to first order in one day.
TEST(DailyStrip, Ostrip2RevaluedOutputs) {
    Strip s;
    s.beg = s.end = 50;
    const Out11 out = strip2_out(s);
    const double T = 50 / kYear;
    EXPECT_NEAR(out[kDailyStripVolBefore], out[kDailyStripVega], 1e-5 * out[kDailyStripVega]);
    EXPECT_EQ(out[kDailyStripVolAfter], 0.0);
    EXPECT_EQ(out[kDailyStripBasisOffset], 0.0);
    const double decay = euro_greeks(s.S, s.K, T, s.r, s.r, s.vb, 1, kEuroDeltaDecay);
    EXPECT_NEAR(out[kDailyStripDeltaRoll], decay, 0.02 * std::fabs(decay));
    for (int i = 0; i < kOstripOutputs; ++i) EXPECT_EQ(out[i], strip_out(s)[i]) << i;

    // Forward start without offset: nothing depends on the volatility before setting.
    Strip f = s;
    f.flag = 1;
    f.now = 20;
    f.beg = 1;
    f.end = 31;
    const Out11 fwd = strip2_out(f);
    EXPECT_EQ(fwd[kDailyStripVolBefore], 0.0);
    EXPECT_EQ(fwd[kDailyStripVolAfter], fwd[kDailyStripVega]);

    // With an offset, a larger offset lowers a call and the volatility before setting matters.
    f.basis = 2;
    const Out11 offset = strip2_out(f);
    EXPECT_LT(offset[kDailyStripBasisOffset], 0.0);
    EXPECT_GT(offset[kDailyStripBasisOffset], -1.0);
    EXPECT_GT(offset[kDailyStripVolBefore], 0.0);
}

// The direct-call form counts fixed-price days from the setting date: the same strip as the
// worksheet form with every day moved by NowToSet. Forward start is the same in both.
TEST(DailyStrip, DirectCallFormCountsFromTheSettingDate) {
    Strip s;
    s.now = 15;
    double direct[kOstripOutputs];
    ASSERT_TRUE(ostrip_from_setting(s.S, s.K, s.now, s.beg, s.end, s.flag, s.r, s.vb, s.va, s.pct,
                                    s.basis, s.type, direct));
    Strip moved = s;
    moved.now = 0;
    moved.beg += s.now;
    moved.end += s.now;
    const Out11 worksheet = strip_out(moved);
    for (int i = 0; i < kOstripOutputs; ++i) EXPECT_NEAR(direct[i], worksheet[i], 1e-12) << i;

    s.flag = 1;
    s.basis = 1;
    ASSERT_TRUE(ostrip_from_setting(s.S, s.K, s.now, s.beg, s.end, s.flag, s.r, s.vb, s.va, s.pct,
                                    s.basis, s.type, direct));
    const Out11 fwd = strip_out(s);
    for (int i = 0; i < kOstripOutputs; ++i) EXPECT_EQ(direct[i], fwd[i]) << i;
}

// Every day loop is bounded: each day count within 36,600 days and a span of at most 36,600,
// else refused with nothing written; a fixed-price strip needs a day, a forward-start one is 0.
TEST(DailyStrip, DayBoundsAndEmptyStrips) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* note;
        double now, beg, end, flag;
        bool accepted;
    };
    const Case cases[] = {
        {"NowToSet at the bound", 36600, 1, 2, 1, true},
        {"NowToSet past it", 36600.5, 1, 2, 1, false},
        {"NowToSet below minus the bound", -36601, 1, 2, 1, false},
        {"BegDays at minus the bound, span at the bound", 0, -36600, 0, 1, true},
        {"BegDays past it", 0, -36601, 0, 1, false},
        {"EndDays at the bound", 0, 36590, 36600, 0, true},
        {"EndDays past it", 0, 36590, 36601, 0, false},
        {"span one past the bound", 0, -18300, 18301, 0, false},
        {"span of 2^53 days", 0, -9007199254740992.0, 9007199254740992.0, 0, false},
        {"infinite EndDays", 0, 1, INFINITY, 0, false},
        {"NaN BegDays", 0, nan, 5, 0, false},
        {"empty fixed-price strip", 0, 10, 9, 0, false},
        {"empty forward-start strip", 0, 10, 9, 1, true},
        {"fixed-price strip of one day", 0, 10, 10, 0, true},
    };
    for (const Case& c : cases) {
        Strip s;
        s.now = c.now;
        s.beg = c.beg;
        s.end = c.end;
        s.flag = c.flag;
        Out11 out;
        EXPECT_EQ(run_ostrip(s, out), c.accepted) << c.note;
        if (!c.accepted) {
            EXPECT_EQ(out[0], kUnwritten) << c.note;
        }
        if (c.accepted) {
            EXPECT_TRUE(std::isfinite(out[0])) << c.note;
        }
        Out11 out2;
        for (double& x : out2.v) x = kUnwritten;
        EXPECT_EQ(ostrip2(s.S, s.K, s.now, s.beg, s.end, s.flag, s.r, s.vb, s.va, s.pct, s.basis,
                          s.type, out2.v),
                  c.accepted)
            << c.note;
        if (!c.accepted) {
            EXPECT_EQ(out2[0], kUnwritten) << c.note;
        }
    }
    Strip empty;
    empty.flag = 1;
    empty.beg = 10;
    empty.end = 9;
    EXPECT_EQ(strip_out(empty)[kDailyStripValue], 0.0);
}

}  // namespace
