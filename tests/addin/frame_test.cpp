// The worksheet frame through the real path: exports of the loaded add-in called with host
// values (numbers, strings, errors, missing, references to cells), every coerced value freed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "addin/frame.h"
#include "addin/host_call.h"
#include "tests/addin/addin_fixture.h"

namespace {

// EURO's value for kEuroArgs, whose order is Price, Strike, IntRt, Yield, Vol, ExpDays, OptType,
// RetType: a call at 100/100, 5% rate, 2% yield, 20% vol, one year, RetType 0.
constexpr double kEuroCall = 9.22699399;
const std::vector<double> kEuroArgs = {100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0};

using FrameTest = AddinTest;

// One EURO call with argument i replaced by what make() builds (on the given sheet).
struct FrameCase {
    const char* note;
    // Receives the host (to set cells), the value store (to build values) and the argument vector,
    // and replaces entries by index.
    std::function<void(EmulatedHost&, ValueStore&, std::vector<XLOPER*>&)> arrange;
    bool is_error;
    // When is_error is set, this holds an error code, compared after conversion to int.
    double number;  // or the error code
};

TEST_F(FrameTest, ArgumentCollectionOnEuro) {
    const FrameCase cases[] = {
        {"plain numbers", [](auto&, auto&, auto&) {}, false, kEuroCall},
        {"single-cell reference accepted",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             // A reference to one cell holding the same price gives the same value as the plain
             // number.
             h.set_cell(0, 0, Cell::of(100));
             a[0] = v.sref(0, 0);
         },
         false, kEuroCall},
        {"single-cell external reference accepted",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             h.set_cell(3, 2, Cell::of(0.2));
             a[4] = v.ref(3, 2);
         },
         false, kEuroCall},
        {"one-element array constant accepted",
         [](EmulatedHost&, ValueStore& v, std::vector<XLOPER*>& a) { a[1] = v.array(1, 1, {*v.number(100)}); },
         false, kEuroCall},
        {"two-cell reference refused",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             h.set_cell(0, 0, Cell::of(100));
             h.set_cell(0, 1, Cell::of(100));
             // One row by two columns: two cells for a scalar argument is refused, even though
             // both cells hold the price.
             a[0] = v.sref(0, 0, 1, 2);
         },
         true, xlerrValue},
        {"string refused", [](auto&, ValueStore& v, auto& a) { a[2] = v.string("0.05"); }, true, xlerrValue},
        {"boolean refused", [](auto&, ValueStore& v, auto& a) { a[3] = v.boolean(true); }, true, xlerrValue},
        {"cell holding a string refused",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             h.set_cell(1, 1, Cell::of_text("abc"));
             a[0] = v.sref(1, 1);
         },
         true, xlerrValue},
        {"#N/A passed through", [](auto&, ValueStore& v, auto& a) { a[4] = v.error(xlerrNA); }, true, xlerrNA},
        {"cell holding #N/A passed through",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             h.set_cell(2, 0, Cell::of_error(xlerrNA));
             a[6] = v.sref(2, 0);
         },
         true, xlerrNA},
        {"the last error wins",
         [](auto&, ValueStore& v, auto& a) {
             // Two errors: the later argument's (#N/A at ExpDays) is the one shown.
             a[1] = v.error(xlerrDiv0);
             a[5] = v.error(xlerrNA);
         },
         true, xlerrNA},
        {"a later string replaces an error",
         [](auto&, ValueStore& v, auto& a) {
             a[1] = v.error(xlerrNA);
             a[5] = v.string("x");
         },
         true, xlerrValue},
        {"a failed coercion stops the scan at once",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             h.set_cell(0, 0, Cell::of(1));
             // Two rows by one column fails coercion at argument 0, so the #N/A at argument 5 is
             // never reached.
             a[0] = v.sref(0, 0, 2, 1);
             a[5] = v.error(xlerrNA);
         },
         true, xlerrValue},
        {"missing argument", [](auto&, ValueStore& v, auto& a) { a[3] = v.missing(); }, true, xlerrValue},
        {"empty cell", [](auto&, ValueStore& v, auto& a) { a[3] = v.sref(9, 9); }, true, xlerrValue},
        {"uncalculated cell",
         [](EmulatedHost& h, ValueStore& v, std::vector<XLOPER*>& a) {
             // A cell the host reports as not yet calculated is refused like text.
             h.set_cell(5, 5, Cell::uncalculated());
             a[0] = v.sref(5, 5);
         },
         true, xlerrValue},
        {"RetType 7.9 is 7",
         [](auto&, ValueStore& v, auto& a) { a[7] = v.number(7.9); }, false, -0.09475289},
        {"RetType -0.5 is 0", [](auto&, ValueStore& v, auto& a) { a[7] = v.number(-0.5); }, false, kEuroCall},
        {"RetType 9 out of range", [](auto&, ValueStore& v, auto& a) { a[7] = v.number(9); }, true, xlerrNum},
        {"RetType -1 out of range", [](auto&, ValueStore& v, auto& a) { a[7] = v.number(-1); }, true, xlerrNum},
        {"RetType beyond int", [](auto&, ValueStore& v, auto& a) { a[7] = v.number(1e300); }, true, xlerrNum},
        {"non-finite result", [](auto&, ValueStore& v, auto& a) { a[0] = v.number(-100); }, true, xlerrNum},
        {"OptType 2 prices a call", [](auto&, ValueStore& v, auto& a) { a[6] = v.number(2); }, false, kEuroCall},
        {"OptType -1 prices a call", [](auto&, ValueStore& v, auto& a) { a[6] = v.number(-1); }, false, kEuroCall},
        {"OptType 0 prices a put", [](auto&, ValueStore& v, auto& a) { a[6] = v.number(0); }, false, 6.33006911},
    };
    // Cells are cleared and the arguments rebuilt for each case, so no case sees another's cells.
    for (const FrameCase& c : cases) {
        host.clear_cells();
        std::vector<XLOPER*> args = numbers(kEuroArgs);
        c.arrange(host, values, args);
        const Shown s = shown(call("EURO", args));
        EXPECT_EQ(s.is_error, c.is_error) << c.note;
        if (c.is_error) {
            EXPECT_EQ(s.error, static_cast<int>(c.number)) << c.note;
        } else {
            EXPECT_NEAR(s.number, c.number, 1e-8) << c.note;
        }
    }
}

