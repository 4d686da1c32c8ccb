// OSTRIP, xOSTRIP and OSTRIP2 through the loaded add-in: argument order and truncations against
// the routines, every output, the twins, the refusals (RetType, day bounds, empty strip) and a
// few kinds of host value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/path/daily_strip.h"
#include "tests/addin/addin_fixture.h"

namespace {

using DailyStripWorksheet = AddinTest;

// Price, Strike, NowToSet, BegDays, EndDays, FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex,
// BasisOffset, OptType
const std::vector<double> kFixed = {100, 95, 10, 5, 35, 0, 0.05, 0.3, 0.25, 1.02, 1.5, 1};
const std::vector<double> kForward = {100, 95, 10, 1, 31, 1, 0.05, 0.3, 0.25, 1.02, 1.5, 0};

// Takes the vector by value, so each call returns a changed copy and the shared kFixed and
// kForward stay untouched; calls nest to change two arguments.
std::vector<double> with(std::vector<double> a, int i, double x) {
    a[i] = x;
    return a;
}

// Appends RetType as a thirteenth argument, which picks the output slot the worksheet function
// shows.
std::vector<double> with_ret(std::vector<double> a, double ret) {
    a.push_back(ret);
    return a;
}

// Passes flag and type as integers in place of a[5] and a[11], so the add-in's truncation of those
// arguments can be compared with them; out is sized for OSTRIP2's larger output set.
double routine(bool two, const std::vector<double>& a, int flag, int type, int slot) {
    double out[kOstrip2Outputs];
    const auto strip = two ? ostrip2 : ostrip;
    EXPECT_TRUE(strip(a[0], a[1], a[2], a[3], a[4], flag, a[6], a[7], a[8], a[9], a[10], type, out));
    return out[slot];
}

// OSTRIP2 is checked in every slot; OSTRIP and xOSTRIP only up to kOstripOutputs. Equality is
// exact: the add-in must return the routine's own double.
TEST_F(DailyStripWorksheet, EveryOutputOfEveryFunction) {
    for (const auto* args : {&kFixed, &kForward}) {
        const int flag = static_cast<int>((*args)[5]);
        const int type = static_cast<int>((*args)[11]);
        for (int ret = 0; ret < kOstrip2Outputs; ++ret) {
            const Shown two = shown(call("OSTRIP2", numbers(with_ret(*args, ret))));
            ASSERT_FALSE(two.is_error) << ret;
            EXPECT_EQ(two.number, routine(true, *args, flag, type, ret)) << ret;
            if (ret >= kOstripOutputs) continue;
            for (const char* name : {"OSTRIP", "xOSTRIP"}) {
                const Shown one = shown(call(name, numbers(with_ret(*args, ret))));
                ASSERT_FALSE(one.is_error) << name << ret;
                EXPECT_EQ(one.number, routine(false, *args, flag, type, ret)) << name << ret;
            }
        }
    }
}

// FwdStFlag and OptType are truncated toward zero; RetType too.
TEST_F(DailyStripWorksheet, Truncations) {
    const auto value = [&](const std::vector<double>& a) {
        return shown(call("OSTRIP", numbers(with_ret(a, 0)))).number;
    };
    // FwdStFlag 0.9 and −0.9 both truncate to 0, pricing the fixed-price strip; 1.9 truncates to
    // 1, pricing the forward-start one.
    EXPECT_EQ(value(with(kFixed, 5, 0.9)), routine(false, kFixed, 0, 1, 0));
    EXPECT_EQ(value(with(kFixed, 5, -0.9)), routine(false, kFixed, 0, 1, 0));
    EXPECT_EQ(value(with(kFixed, 5, 1.9)), routine(false, kFixed, 1, 1, 0));
    EXPECT_EQ(value(with(kFixed, 11, 0.5)), routine(false, kFixed, 0, 0, 0));
    // OptType −3 reaches the routine unchanged, not clamped to 0 or 1.
    EXPECT_EQ(value(with(kFixed, 11, -3)), routine(false, kFixed, 0, -3, 0));
    // RetType 6.9 truncates to slot 6, the last one OSTRIP accepts; 7 is refused below.
    EXPECT_EQ(shown(call("OSTRIP", numbers(with_ret(kFixed, 6.9)))).number,
              routine(false, kFixed, 0, 1, 6));
}

TEST_F(DailyStripWorksheet, Refusals) {
    struct Case {
        const char* note;
        const char* name;
        std::vector<double> args;
        int error;
    };
    // EndDays 4 below BegDays 5 empties the fixed-price strip; −20000 to 20000 keeps each end
    // within 36,600 days but not the span.
    const Case cases[] = {
        {"OSTRIP RetType 7", "OSTRIP", with_ret(kFixed, 7), xlerrNum},
        {"xOSTRIP RetType -1", "xOSTRIP", with_ret(kFixed, -1), xlerrNum},
        {"OSTRIP2 RetType 11", "OSTRIP2", with_ret(kFixed, 11), xlerrNum},
        {"empty fixed-price strip", "OSTRIP", with_ret(with(kFixed, 4, 4), 0), xlerrNum},
        {"EndDays past the bound", "OSTRIP", with_ret(with(kFixed, 4, 36601), 0), xlerrNum},
        {"BegDays past the bound", "OSTRIP2", with_ret(with(kForward, 3, -36601), 0), xlerrNum},
        {"NowToSet past the bound", "xOSTRIP", with_ret(with(kForward, 2, 1e300), 0), xlerrNum},
        {"span past the bound", "OSTRIP", with_ret(with(with(kFixed, 3, -20000), 4, 20000), 0), xlerrNum},
    };
    for (const Case& c : cases) {
        const Shown got = shown(call(c.name, numbers(c.args)));
        EXPECT_TRUE(got.is_error) << c.note << ": " << got.number;
        EXPECT_EQ(got.error, c.error) << c.note;
    }
    // At the bounds the strip prices.
    const Shown edge = shown(call("OSTRIP", numbers(with_ret(with(with(kFixed, 3, 36500), 4, 36600), 0))));
    // BegDays 36500 to EndDays 36600 sits on the bound and still prices.
    EXPECT_FALSE(edge.is_error);
    // EndDays 0 below BegDays 1 empties a forward-start strip, which is accepted and worth 0.
    const Shown empty_forward = shown(call("OSTRIP", numbers(with_ret(with(kForward, 4, 0), 0))));
    EXPECT_EQ(empty_forward.number, 0.0);
}

// A cell reference, a missing argument, a string and an error argument.
TEST_F(DailyStripWorksheet, HostValues) {
    host.set_cell(2, 3, Cell::of(35));
    std::vector<XLOPER*> args = numbers(with_ret(kFixed, 0));
    // The referenced cell holds 35, the same EndDays as kFixed, so the price must match the plain
    // call.
    args[4] = values.sref(2, 3);
    EXPECT_EQ(shown(call("OSTRIP", args)).number, routine(false, kFixed, 0, 1, 0));

    args = numbers(with_ret(kFixed, 0));
    // A missing PctIndex gives #VALUE! rather than a default.
    args[9] = values.missing();
    EXPECT_EQ(shown(call("OSTRIP", args)).error, xlerrValue);

    args = numbers(with_ret(kFixed, 0));
    // A string that reads as a number is still refused.
    args[0] = values.string("100");
    EXPECT_EQ(shown(call("OSTRIP2", args)).error, xlerrValue);

    args = numbers(with_ret(kFixed, 0));
    // An error argument comes back as its own code, #N/A here, not as #VALUE!.
    args[7] = values.error(xlerrNA);
    EXPECT_EQ(shown(call("xOSTRIP", args)).error, xlerrNA);
}

}  // namespace
