// RBOW, HEAT, WSPRD and QUANTO with their twins through the loaded add-in: each argument reaches
// its place in the model (days converted where the model takes years), the code checks refuse
// with #NUM!, and host values of every kind are collected and freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "models/twoasset/heat_option.h"
#include "models/twoasset/quanto_option.h"
#include "models/twoasset/rainbow_option.h"
#include "models/twoasset/wilcox_spread.h"
#include "tests/addin/addin_fixture.h"

namespace {

using TwoAssetWorksheet = AddinTest;

// PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType: every value
// distinct, so that two arguments swapped show.
const std::vector<double> kRbowArgs = {100, 105, 98, 0.05, 0.2, 0.3, 0.5, 200, 1, 0};
const std::vector<double> kHeatArgs = {60, 12, 4.5, 0.05, 0.45, 0.3, 0.4, 200, 1, 0};
// FwdSpd, Strike, IntRt, Vol, ExpDays, OptType, RetType.
const std::vector<double> kWsprdArgs = {2.5, 1.0, 0.05, 3.0, 200, 1, 0};
// ExRt, Price, Strike, dIntRt, fIntRt, Yield, Vol, exVol, Correl, ExpDays, OptType, Qtype, RetType.
const std::vector<double> kQuantoArgs = {1.25, 80, 82, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, 200, 1, 2, 0};

// Takes the vector by value, so every call copies it and the shared argument lists stay unchanged;
// nesting two calls changes two places. The index must lie inside the vector.
std::vector<double> with(std::vector<double> a, int i, double v) {
    a[i] = v;
    return a;
}

TEST_F(TwoAssetWorksheet, ArgumentsReachTheModel) {
    // The worksheet functions take ExpDays, and the value functions below take years, so 200 days
    // becomes about 0.5476 years here. The rbow row instead passes the day count 200 unchanged.
    const double T = 200 / 365.25;
    struct Row {
        const char* name;
        std::vector<double> args;
        double want;
    };
    // Fractional codes are expected truncated toward zero: RBOW RetType 10.9 as 10, HEAT OptType
    // 0.7 as 0, and QUANTO Qtype 4.5 as 4. The single IntRt of 0.05 fills three rate places of
    // rbow_value and rbow.
    const Row rows[] = {
        {"RBOW", kRbowArgs, rbow_value(100, 105, 98, 0.05, 0.05, 0.05, T, 0.2, 0.3, 0.5, 1)},
        {"xRBOW", with(kRbowArgs, 8, 4), rbow_value(100, 105, 98, 0.05, 0.05, 0.05, T, 0.2, 0.3, 0.5, 4)},
        {"RBOW", with(kRbowArgs, 9, 10.9), rbow(100, 105, 98, 0.05, 0.05, 0.05, 200, 0.2, 0.3, 0.5, 1, 10)},
        {"HEAT", kHeatArgs, heat(60, 12, 4.5, 0.05, 0.45, 0.3, 0.4, T, 1, 0)},
        {"HEAT", with(with(kHeatArgs, 8, 0.7), 9, 12), heat(60, 12, 4.5, 0.05, 0.45, 0.3, 0.4, T, 0, 12)},
        {"WSPRD", kWsprdArgs, wsprd(2.5, 1.0, 0.05, 3.0, T, 1, 0)},
        {"xWSPRD", with(with(kWsprdArgs, 5, 2), 6, 8), wsprd(2.5, 1.0, 0.05, 3.0, T, 2, 8)},
        {"QUANTO", kQuantoArgs, quanto(1.25, 80, 82, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, T, 1, 2, 0)},
        {"xQUANTO", with(with(kQuantoArgs, 11, 4.5), 12, 7), quanto(1.25, 80, 82, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, T, 1, 4, 7)},
        {"QUANTO", with(with(kQuantoArgs, 10, 0), 12, 11), quanto(1.25, 80, 82, 0.05, 0.03, 0.01, 0.25, 0.1, 0.3, T, 0, 2, 11)},
    };
    for (const Row& row : rows) {
        const Shown s = shown(call(row.name, numbers(row.args)));
        ASSERT_FALSE(s.is_error) << row.name << " gave error " << s.error;
        // Exact equality, not nearness: the worksheet must hand the model the very same doubles,
        // including the same day-to-year division, or the last bits differ.
        EXPECT_EQ(s.number, row.want) << row.name;
    }
    // Two identical assets price every claim and every output; the call on the better is EURO's.
    const std::vector<double> identical = {100, 100, 95, 0.05, 0.3, 0.3, 1, 200, 1, 0};
    // The two formulas reach the same number by different arithmetic, hence 1e-12 rather than
    // equality. EURO takes 100, 95, the rate twice, 0.3 and 200 days.
    EXPECT_NEAR(shown(call("RBOW", numbers(identical))).number,
                shown(call("EURO", numbers({100, 95, 0.05, 0.05, 0.3, 200, 1, 0}))).number, 1e-12);
    // Correlation 1 with equal volatilities is a degenerate case. Each of the 6 × 11 = 66 type and
    // return pairs must still give a number, not an error.
    for (int type = 1; type <= 6; ++type) {
        for (int ret = 0; ret <= 10; ++ret) {
            EXPECT_FALSE(shown(call("xRBOW", numbers(with(with(identical, 8, type), 9, ret)))).is_error)
                << type << " " << ret;
        }
    }
    // Twins agree on every accepted code.
    for (int ret = 0; ret <= 10; ++ret) {
        // The upper bounds 10, 8 and 11 are the last codes accepted. One more is refused in
        // CodeAndRangeChecks: RetType 11, 9 and 12.
        EXPECT_EQ(shown(call("xRBOW", numbers(with(kRbowArgs, 9, ret)))).number,
                  shown(call("RBOW", numbers(with(kRbowArgs, 9, ret)))).number) << ret;
    }
    for (int ret = 0; ret <= 8; ++ret) {
        EXPECT_EQ(shown(call("xWSPRD", numbers(with(kWsprdArgs, 6, ret)))).number,
                  shown(call("WSPRD", numbers(with(kWsprdArgs, 6, ret)))).number) << ret;
    }
    for (int ret = 0; ret <= 11; ++ret) {
        EXPECT_EQ(shown(call("xQUANTO", numbers(with(kQuantoArgs, 12, ret)))).number,
                  shown(call("QUANTO", numbers(with(kQuantoArgs, 12, ret)))).number) << ret;
    }
}

TEST_F(TwoAssetWorksheet, CodeAndRangeChecks) {
    struct Row {
        const char* note;
        const char* name;
        std::vector<double> args;
        bool is_error;
        // Error codes are stored as doubles here and cast back to int when compared.
        double number;  // or the error code
    };
    // Worked example for the expired RBOW row: the call on the better asset pays max(100, 105) −
    // 98 = 7. OptType 6.9 is expected to price as type 6, while 0 and 7 are refused. Correlations
    // of exactly −1 and 1 are accepted; only values beyond them are refused. WSPRD RetType 6 and
    // QUANTO Qtype 3 with RetType 7 give 0, not an error.
    const Row rows[] = {
        {"RBOW RetType 11", "RBOW", with(kRbowArgs, 9, 11), true, xlerrNum},
        {"RBOW RetType -1", "xRBOW", with(kRbowArgs, 9, -1), true, xlerrNum},
        {"RBOW OptType 0", "RBOW", with(kRbowArgs, 8, 0), true, xlerrNum},
        {"RBOW OptType 7", "xRBOW", with(kRbowArgs, 8, 7), true, xlerrNum},
        {"RBOW OptType 6.9 is 6", "RBOW", with(kRbowArgs, 8, 6.9), false,
         rbow_value(100, 105, 98, 0.05, 0.05, 0.05, 200 / 365.25, 0.2, 0.3, 0.5, 6)},
        {"RBOW negative volatility", "RBOW", with(kRbowArgs, 4, -0.2), true, xlerrNum},
        {"RBOW negative strike", "RBOW", with(kRbowArgs, 2, -1), true, xlerrNum},
        {"RBOW negative price", "RBOW", with(kRbowArgs, 1, -105), true, xlerrNum},
        {"RBOW correlation above 1", "RBOW", with(kRbowArgs, 6, 1.01), true, xlerrNum},
        {"RBOW correlation of -1 accepted", "RBOW", with(kRbowArgs, 6, -1), false,
         rbow_value(100, 105, 98, 0.05, 0.05, 0.05, 200 / 365.25, 0.2, 0.3, -1, 1)},
        {"RBOW correlation of 1 accepted and priced", "RBOW", with(with(with(kRbowArgs, 4, 0.15), 5, 0.45), 6, 1), false,
         rbow_value(100, 105, 98, 0.05, 0.05, 0.05, 200 / 365.25, 0.15, 0.45, 1, 1)},
        {"RBOW expired: payoff", "RBOW", with(kRbowArgs, 7, 0), false, 7},
        {"RBOW zero volatility: not finite", "RBOW", with(kRbowArgs, 4, 0), true, xlerrNum},
        {"HEAT RetType 13", "HEAT", with(kHeatArgs, 9, 13), true, xlerrNum},
        {"HEAT correlation below -1", "HEAT", with(kHeatArgs, 6, -1.5), true, xlerrNum},
        {"HEAT expired call: intrinsic", "HEAT", with(kHeatArgs, 7, 0), false, 0.5},
        {"HEAT VolA 0 prices with the floor", "HEAT", with(kHeatArgs, 4, 0), false,
         heat(60, 12, 4.5, 0.05, 1e-5, 0.3, 0.4, 200 / 365.25, 1, 0)},
        {"WSPRD RetType 9", "WSPRD", with(kWsprdArgs, 6, 9), true, xlerrNum},
        {"WSPRD RetType 6 is not computed", "xWSPRD", with(kWsprdArgs, 6, 6), false, 0.0},
        {"WSPRD negative volatility", "WSPRD", with(kWsprdArgs, 3, -3), true, xlerrNum},
        {"WSPRD at the money with no volatility: not finite", "WSPRD",
         with(with(kWsprdArgs, 0, 1.0), 3, 0), true, xlerrNum},
        {"QUANTO RetType 12", "QUANTO", with(kQuantoArgs, 12, 12), true, xlerrNum},
        {"QUANTO Qtype 0", "QUANTO", with(kQuantoArgs, 11, 0), true, xlerrNum},
        {"QUANTO Qtype 5", "xQUANTO", with(kQuantoArgs, 11, 5), true, xlerrNum},
        {"QUANTO correlation above 1", "QUANTO", with(kQuantoArgs, 8, 1.2), true, xlerrNum},
        {"QUANTO unprovided cell", "QUANTO", with(with(kQuantoArgs, 11, 3), 12, 7), false, 0.0},
    };
    // An error row checks the code only. A number row checks exact equality with the model's
    // value.
    for (const Row& row : rows) {
        const Shown s = shown(call(row.name, numbers(row.args)));
        EXPECT_EQ(s.is_error, row.is_error) << row.note;
        if (row.is_error) {
            EXPECT_EQ(s.error, static_cast<int>(row.number)) << row.note;
        } else {
            EXPECT_EQ(s.number, row.number) << row.note;
        }
    }
}

// Host values of every kind in one argument of each function.
TEST_F(TwoAssetWorksheet, HostValues) {
    struct Function {
        const char* name;
        std::vector<double> args;
    };
    // Each function keeps its default arguments, so the replaced argument is the only difference
    // from the plain call.
    const Function functions[] = {
        {"RBOW", kRbowArgs}, {"HEAT", kHeatArgs}, {"WSPRD", kWsprdArgs}, {"QUANTO", kQuantoArgs}};
    using Arrange = std::function<XLOPER*(EmulatedHost&, ValueStore&, double)>;
    // make receives the argument's plain number, so a kind that resolves to one number should
    // reproduce the plain result exactly.
    struct Kind {
        const char* note;
        Arrange make;
        bool is_error;
        int error;
    };
    const Kind kinds[] = {
        {"cell reference", [](EmulatedHost& h, ValueStore& v, double x) { h.set_cell(2, 3, Cell::of(x)); return v.sref(2, 3); }, false, 0},
        {"one-element array", [](EmulatedHost&, ValueStore& v, double x) { return v.array(1, 1, {*v.number(x)}); }, false, 0},
        {"two-cell range", [](EmulatedHost& h, ValueStore& v, double x) {
             // Both cells hold the same number, yet #VALUE! is expected: a reference to more than
             // one cell is refused even when its cells agree.
             h.set_cell(0, 0, Cell::of(x));
             h.set_cell(1, 0, Cell::of(x));
             return v.sref(0, 0, 2, 1);
         }, true, xlerrValue},
        {"missing", [](EmulatedHost&, ValueStore& v, double) { return v.missing(); }, true, xlerrValue},
        {"empty cell", [](EmulatedHost&, ValueStore& v, double) { return v.sref(9, 9); }, true, xlerrValue},
        {"string", [](EmulatedHost&, ValueStore& v, double) { return v.string("0.3"); }, true, xlerrValue},
        {"#N/A", [](EmulatedHost&, ValueStore& v, double) { return v.error(xlerrNA); }, true, xlerrNA},
        {"cell holding #DIV/0!", [](EmulatedHost& h, ValueStore& v, double) {
             // A cell holding an error passes on its own code, #DIV/0!, rather than becoming
             // #VALUE!.
             h.set_cell(4, 4, Cell::of_error(xlerrDiv0));
             return v.sref(4, 4);
         }, true, xlerrDiv0},
    };
    for (const Function& f : functions) {
        // Computed once per function, as the reference for the kinds that are not errors.
        const double plain = shown(call(f.name, numbers(f.args))).number;
        for (const Kind& k : kinds) {
            // Tests the first, middle and last argument. For RBOW's ten that is 0, 5 and 9; for
            // WSPRD's seven, 0, 3 and 6; for QUANTO's thirteen, 0, 6 and 12.
            for (int i : {0, static_cast<int>(f.args.size()) / 2, static_cast<int>(f.args.size()) - 1}) {
                // Without the clear, a cell set by an earlier kind, such as (2, 3) or (4, 4),
                // would stay in place. The empty-cell kind depends on (9, 9) being unset.
                host.clear_cells();
                std::vector<XLOPER*> args = numbers(f.args);
                // Only slot i is replaced. The other slots keep the plain numbers.
                args[i] = k.make(host, values, f.args[i]);
                const Shown s = shown(call(f.name, args));
                EXPECT_EQ(s.is_error, k.is_error) << f.name << ", " << k.note << " at " << i;
                if (k.is_error) {
                    EXPECT_EQ(s.error, k.error) << f.name << ", " << k.note << " at " << i;
                } else {
                    // Exact equality: a number reached through a cell or a one-element array must
                    // arrive unchanged.
                    EXPECT_EQ(s.number, plain) << f.name << ", " << k.note << " at " << i;
                }
            }
        }
    }
}

}  // namespace
