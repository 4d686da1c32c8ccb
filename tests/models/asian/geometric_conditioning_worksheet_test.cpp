// AGC and xAGC through the loaded add-in with host values: AvgStart and AvgEnd reach the model
// in its order, every RetType is its model output (9 the marker), and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "models/asian/geometric_conditioning.h"
#include "tests/models/worksheet_refusals.h"

namespace {

using GeometricWorksheet = RefusalTest;

// Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType.
const std::vector<double> kAgc = {100, 100, 98, 0.05, 0.02, 0.3, 0.25, -3.7, 6.2, 1, 0};

TEST_F(GeometricWorksheet, EveryRetTypeIsItsModelOutput) {
    for (int is_call : {0, 1}) {
        for (int ret = 0; ret <= 9; ++ret) {
            // AvgStart -3.7 and AvgEnd 6.2 truncate to -3 and 6: the model takes 6 before -3.
            const double want =
                geometric_conditioning(100, 100, 98, 0.05, 0.02, 0.3, 0.25, 6, -3, is_call, ret);
            std::vector<double> a = kAgc;
            a[9] = is_call ? -2 : 0;  // any nonzero OptType is a call
            a[10] = ret + 0.9;
            for (const char* name : {"AGC", "xAGC"}) {
                const Shown s = shown(call(name, numbers(a)));
                ASSERT_FALSE(s.is_error) << name << " " << ret;
                EXPECT_EQ(s.number, want) << name << " " << ret;
            }
        }
    }
}

// RetType 9 is the marker while averaging lasts, 0 once it is over.
TEST_F(GeometricWorksheet, RetTypeNine) {
    std::vector<double> a = kAgc;
    a[10] = 9;
    EXPECT_EQ(shown(call("AGC", numbers(a))).number, kGeometricUnknownOutput);
    a[7] = -10;
    a[8] = 0;
    const Shown over = shown(call("xAGC", numbers(a)));
    ASSERT_FALSE(over.is_error);
    EXPECT_EQ(over.number, 0.0);
}

TEST_F(GeometricWorksheet, Refusals) {
    expect_refusals("AGC", kAgc,
                    {
                        {"RetType 10", 10, 10, nullptr, xlerrNum},
                        {"RetType -1", 10, -1, nullptr, xlerrNum},
                        {"AvgStart after AvgEnd", 7, 7, nullptr, xlerrNum},
                        {"a window of 36,601 days", 7, -36594, nullptr, xlerrNum},
                        {"AvgStart far beyond int", 7, -1e12, nullptr, xlerrNum},
                        {"negative price", 0, -100, nullptr, xlerrNum},
                        {"missing volatility", 5, 0, missing_value, xlerrValue},
                        {"#N/A passed through", 2, 0, not_available, xlerrNA},
                        {"string", 6, 0, number_as_text, xlerrValue},
                        {"two numbers for one", 0, 0, two_numbers, xlerrValue},
                    });
    // The widest window accepted: 36,600 days.
    std::vector<double> widest = kAgc;
    widest[7] = -36593;
    EXPECT_FALSE(shown(call("xAGC", numbers(widest))).is_error);
}

// A cell reference stands for its number, an empty cell is missing; the twins keep separate
// results.
TEST_F(GeometricWorksheet, ReferencesAndTwins) {
    host.set_cell(4, 2, Cell::of(6.2));
    const XLOPER* plain = call("AGC", numbers(kAgc));
    const Shown first = shown(plain);
    std::vector<XLOPER*> args = numbers(kAgc);
    args[8] = values.ref(4, 2);
    const XLOPER* twin = call("xAGC", args);
    EXPECT_NE(plain, twin);
    EXPECT_EQ(shown(twin).number, first.number);
    args[8] = values.sref(9, 9);  // never written
    EXPECT_EQ(shown(call("xAGC", args)).error, xlerrValue);
    EXPECT_EQ(shown(plain).number, first.number);
}

}  // namespace
