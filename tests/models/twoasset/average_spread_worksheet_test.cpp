// ASNSPRD, xASNSPRD and ASNSPRD2 through the loaded add-in: each argument reaches its place in
// the model with the day counts truncated (not converted), the RetType ranges, the refusals, and
// references collected and freed.
#include <gtest/gtest.h>

#include <vector>

#include "models/twoasset/average_spread.h"
#include "models/twoasset/spread_option.h"
#include "tests/addin/addin_fixture.h"

namespace {

using AverageSpreadWorksheet = AddinTest;

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDays,
// OptType, RetType: every value distinct, so that two arguments swapped show.
const std::vector<double> kOne = {100, 95, 3, 0.05, 0.3, 0.25, 0.5, 101, 94, 40.8, -3.6, 1, 0};
// PriceA, PriceB, Strike, IntRt, q1, q2, VolAf, VolBf, VolA, VolB, Correl, SetAvgA, SetAvgB,
// ExpDays, AvgBegDaysA, AvgBegDaysB, OptType, RetType.
const std::vector<double> kTwo = {100, 95, 3,  0.05, 0.03, 0.01, 0.35, 0.28, 0.3,
                                  0.25, 0.5, 101, 94, 40.8, -3.6, 7.9,  1,    0};

TEST_F(AverageSpreadWorksheet, EveryRetTypeIsItsModelOutput) {
    for (int ret = 0; ret <= kAverageSpreadRateAlone; ++ret) {
        std::vector<double> one = kOne, two = kTwo;
        one[12] = ret + 0.7;
        two[17] = ret + 0.7;
        two[16] = one[11] = ret % 2 ? 0 : -4;  // any nonzero OptType is a call
        const int opt = ret % 2 ? 0 : -4;
        if (ret <= kSpreadCrossGamma) {
            const double want =
                asnsprd(100, 95, 3, 0.05, 0.3, 0.25, 0.5, 101, 94, 40, -3, opt, ret);
            for (const char* name : {"ASNSPRD", "xASNSPRD"}) {
                const Shown s = shown(call(name, numbers(one)));
                ASSERT_FALSE(s.is_error) << name << " " << ret;
                EXPECT_EQ(s.number, want) << name << " " << ret;
            }
        }
        const double want = asnsprd2(100, 95, 3, 0.05, 0.03, 0.01, 0.35, 0.28, 0.3, 0.25, 0.5,
                                     101, 94, 40, -3, 7, opt, ret);
        const Shown s = shown(call("ASNSPRD2", numbers(two)));
        ASSERT_FALSE(s.is_error) << ret;
        EXPECT_EQ(s.number, want) << ret;
    }
}

// ExpDays 0.7 is day 0: the known averages decide whatever the prices.
TEST_F(AverageSpreadWorksheet, ExpiryDayIsSettled) {
    std::vector<double> one = kOne;
    one[9] = 0.7;
    EXPECT_EQ(shown(call("ASNSPRD", numbers(one))).number, 101 - 94 - 3);
    one[9] = -2;
    EXPECT_EQ(shown(call("xASNSPRD", numbers(one))).number, 0.0);
}

TEST_F(AverageSpreadWorksheet, Refusals) {
    struct Case {
        const char* note;
        const char* name;
        int arg;        // the argument replaced
        double number;  // by this number, unless make is set
        XLOPER* (*make)(ValueStore&);
        int error;
    };
    const auto missing = [](ValueStore& v) { return v.missing(); };
    const auto div0 = [](ValueStore& v) { return v.error(xlerrDiv0); };
    const auto yes = [](ValueStore& v) { return v.boolean(true); };
    const Case cases[] = {
        {"RetType 13", "ASNSPRD", 12, 13, nullptr, xlerrNum},
        {"RetType 14", "ASNSPRD2", 17, 14, nullptr, xlerrNum},
        {"RetType -1", "xASNSPRD", 12, -1, nullptr, xlerrNum},
        {"start after expiry", "ASNSPRD", 10, 41, nullptr, xlerrNum},
        {"B's start after expiry", "ASNSPRD2", 15, 41, nullptr, xlerrNum},
        {"missing correlation", "ASNSPRD2", 10, 0, +missing, xlerrValue},
        {"#DIV/0! passed through", "xASNSPRD", 7, 0, +div0, xlerrDiv0},
        {"boolean", "ASNSPRD", 2, 0, +yes, xlerrValue},
    };
    for (const Case& c : cases) {
        std::vector<XLOPER*> args = numbers(std::string(c.name) == "ASNSPRD2" ? kTwo : kOne);
        args[c.arg] = c.make ? c.make(values) : values.number(c.number);
        const Shown s = shown(call(c.name, args));
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
    }
}

// A one-cell reference stands for its number; a two-cell one is refused; twins keep their own
// results.
TEST_F(AverageSpreadWorksheet, ReferencesAndTwins) {
    host.set_cell(1, 1, Cell::of(0.5));
    host.set_cell(1, 2, Cell::of(0.6));
    const XLOPER* plain = call("ASNSPRD", numbers(kOne));
    const double first = shown(plain).number;
    std::vector<XLOPER*> args = numbers(kOne);
    args[6] = values.sref(1, 1);
    const XLOPER* twin = call("xASNSPRD", args);
    EXPECT_NE(plain, twin);
    EXPECT_EQ(shown(twin).number, first);
    args[6] = values.ref(1, 1, 1, 2);
    EXPECT_EQ(shown(call("ASNSPRD", args)).error, xlerrValue);
    EXPECT_EQ(shown(twin).number, first);
}

}  // namespace
