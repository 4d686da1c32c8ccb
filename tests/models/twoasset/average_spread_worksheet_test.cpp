// ASNSPRD, xASNSPRD and ASNSPRD2 through the loaded add-in: each argument reaches its place in
// the model with the day counts truncated (not converted), the RetType ranges, the refusals, and
// references collected and freed.
#include <gtest/gtest.h>

#include <vector>

#include "models/twoasset/average_spread.h"
#include "models/twoasset/spread_option.h"
#include "tests/models/worksheet_refusals.h"

namespace {

using AverageSpreadWorksheet = RefusalTest;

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

XLOPER* div0(ValueStore& v) { return v.error(xlerrDiv0); }
XLOPER* yes(ValueStore& v) { return v.boolean(true); }

TEST_F(AverageSpreadWorksheet, Refusals) {
    expect_refusals("ASNSPRD", kOne,
                    {
                        {"RetType 13", 12, 13, nullptr, xlerrNum},
                        {"start after expiry", 10, 41, nullptr, xlerrNum},
                        {"boolean", 2, 0, yes, xlerrValue},
                    });
    expect_refusals("xASNSPRD", kOne,
                    {
                        {"RetType -1", 12, -1, nullptr, xlerrNum},
                        {"#DIV/0! passed through", 7, 0, div0, xlerrDiv0},
                    });
    expect_refusals("ASNSPRD2", kTwo,
                    {
                        {"RetType 14", 17, 14, nullptr, xlerrNum},
                        {"B's start after expiry", 15, 41, nullptr, xlerrNum},
                        {"missing correlation", 10, 0, missing_value, xlerrValue},
                    });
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