// A host that answers xlCoerce with a code of its own leaves the result unfilled: the call is
// refused and nothing is freed that the host did not hand out.
TEST_F(FrameTest, HostThatCannotCoerce) {
    // The reference forces a coercion, and the host answers it with a failure code instead of
    // filling the result.
    host.set_cell(0, 0, Cell::of(100));
    std::vector<XLOPER*> args = numbers(kEuroArgs);
    args[0] = values.sref(0, 0);
    host.force_coerce_answer(xlretInvXlfn);
    EXPECT_EQ(shown(call("EURO", args)).error, xlerrValue);
}

TEST_F(FrameTest, RetTypeMapsOfTheVariants) {
    // Builds EURO's own arguments with a chosen yield and RetType, for comparison with the
    // variants.
    auto euro = [&](int ret, double yield) {
        std::vector<double> a = kEuroArgs;
        a[3] = yield;
        a[7] = ret;
        return shown(call("EURO", numbers(a)));
    };
    auto variant = [&](const char* name, int ret) {
        std::vector<double> a = kEuroArgs;
        a[7] = ret;
        return shown(call(name, numbers(a)));
    };
    // Equity and currency variants: RetType 4 is rho (6), 5 theta, 6 and 7 the delta changes.
    const int equity_map[] = {0, 1, 2, 3, 6, 5, 7, 8};
    // Example: variant RetType 4 must equal EURO RetType 6, and variant 6 must equal EURO 7.
    for (int ret = 0; ret < 8; ++ret) {
        EXPECT_EQ(variant("EURO_Equity", ret).number, euro(equity_map[ret], 0.02).number) << ret;
        EXPECT_EQ(variant("FOREXCH", ret).number, euro(equity_map[ret], 0.02).number) << ret;
        EXPECT_EQ(variant("xFOREXCH", ret).number, variant("FOREXCH", ret).number) << ret;
    }
    EXPECT_EQ(variant("EURO_Equity", 8).error, xlerrNum);
    // RetType 8 is outside EURO_Equity's range, while FOREXCH accepts it and returns the marker
    // 99.
    EXPECT_EQ(variant("FOREXCH", 8).number, 99.0);
    // At expiry the selector is never reached: 0.0, not the marker.
    std::vector<double> expired = kEuroArgs;
    // ExpDays 0 is an expired option.
    expired[5] = 0;
    expired[7] = 8;
    EXPECT_EQ(shown(call("FOREXCH", numbers(expired))).number, 0.0);
    // Forward variant: seven arguments, the yield is the rate, RetType 4 stays -T*value.
    const int forward_map[] = {0, 1, 2, 3, 4, 5, 7, 8};
    // EURO_Forward has no yield argument, so it is compared with EURO called with the yield equal
    // to the rate (0.05). Its RetType 6 and 7 map to EURO's 7 and 8.
    for (int ret = 0; ret < 8; ++ret) {
        const Shown f = shown(call("EURO_Forward", numbers({100, 100, 0.05, 0.2, 365.25, 1, double(ret)})));
        EXPECT_EQ(f.number, euro(forward_map[ret], 0.05).number) << ret;
    }
    EXPECT_EQ(shown(call("EURO_Forward", numbers({100, 100, 0.05, 0.2, 365.25, 1, 8}))).error, xlerrNum);
}

