// CMPASN through the loaded add-in: nine ranges and eight numbers or seventeen numbers, the
// shortest range's length as the contract count, the days turned into years, and the refusals
// (the step count and window checked before any truncation).
#include <gtest/gtest.h>

#include <vector>

#include "models/asian/compound_average.h"
#include "models/day_count.h"
#include "tests/models/worksheet_refusals.h"

namespace {

using CompoundAverageWorksheet = RefusalTest;

// Price, IntRt, Vol1, Vol2, SetPrice, TotDays, SetDays, toNext, ExpDays, then CmpVol, AsnStrike,
// CompStrike, CmpExpDays, CmpIntRt, CmpOptType, RetType, Tsteps.
const std::vector<double> kCmpasn = {100, 0.05, 0.3, 0.25, 0, 30.7, 0.4, 60, 89,
                                     0.3, 100, 2, 30, 0.03, 1, 0, 100.9};

// Builds the contracts as the add-in should: TotDays and SetDays truncated by the cast (30.7 to
// 30, 0.4 to 0), toNext and ExpDays divided by kDaysPerYear. The compound terms are kCmpasn's,
// with Tsteps 100.9 read as 100 steps; CompStrike 2 comes before AsnStrike 100 in the model's
// order.
double model(const std::vector<std::vector<double>>& ranges, int count, int ret, int opt) {
    std::vector<int> tot(count), set(count);
    std::vector<double> next(count), expiry(count);
    // Only the first count entries of each range are read, so a longer price range keeps its extra
    // values out of the model.
    for (int i = 0; i < count; ++i) {
        tot[i] = static_cast<int>(ranges[5][i]);
        set[i] = static_cast<int>(ranges[6][i]);
        next[i] = ranges[7][i] / kDaysPerYear;
        expiry[i] = ranges[8][i] / kDaysPerYear;
    }
    const AverageContracts c{ranges[0].data(), ranges[1].data(), ranges[2].data(),
                             ranges[3].data(), ranges[4].data(), tot.data(),
                             set.data(),       next.data(),      expiry.data(), count};
    return compound_average(c, 0.3, 2, 100, 30 / kDaysPerYear, 0.03, 100, opt, ret);
}

TEST_F(CompoundAverageWorksheet, NumbersAndRangesReachTheModel) {
    const std::vector<std::vector<double>> one = {{100}, {0.05}, {0.3}, {0.25}, {0},
                                                  {30.7}, {0.4}, {60}, {89}};
    // Besides 0 to 5 the list takes 11, 12 and 300, RetTypes past the refused 6 to 10 that must
    // still reach the model unchanged.
    for (int ret : {0, 1, 2, 3, 4, 5, 11, 12, 300}) {
        std::vector<double> a = kCmpasn;
        // RetType ret + 0.5 must truncate to ret; odd RetTypes get OptType 3 and even ones -1, and
        // the model gets the same value.
        a[15] = ret + 0.5;
        a[14] = ret % 2 ? 3 : -1;
        const Shown s = shown(call("CMPASN", numbers(a)));
        ASSERT_FALSE(s.is_error) << ret;
        EXPECT_EQ(s.number, model(one, 1, ret, ret % 2 ? 3 : -1)) << ret;
    }
    // Three prices and two of everything else: two contracts, the delta's bump 0.1 % of 95.
    const std::vector<std::vector<double>> two = {{100, 90, 10}, {0.05, 0.04}, {0.3, 0.2},
                                                  {0.25, 0.2},   {0, 0},       {30, 30},
                                                  {0, 0},        {60, 40},     {89, 70}};
    // The shortest range has two entries, so two contracts are priced and the third price is
    // dropped; their mean price of 95 sets the delta's bump.
    std::vector<XLOPER*> args = numbers(kCmpasn);
    for (int i = 0; i < 9; ++i) {
        std::vector<XLOPER> cells;
        for (double x : two[i]) cells.push_back(*values.number(x));
        // Odd and even arguments swap the array's dimensions, so both shapes of a one-dimensional
        // range must be accepted.
        args[i] = i % 2 ? values.array(static_cast<int>(cells.size()), 1, cells)
                        : values.array(1, static_cast<int>(cells.size()), cells);
    }
    // RetType 1 with kCmpasn's OptType 1 matches model(two, 2, 1, 1).
    args[15] = values.number(1);
    const Shown s = shown(call("CMPASN", args));
    ASSERT_FALSE(s.is_error);
    EXPECT_EQ(s.number, model(two, 2, 1, 1));
}

// A two-by-two block is not one-dimensional and must give #VALUE!.
XLOPER* block(ValueStore& v) {
    return v.array(2, 2, {*v.number(1), *v.number(2), *v.number(3), *v.number(4)});
}

TEST_F(CompoundAverageWorksheet, Refusals) {
    // Tsteps 1000.5 is refused although 1000 is accepted below, so the limit is checked before
    // truncation.
    expect_refusals("CMPASN", kCmpasn,
                    {
                        {"RetType 6", 15, 6, nullptr, xlerrNum},
                        {"RetType 10.9", 15, 10.9, nullptr, xlerrNum},
                        {"RetType -1", 15, -1, nullptr, xlerrNum},
                        {"Tsteps 0.5", 16, 0.5, nullptr, xlerrNum},
                        {"Tsteps 1000.5", 16, 1000.5, nullptr, xlerrNum},
                        {"Tsteps beyond int", 16, 1e12, nullptr, xlerrNum},
                        {"CmpExpDays 0", 12, 0, nullptr, xlerrNum},
                        {"CmpVol 0", 9, 0, nullptr, xlerrNum},
                        {"compound expiry at the average's", 12, 89, nullptr, xlerrNum},
                        {"toNext after ExpDays", 7, 90, nullptr, xlerrNum},
                        {"a window of 3661 days", 8, 3721, nullptr, xlerrNum},
                        {"one range among numbers", 0, 0, two_numbers, xlerrValue},
                        {"a block for a range", 0, 0, block, xlerrValue},
                        {"#N/A in a range argument", 3, 0, not_available, xlerrNA},
                        {"missing RetType", 15, 0, missing_value, xlerrValue},
                    });
    // A window of 3720 days with 1000 steps sits just inside both limits.
    std::vector<double> widest = kCmpasn;
    widest[8] = 3720;
    widest[16] = 1000;
    EXPECT_FALSE(shown(call("CMPASN", numbers(widest))).is_error);
}

// A referenced column of cells is a range; 257 cells are too many.
TEST_F(CompoundAverageWorksheet, ReferencedRanges) {
    // TotDays 30 and SetDays 0 equal kCmpasn's values after truncation, so the two calls below
    // price the same contract.
    const double column[9] = {100, 0.05, 0.3, 0.25, 0, 30, 0, 60, 89};
    for (int arg = 0; arg < 9; ++arg) {
        for (int row = 0; row < 257; ++row) host.set_cell(row, arg, Cell::of(column[arg]));
    }
    std::vector<XLOPER*> args = numbers(kCmpasn);
    // Each argument becomes a 256-cell column of identical values; 256 identical contracts must
    // give the value of one, to 1e-12.
    for (int arg = 0; arg < 9; ++arg) args[arg] = values.sref(0, arg, 256, 1);
    const Shown full = shown(call("CMPASN", args));
    ASSERT_FALSE(full.is_error);
    EXPECT_NEAR(full.number, shown(call("CMPASN", numbers(kCmpasn))).number, 1e-12);
    // One column of 257 cells is one cell too many and gives #VALUE!.
    args[4] = values.sref(0, 4, 257, 1);
    EXPECT_EQ(shown(call("CMPASN", args)).error, xlerrValue);
}

}  // namespace
