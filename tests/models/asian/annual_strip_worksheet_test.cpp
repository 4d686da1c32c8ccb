// YRSTRIP and xYRSTRIP through the loaded add-in: ranges as array constants and as references,
// the contract count taken from the shortest range, the two accepted patterns, and the
// refusals (result codes, capacity, mixed patterns, oversized ranges).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/asian/annual_strip.h"
#include "tests/addin/addin_fixture.h"

namespace {

using AnnualStripWorksheet = AddinTest;

// Price, Strike, IntRt, Vol, ToSet, BegDays, EndDays, Qty per contract.
const std::vector<std::vector<double>> kColumns = {
    {100, 104, 97}, {100, 100, 100}, {0.05, 0.05, 0.04}, {0.3, 0.25, 0.35},
    {5, 5, 5},      {0, 30, 61},     {30, 61, 90},       {10, 10, 10},
};

double routine(const std::vector<std::vector<double>>& c, int n, double Q, int flag, int code) {
    double out = 0;
    EXPECT_TRUE(yrstrip(c[0].data(), c[1].data(), c[2].data(), c[3].data(), c[4].data(),
                        c[5].data(), c[6].data(), c[7].data(), Q, flag, n, code, &out));
    return out;
}

class YrstripCall {
public:
    explicit YrstripCall(ValueStore& v) : values_(v) {}
    // Each column as a one-row array constant.
    std::vector<XLOPER*> rows(const std::vector<std::vector<double>>& c, double Q, double flag,
                              double code) {
        std::vector<XLOPER*> args;
        for (const auto& column : c) {
            std::vector<XLOPER> cells;
            for (double x : column) cells.push_back(*values_.number(x));
            args.push_back(values_.array(1, static_cast<int>(cells.size()), cells));
        }
        for (double x : {Q, flag, code}) args.push_back(values_.number(x));
        return args;
    }

private:
    ValueStore& values_;
};

TEST_F(AnnualStripWorksheet, RangesAgreeWithTheRoutine) {
    YrstripCall make(values);
    for (int code : {0, 1, 2, 5, 8, 10, 11, 16, 20, 21, 28}) {
        for (double flag : {0.0, 1.0, 2.5}) {
            for (const char* name : {"YRSTRIP", "xYRSTRIP"}) {
                const Shown got = shown(call(name, make.rows(kColumns, 450, flag, code)));
                ASSERT_FALSE(got.is_error) << name << code;
                EXPECT_EQ(got.number, routine(kColumns, 3, 450, static_cast<int>(flag), code))
                    << name << " code " << code << " flag " << flag;
            }
        }
    }
    // RetType 21.7 is code 21.
    EXPECT_EQ(shown(call("YRSTRIP", make.rows(kColumns, 450, 1, 21.7))).number,
              routine(kColumns, 3, 450, 1, 21));
}

// The count of contracts is the shortest range; columns as sheet references work alike.
TEST_F(AnnualStripWorksheet, ShortestRangeAndReferences) {
    YrstripCall make(values);
    auto longer = kColumns;
    longer[3].push_back(0.5);
    longer[6].push_back(120);
    EXPECT_EQ(shown(call("YRSTRIP", make.rows(longer, 450, 1, 0))).number,
              routine(kColumns, 3, 450, 1, 0));
    auto shorter = kColumns;
    shorter[7].pop_back();
    EXPECT_EQ(shown(call("YRSTRIP", make.rows(shorter, 450, 1, 10))).number,
              routine(kColumns, 2, 450, 1, 10));

    std::vector<XLOPER*> args;
    for (int col = 0; col < 8; ++col) {
        for (int row = 0; row < 3; ++row) host.set_cell(row, col, Cell::of(kColumns[col][row]));
        args.push_back(values.sref(0, col, 3, 1));
    }
    host.set_cell(5, 0, Cell::of(450));
    args.push_back(values.sref(5, 0));
    args.push_back(values.number(1));
    args.push_back(values.number(20));
    EXPECT_EQ(shown(call("xYRSTRIP", args)).number, routine(kColumns, 3, 450, 1, 20));
}

// All eleven as single numbers: one contract.
TEST_F(AnnualStripWorksheet, AllSingleNumbers) {
    const std::vector<std::vector<double>> one = {{100}, {95}, {0.05}, {0.3}, {10}, {0}, {30}, {2}};
    std::vector<double> flat;
    for (const auto& c : one) flat.push_back(c[0]);
    for (double x : {20.0, 1.0, 0.0}) flat.push_back(x);
    EXPECT_EQ(shown(call("YRSTRIP", numbers(flat))).number, routine(one, 1, 20, 1, 0));
}

TEST_F(AnnualStripWorksheet, Refusals) {
    YrstripCall make(values);
    struct Case {
        const char* note;
        std::vector<XLOPER*> args;
        int error;
    };
    auto full = kColumns;
    full[5] = {0, 0, 0};
    full[6] = {200, 100, 66};  // 366 daily options
    auto one_more = full;
    one_more[6][2] = 67;
    const std::vector<Case> cases = {
        {"code 9", make.rows(kColumns, 450, 1, 9), xlerrNum},
        {"code 19", make.rows(kColumns, 450, 1, 19), xlerrNum},
        {"code 29", make.rows(kColumns, 450, 1, 29), xlerrNum},
        {"code -1", make.rows(kColumns, 450, 1, -1), xlerrNum},
        {"367 daily options", make.rows(one_more, 450, 1, 0), xlerrNum},
    };
    for (const Case& c : cases) {
        const Shown got = shown(call("YRSTRIP", c.args));
        EXPECT_TRUE(got.is_error) << c.note;
        EXPECT_EQ(got.error, c.error) << c.note;
    }
    EXPECT_FALSE(shown(call("YRSTRIP", make.rows(full, 450, 1, 0))).is_error);

    // One range given as a single number while the others are ranges: not a pattern.
    std::vector<XLOPER*> mixed = make.rows(kColumns, 450, 1, 0);
    mixed[3] = values.number(0.3);
    EXPECT_EQ(shown(call("YRSTRIP", mixed)).error, xlerrValue);

    // A missing AnnualQty, and a range of 257 cells.
    std::vector<XLOPER*> missing = make.rows(kColumns, 450, 1, 0);
    missing[8] = values.missing();
    EXPECT_EQ(shown(call("YRSTRIP", missing)).error, xlerrValue);
    auto huge = kColumns;
    huge[0].assign(257, 100);
    EXPECT_EQ(shown(call("YRSTRIP", make.rows(huge, 450, 1, 0))).error, xlerrValue);
}

}  // namespace