TEST_F(FrameTest, TwinsKeepTheirOwnResults) {
    // plain is read again after the twin call. Equal addresses would let the put value overwrite
    // the call value.
    const XLOPER* plain = call("EURO", numbers(kEuroArgs));
    std::vector<double> put = kEuroArgs;
    put[6] = 0;
    const XLOPER* twin = call("xEURO", numbers(put));
    ASSERT_NE(plain, twin);
    EXPECT_NEAR(shown(plain).number, kEuroCall, 1e-8);
    EXPECT_NEAR(shown(twin).number, 6.33006911, 1e-8);
    // Given the same arguments, the twin prices exactly as EURO does.
    EXPECT_EQ(shown(call("xEURO", numbers(kEuroArgs))).number, shown(plain).number);
}

// Range collection, called directly (no range function is built yet) with the emulated host
// serving the coercions.
class RangeCollection : public testing::Test {
protected:
    // Runs range collection and then checks that every value the host coerced was freed and
    // nothing else was freed.
    int collect(std::vector<XLOPER*> args, int ranges, LargeRange large = {}) {
        const int err = collect_range_args(args.data(), static_cast<int>(args.size()), ranges, out, large);
        EXPECT_EQ(host.outstanding(), 0);
        EXPECT_EQ(host.bad_frees(), 0);
        return err;
    }
    XLOPER* column(int row, int cells) {
        // Fills rows row..row+cells-1 of column 0 with 1..cells and returns a cells-by-1
        // reference.
        for (int i = 0; i < cells; ++i) host.set_cell(row + i, 0, Cell::of(i + 1));
        return values.sref(row, 0, cells, 1);
    }
    EmulatedHost host;
    ValueStore values;
    RangeArgs out;
};

