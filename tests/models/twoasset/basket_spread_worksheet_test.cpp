// RUZER through the loaded add-in: the day counts become basket B's weights, the arguments
// reach the model, one-asset baskets price as SPRDOPT, the expired conventions, the flags
// checked only where the RetType reads them, and host values collected and freed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "models/twoasset/basket_spread.h"
#include "models/twoasset/spread_option.h"
#include "tests/addin/addin_fixture.h"

namespace {

using RuzerWorksheet = AddinTest;

// SA1, SA2, SB1, SB2, DaysSB1, DaysSB2, VolA1, VolA2, VolB1, VolB2, CorrA1A2, CorrB1B2,
// CorrA1B1, CorrA2B1, CorrA1B2, CorrA2B2, Strike, IR, Tmat, Opttype, Risk, Aflag, Bflag.
const std::vector<double> kRuzer = {50,  40,  60,   70,  10,   20,   0.3, 0.35, 0.25, 0.2, 0.6, 0.5,
                                    0.4, 0.3, 0.35, 0.45, 15, 0.05, 0.75, 1,   0,    1,   3};
enum { kSB2 = 3, kDays1 = 4, kDays2 = 5, kSA2 = 1, kCorrA1B1 = 12, kStrike = 16, kTmat = 18, kOpt = 19, kRisk = 20,
       kAflag = 21, kBflag = 22 };

std::vector<double> with(std::vector<double> a, std::initializer_list<std::pair<int, double>> changes) {
    for (const auto& [i, v] : changes) a[i] = v;
    return a;
}

// The model as RUZER should call it.
double model(const std::vector<double>& a) {
    const double days = a[4] + a[5];
    const double WA[] = {1, 1};
    const double WB[] = {days > 0 ? a[4] / days : 0, days > 0 ? a[5] / days : 0};
    const double Ts[] = {a[18], a[18]};
    return basket_spread_greeks(a.data(), a.data() + 2, a.data() + 6, a.data() + 8, WA, WB, Ts, Ts, a.data() + 10,
                                a[16], a[17], a[18], static_cast<int>(a[19]), static_cast<int>(a[20]),
                                static_cast<int>(a[21]), static_cast<int>(a[22]), 2, 2);
}

TEST_F(RuzerWorksheet, ArgumentsReachTheModel) {
    for (int risk = 0; risk <= 8; ++risk) {
        const std::vector<double> a = with(kRuzer, {{kRisk, risk + 0.7}, {kAflag, risk == 8 ? 5.2 : 2.9}, {kBflag, 4}});
        const Shown s = shown(call("RUZER", numbers(a)));
        ASSERT_FALSE(s.is_error) << risk << " " << s.error;
        EXPECT_EQ(s.number, model(with(a, {{kRisk, risk}, {kAflag, risk == 8 ? 5 : 2}}))) << risk;
    }
    // A put, and a cell reference among the numbers.
    std::vector<XLOPER*> args = numbers(with(kRuzer, {{kOpt, 0}}));
    host.set_cell(3, 3, Cell::of(65));
    args[kSB2] = values.sref(3, 3);
    EXPECT_EQ(shown(call("RUZER", args)).number, model(with(kRuzer, {{kOpt, 0}, {kSB2, 65}})));
}

TEST_F(RuzerWorksheet, OneAssetBasketsPriceAsSprdopt) {
    // SA2 = 0 leaves SA1 alone in basket A, DaysSB2 = 0 leaves SB1 alone in basket B.
    for (double opt : {0.0, 1.0}) {
        const std::vector<double> a = with(kRuzer, {{kSA2, 0}, {kDays2, 0}, {kOpt, opt}});
        const Shown ruzer = shown(call("RUZER", numbers(a)));
        const Shown spread = shown(call("SPRDOPT", numbers({50, 60, 15, 0.05, 0.3, 0.25, 0.4, 0.75 * 365.25, opt, 0})));
        EXPECT_NEAR(ruzer.number, spread.number, 1e-11 * spread.number) << opt;
    }
}

TEST_F(RuzerWorksheet, ExpiredConventions) {
    struct Case {
        const char* what;
        std::vector<double> args;
        double want;
    };
    const double basket_b = (10 * 60 + 20 * 70) / 30.0;
    const Case cases[] = {
        {"intrinsic value of the call", with(kRuzer, {{kTmat, 0}}), 50 + 40 - basket_b - 15},
        {"past expiry", with(kRuzer, {{kTmat, -0.1}}), 0},
        {"delta of SA1 is its own weight", with(kRuzer, {{kTmat, 0}, {kRisk, 1}}), 1},
        {"delta of SB2", with(kRuzer, {{kTmat, 0}, {kRisk, 1}, {kAflag, 4}}), -20.0 / 30},
        {"RetType 2 and above", with(kRuzer, {{kTmat, 0}, {kRisk, 2}}), 0},
        {"RetType 9", with(kRuzer, {{kTmat, 0}, {kRisk, 9}}), 0},
        {"no days in basket B", with(kRuzer, {{kTmat, 0}, {kDays1, 0}, {kDays2, 0}}), -1},
        {"days summing to zero", with(kRuzer, {{kTmat, -1}, {kDays1, -5}, {kDays2, 5}, {kRisk, 3}}), -1},
        {"live, RetType 9", with(kRuzer, {{kRisk, 9}}), kSpreadUnknownOutput},
        {"live, RetType -1", with(kRuzer, {{kRisk, -1}}), kSpreadUnknownOutput},
    };
    for (const Case& c : cases) {
        const Shown s = shown(call("RUZER", numbers(c.args)));
        ASSERT_FALSE(s.is_error) << c.what << " " << s.error;
        EXPECT_NEAR(s.number, c.want, 1e-12) << c.what;
    }
    // A day before expiry the delta of SA1 is close to the expired one.
    EXPECT_NEAR(shown(call("RUZER", numbers(with(kRuzer, {{kTmat, 1 / 365.25}, {kRisk, 1}})))).number, 1.0, 1e-3);
}

TEST_F(RuzerWorksheet, FlagsCheckedWhereTheyAreRead) {
    struct Case {
        const char* what;
        double risk, aflag, bflag, tmat;
        bool refused;
    };
    const Case cases[] = {
        {"price with flags 0", 0, 0, 0, 0.75, false},
        {"rate with flags 99", 4, 99, 99, 0.75, false},
        {"theta with flags -1", 5, -1, -1, 0.75, false},
        {"delta, Aflag 0", 1, 0, 1, 0.75, true},
        {"delta, Aflag 5", 1, 5, 1, 0.75, true},
        {"delta, Bflag ignored", 1, 4, 0, 0.75, false},
        {"gamma, Bflag 5", 2, 1, 5, 0.75, true},
        {"vega, Aflag 5", 3, 5, 1, 0.75, true},
        {"vanna, Bflag 0", 6, 1, 0, 0.75, true},
        {"charm, Aflag 5", 7, 5, 1, 0.75, true},
        {"correlation 6", 8, 6, 0, 0.75, false},
        {"correlation 7", 8, 7, 0, 0.75, true},
        {"expired delta, Aflag 0", 1, 0, 1, 0, true},
        {"expired gamma, Bflag 9", 2, 1, 9, 0, true},
        {"expired price with flags 0", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const Shown s = shown(call("RUZER", numbers(with(kRuzer, {{kRisk, c.risk}, {kAflag, c.aflag},
                                                                   {kBflag, c.bflag}, {kTmat, c.tmat}}))));
        EXPECT_EQ(s.is_error, c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(s.error, xlerrNum) << c.what;
        }
    }
    EXPECT_EQ(shown(call("RUZER", numbers(with(kRuzer, {{kCorrA1B1, 1.2}})))).error, xlerrNum) << "correlation 1.2";
    // A live option on a basket B without days has no spread to value: the arithmetic's NaN.
    EXPECT_EQ(shown(call("RUZER", numbers(with(kRuzer, {{kDays1, 0}, {kDays2, 0}})))).error, xlerrNum) << "no days";
    std::vector<XLOPER*> args = numbers(kRuzer);
    args[kStrike] = values.missing();
    EXPECT_EQ(shown(call("RUZER", args)).error, xlerrValue) << "Strike missing";
    args[kStrike] = values.string("15");
    EXPECT_EQ(shown(call("RUZER", args)).error, xlerrValue) << "Strike a string";
}

}  // namespace