// Three range slots: a 256-cell column, a number, and a 1x3 array. Then come a one-row reference
// to cells holding 7 and 8, and a missing argument.
TEST_F(RangeCollection, RangesAndTrailingScalars) {
    host.set_cell(0, 3, Cell::of(7));
    host.set_cell(0, 4, Cell::of(8));
    EXPECT_EQ(collect({column(0, 256), values.number(5), values.array(1, 3, {*values.number(2), *values.number(3), *values.number(4)}),
                       values.sref(0, 3, 1, 2), values.missing()},
                      3),
              kNoError);
    EXPECT_EQ(out.range[0].length, 256);
    EXPECT_EQ(out.range[0].cells[255], 256.0);
    // A single number in a range slot is a range of length 1, but ranges counts only the two
    // longer ones.
    EXPECT_EQ(out.range[1].length, 1);
    EXPECT_EQ(out.range[2].length, 3);
    EXPECT_EQ(out.ranges, 2);
    // A trailing argument takes the first cell of a one-row range; a missing one stays absent.
    EXPECT_EQ(out.scalar[3], 7.0);
    EXPECT_TRUE(out.present[3]);
    EXPECT_FALSE(out.present[4]);
    EXPECT_EQ(out.count, 2);
}

TEST_F(RangeCollection, Refusals) {
    // 257 cells is one over the 256-cell limit.
    EXPECT_EQ(collect({column(0, 257)}, 1), xlerrValue) << "257 cells";
    EXPECT_EQ(collect({values.missing(), values.number(1)}, 1), xlerrValue) << "missing range";
    EXPECT_EQ(collect({values.string("a")}, 1), xlerrValue) << "string range";
    // The first error met wins, unlike scalar collection.
    EXPECT_EQ(collect({values.error(xlerrDiv0), values.error(xlerrNA)}, 1), xlerrDiv0);
    EXPECT_EQ(collect({values.number(1), values.error(xlerrNA), values.string("x")}, 1), xlerrNA);
    host.set_cell(10, 0, Cell::of_text("x"));
    // Rows 9..10 of column 0, where row 10 holds text.
    EXPECT_EQ(collect({values.sref(9, 0, 2, 1)}, 1), xlerrValue) << "non-number in range";
    host.set_cell(20, 0, Cell::uncalculated());
    EXPECT_EQ(collect({values.sref(20, 0)}, 1), xlerrValue) << "uncalculated";
    // A trailing argument must not be a 2x2 block.
    EXPECT_EQ(collect({values.number(1), values.sref(0, 0, 2, 2)}, 1), xlerrValue) << "trailing block";
}

// A two-dimensional block within 256 cells is accepted in a range slot but collected as length 0,
// so it adds nothing to ranges.
TEST_F(RangeCollection, TwoDimensionalBlockPassedOverAndFreed) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) host.set_cell(r, c, Cell::of(1));
    }
    EXPECT_EQ(collect({values.sref(0, 0, 2, 2), values.number(3)}, 1), kNoError);
    EXPECT_EQ(out.range[0].length, 0);
    EXPECT_EQ(out.ranges, 0);
    EXPECT_EQ(out.count, 1);
}

// One declared argument may exceed 256 cells up to its own limit, in any shape, read row by row;
// every other range keeps the 256-cell rule.
TEST_F(RangeCollection, LargeArgumentUpToItsOwnLimit) {
    // Fills a 20x20 block at columns 2..21 with 100*row+column, so each cell value shows its
    // position.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) host.set_cell(r, 2 + c, Cell::of(100 * r + c));
    }
    // Argument 1 may hold up to 400 cells.
    const LargeRange up_to_400 = {1, 400};
    ASSERT_EQ(collect({column(0, 3), values.sref(0, 2, 20, 20), values.number(9)}, 2, up_to_400), kNoError);
    EXPECT_EQ(out.range[1].length, 400);
    EXPECT_EQ(out.large_rows, 20);
    EXPECT_EQ(out.large_columns, 20);
    // Read row by row: index 20*3+5 is row 3, column 5, holding 305.
    EXPECT_EQ(out.cells(1)[20 * 3 + 5], 305.0) << "row by row";
    EXPECT_EQ(out.cells(0)[2], 3.0);
    EXPECT_EQ(out.ranges, 2);
    EXPECT_EQ(out.count, 1);
    EXPECT_TRUE(ranges_or_all_numbers(out));

    // A one-column run of exactly the limit, and a single number, which counts as one.
    ASSERT_EQ(collect({column(100, 2), column(200, 400), values.number(9)}, 2, up_to_400), kNoError);
    EXPECT_EQ(out.range[1].length, 400);
    EXPECT_EQ(out.cells(1)[399], 400.0);
    ASSERT_EQ(collect({values.number(1), values.number(0.5), values.number(9)}, 2, up_to_400), kNoError);
    EXPECT_EQ(out.range[1].length, 1);
    EXPECT_EQ(out.cells(1)[0], 0.5);
    EXPECT_TRUE(out.present[1]);
    EXPECT_EQ(out.count, 3);

    EXPECT_EQ(collect({column(100, 2), column(200, 401), values.number(9)}, 2, up_to_400), xlerrValue)
        << "one cell beyond the limit";
    // A 257-cell column in slot 0 is refused even though slot 1 is declared large.
    EXPECT_EQ(collect({column(300, 257), values.sref(0, 2, 20, 20), values.number(9)}, 2, up_to_400), xlerrValue)
        << "the other ranges keep 256";
    EXPECT_EQ(collect({column(100, 2), values.error(xlerrNA), values.number(9)}, 2, up_to_400), xlerrNA);
    // Puts text inside the 20x20 block.
    host.set_cell(5, 7, Cell::of_text("x"));
    EXPECT_EQ(collect({column(100, 2), values.sref(0, 2, 20, 20), values.number(9)}, 2, up_to_400), xlerrValue)
        << "a string inside";

    // Undeclared, a block is refused beyond 256 cells and passed over within them, as before, and
    // nothing large is left behind.
    host.set_cell(5, 7, Cell::of(1));
    // Without the declaration, the 400-cell block falls under the 256-cell rule.
    EXPECT_EQ(collect({column(100, 2), values.sref(0, 2, 20, 20), values.number(9)}, 2), xlerrValue);
    ASSERT_EQ(collect({column(100, 2), values.sref(0, 2, 2, 2), values.number(9)}, 2, up_to_400), kNoError);
    ASSERT_EQ(collect({column(100, 2), values.sref(0, 2, 2, 2), values.number(9)}, 2), kNoError);
    EXPECT_EQ(out.range[1].length, 0);
    EXPECT_EQ(out.ranges, 1);
    EXPECT_TRUE(out.large.empty());
}

// The usual pattern: two ranges and a number, or three numbers; nothing in between.
TEST_F(RangeCollection, RangesOrAllNumbersPattern) {
    // shortest is the expected length of the shortest collected range; a passed-over block counts
    // as 0.
    struct Case {
        const char* what;
        std::function<std::vector<XLOPER*>()> args;
        bool holds;
        int shortest;
    };
    const Case cases[] = {
        {"two ranges and a number", [&] { return std::vector{column(0, 3), column(10, 2), values.number(1)}; }, true, 2},
        {"all numbers", [&] { return std::vector{values.number(1), values.number(2), values.number(3)}; }, true, 1},
        {"a range beside a one-cell range", [&] { return std::vector{column(0, 3), values.number(2), values.number(1)}; }, false, 1},
        {"missing trailing number", [&] { return std::vector{column(0, 3), column(10, 2), values.missing()}; }, false, 2},
        {"a two-dimensional block", [&] { return std::vector{values.sref(0, 0, 2, 2), column(10, 2), values.number(1)}; }, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(collect(c.args(), 2), kNoError) << c.what;
        EXPECT_EQ(ranges_or_all_numbers(out), c.holds) << c.what;
        EXPECT_EQ(out.shortest_range(), c.shortest) << c.what;
    }
}

TEST(Truncation, TowardZeroAndSaturating) {
    // Fractions go toward zero, values beyond int saturate at its limits, and NaN gives 0.
    EXPECT_EQ(truncate_to_int(7.9), 7);
    EXPECT_EQ(truncate_to_int(-0.5), 0);
    EXPECT_EQ(truncate_to_int(-7.9), -7);
    EXPECT_EQ(truncate_to_int(1e300), INT_MAX);
    EXPECT_EQ(truncate_to_int(-1e300), INT_MIN);
    EXPECT_EQ(truncate_to_int(std::nan("")), 0);
}

}  // namespace
