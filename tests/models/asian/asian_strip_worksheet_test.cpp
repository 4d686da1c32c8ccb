// ASTRIP, xASTRIP, ASTRIPMV, ASTRIP2m, xASTRIP2m, AdjASTRIP2m and xAdjASTRIP2m through the loaded
// add-in: ranges (array constants and cell references) or all numbers, every RetType the model
// output for the month asked, the month count taken from the shortest range, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/formula.h"
#include "models/asian/asian_strip.h"
#include "tests/addin/addin_fixture.h"

namespace {

using StripWorksheet = AddinTest;

// Three months under way: month 0 done, month 1 in progress.
const std::vector<double> kF = {100, 104, 98}, kVol = {0.3, 0.25, 0.35}, kNext = {-0.1, -0.02, 0.05},
                          kEnd = {-0.02, 0.06, 0.14}, kSettles = {20, 21, 22};
// SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth.
const std::vector<double> kTail = {25, 100, 0.05, 0.6, 101, 0.2, 1, 0, 1};

// Calls asian_strip directly with the tail in worksheet order: tail[0] SetDays (truncated to int),
// [1] strike, [2] rate, [3] correlation, [4] SetPrice, [5] ToExp, [6] Opttype. tail[7] and tail[8]
// are never read; the RetType comes in as ret, and picking a month is left to the caller.
std::vector<double> model(const std::vector<double>& F, const std::vector<double>& vol,
                          const std::vector<double>& next, const std::vector<double>& end,
                          const std::vector<double>& settles, const std::vector<double>& tail,
                          int ret) {
    // The month count comes from F alone, so every other vector must hold at least as many
    // entries.
    const int n = static_cast<int>(F.size());
    std::vector<double> out(n);
    // A refusal is recorded as a test failure, but the zero-filled out is still returned, so the
    // comparison that follows also fails rather than reading garbage.
    EXPECT_TRUE(asian_strip(F.data(), tail[1], tail[2], vol.data(), tail[3], tail[4], settles.data(),
                            static_cast<int>(tail[0]), tail[5], next.data(), end.data(),
                            static_cast<int>(tail[6]), n, ret, out.data()));
    return out;
}

// Builds add-in arguments as array constants held in the fixture's ValueStore, so the XLOPERs live
// as long as the store does.
class Args {
public:
    explicit Args(ValueStore& v) : v_(v) {}
    // A one-column array constant.
    XLOPER* column(const std::vector<double>& xs) {
        std::vector<XLOPER> cells;
        for (double x : xs) cells.push_back(*v_.number(x));
        // xs.size() rows by one column: a vertical constant, as {100;104;98} is written in a
        // formula.
        return v_.array(static_cast<int>(xs.size()), 1, cells);
    }
    XLOPER* row(const std::vector<double>& xs) {
        std::vector<XLOPER> cells;
        for (double x : xs) cells.push_back(*v_.number(x));
        // One row by xs.size() columns: a horizontal constant, as {0.3,0.25,0.35}.
        return v_.array(1, static_cast<int>(xs.size()), cells);
    }
    std::vector<XLOPER*> strip(const std::vector<std::vector<double>>& ranges,
                               const std::vector<double>& tail) {
        std::vector<XLOPER*> a;
        // Orientation alternates, with even positions as columns and odd ones as rows. The five
        // strip ranges therefore arrive as column, row, column, row, column, and every call also
        // checks that both shapes are read alike.
        for (std::size_t i = 0; i < ranges.size(); ++i) a.push_back(i % 2 ? row(ranges[i]) : column(ranges[i]));
        // The scalar arguments follow the ranges as plain numbers.
        for (double x : tail) a.push_back(v_.number(x));
        return a;
    }

private:
    ValueStore& v_;
};

// tail is taken by value, so kTail is never changed; index 7 is RetType and index 8 is RetMonth.
std::vector<double> with(std::vector<double> tail, int ret, double ret_month) {
    tail[7] = ret;
    tail[8] = ret_month;
    return tail;
}

// For every RetType and every month, the add-in's shown number must equal the model's output bit
// for bit (EXPECT_EQ, not NEAR).
TEST_F(StripWorksheet, EveryRetTypeIsTheModelOutputForItsMonth) {
    Args args(values);
    for (int ret = 0; ret < kAsianStripRetTypes; ++ret) {
        const std::vector<double> out = model(kF, kVol, kNext, kEnd, kSettles, kTail, ret);
        for (int month = 1; month <= 3; ++month) {
            // A scalar output such as price or rate is out[0] whatever month is asked; a per-month
            // one is out[month - 1].
            const double want = strip_output_per_month(ret) ? out[month - 1] : out[0];
            for (const char* name : {"ASTRIP", "xASTRIP"}) {
                const Shown s = shown(call(name, args.strip({kF, kVol, kNext, kEnd, kSettles},
                                                            with(kTail, ret, month + 0.7))));
                ASSERT_FALSE(s.is_error) << name << " " << ret << " " << month;
                EXPECT_EQ(s.number, want) << name << " " << ret << " " << month;
            }
        }
    }
}

// The months come from the shortest range: the first n cells of every range are read.
TEST_F(StripWorksheet, ShortestRangeSetsTheMonthCount) {
    Args args(values);
    // The reference is a genuine two-month strip built from the first two entries of each
    // three-month input.
    const std::vector<double> two = model({100, 104}, {0.3, 0.25}, {-0.1, -0.02}, {-0.02, 0.06},
                                          {20, 21}, kTail, kAsianStripDelta);
    // Only the Next range is cut to two cells, so n is 2, and the first two cells of the longer
    // ranges are read.
    const Shown s = shown(call("ASTRIP", args.strip({kF, kVol, {-0.1, -0.02}, kEnd, kSettles},
                                                    with(kTail, kAsianStripDelta, 2))));
    EXPECT_EQ(s.number, two[1]);
    // Month 3 no longer exists.
    const Shown past = shown(call("ASTRIP", args.strip({kF, kVol, {-0.1, -0.02}, kEnd, kSettles},
                                                       with(kTail, kAsianStripDelta, 3))));
    // With n = 2, RetMonth 3 is out of range for a per-month output and shows #NUM!.
    EXPECT_TRUE(past.is_error);
    EXPECT_EQ(past.error, xlerrNum);
}

TEST_F(StripWorksheet, CellReferencesAndAllNumbers) {
    for (int k = 0; k < 3; ++k) {
        // F goes down column 0 in rows 0 to 2, and the volatilities go across row 0 in columns 2
        // to 4; the references below cover exactly those cells.
        host.set_cell(k, 0, Cell::of(kF[k]));
        host.set_cell(0, 2 + k, Cell::of(kVol[k]));
    }
    Args args(values);
    std::vector<XLOPER*> a = args.strip({kF, kVol, kNext, kEnd, kSettles}, kTail);
    a[0] = values.sref(0, 0, 3, 1);
    a[1] = values.ref(0, 2, 1, 3);
    // Only the first two arguments change, so a column reference and a row reference must give the
    // same price as the array constants.
    EXPECT_EQ(shown(call("ASTRIP", a)).number, model(kF, kVol, kNext, kEnd, kSettles, kTail, 0)[0]);
    // Fourteen numbers: a one-month strip, a cell reference standing for one of them.
    host.set_cell(5, 5, Cell::of(0.25));
    std::vector<double> tail = kTail;
    // The one-month case fixes 5 of its 21 days.
    tail[0] = 5;
    // Five scalars and the nine-number tail make fourteen numbers.
    std::vector<XLOPER*> numbers_only = numbers({104, 0.25, 0.01, 0.1, 21});
    // Cell (5,5) holds 0.25, the same volatility the replaced number carried, so the result must
    // still equal the one-month model.
    numbers_only[1] = values.sref(5, 5);
    for (double x : tail) numbers_only.push_back(values.number(x));
    EXPECT_EQ(shown(call("xASTRIP", numbers_only)).number,
              model({104}, {0.25}, {0.01}, {0.1}, {21}, tail, 0)[0]);
}

// Each case replaces one of the fourteen arguments: 0 to 4 are the ranges, 5 to 11 the scalars, 12
// RetType and 13 RetMonth. The result must show the given error.
TEST_F(StripWorksheet, Refusals) {
    struct Case {
        const char* note;
        const char* name;
        int arg;
        XLOPER* (*make)(ValueStore&);
        int error;
    };
    // A #N/A argument is passed through as #N/A rather than turned into #VALUE!; shape and text
    // problems give #VALUE!, and values out of range give #NUM!.
    const Case cases[] = {
        {"one-cell range among ranges", "ASTRIP", 2, [](ValueStore& v) { return v.number(0.1); }, xlerrValue},
        {"257 cells", "ASTRIP", 0,
         [](ValueStore& v) { return v.array(257, 1, std::vector<XLOPER>(257, *v.number(100))); }, xlerrValue},
        {"two-dimensional block", "xASTRIP", 1,
         [](ValueStore& v) { return v.array(2, 2, std::vector<XLOPER>(4, *v.number(0.3))); }, xlerrValue},
        {"text in a range", "ASTRIP", 4,
         [](ValueStore& v) { return v.array(3, 1, {*v.number(20), *v.string("21"), *v.number(22)}); }, xlerrValue},
        {"error argument passed through", "ASTRIP", 3, [](ValueStore& v) { return v.error(xlerrNA); }, xlerrNA},
        {"missing strike", "ASTRIP", 6, [](ValueStore& v) { return v.missing(); }, xlerrValue},
        {"RetType 10", "ASTRIP", 12, [](ValueStore& v) { return v.number(10); }, xlerrNum},
        {"RetType -1", "xASTRIP", 12, [](ValueStore& v) { return v.number(-1); }, xlerrNum},
        {"RetType beyond int", "xASTRIP", 12, [](ValueStore& v) { return v.number(1e10); }, xlerrNum},
        {"RetMonth 0 for a delta", "ASTRIP", 13, [](ValueStore& v) { return v.number(0.99); }, xlerrNum},
        {"RetMonth 4 of 3 for a vega", "ASTRIP", 13, [](ValueStore& v) { return v.number(4); }, xlerrNum},
        {"RetMonth beyond int", "ASTRIP", 13, [](ValueStore& v) { return v.number(-1e300); }, xlerrNum},
        {"a month without a settlement day", "ASTRIP", 4,
         [](ValueStore& v) { return v.array(3, 1, {*v.number(20), *v.number(0.5), *v.number(22)}); }, xlerrNum},
    };
    for (const Case& c : cases) {
        Args args(values);
        // The base request is the vega for month 2, a per-month output, so a bad RetMonth is
        // actually read and refused.
        std::vector<XLOPER*> a = args.strip({kF, kVol, kNext, kEnd, kSettles}, with(kTail, kAsianStripVega, 2));
        a[c.arg] = c.make(values);
        const Shown s = shown(call(c.name, a));
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
    }
    // RetMonth is read only for a per-month output; RetType -0.5 truncates to the price.
    Args args(values);
    const double price = model(kF, kVol, kNext, kEnd, kSettles, kTail, 0)[0];
    // RetType 0 is the price, so RetMonth 99 and even -1e300, far beyond int, are ignored.
    EXPECT_EQ(shown(call("ASTRIP", args.strip({kF, kVol, kNext, kEnd, kSettles}, with(kTail, 0, 99)))).number, price);
    EXPECT_EQ(shown(call("ASTRIP", args.strip({kF, kVol, kNext, kEnd, kSettles}, with(kTail, 0, -1e300)))).number, price);
    std::vector<double> tail = with(kTail, 0, 1);
    tail[7] = -0.5;
    EXPECT_EQ(shown(call("ASTRIP", args.strip({kF, kVol, kNext, kEnd, kSettles}, tail))).number, price);
}

// Months 1 and 2 of the three, with settlement days 21 and 22. The ten numbers are followed by the
// nine-number tail, so index 9 is Settle2 and index 18 is RetMonth.
std::vector<double> two_month_args(const std::vector<double>& tail) {
    std::vector<double> a = {kF[1], kF[2], kVol[1], kVol[2], kNext[1], kNext[2], kEnd[1], kEnd[2], 21, 22};
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

TEST_F(StripWorksheet, TwoMonthFunctionsAgreeWithTheStrip) {
    Args args(values);
    std::vector<double> tail = kTail;
    // Month 1's window starts at -0.02, so its averaging is under way, which exercises the
    // under-way path of the two-month functions.
    tail[0] = 3;  // three days of month 1 taken
    for (int ret = 0; ret < kAsianStripRetTypes; ++ret) {
        for (int month : {1, 2}) {
            const std::vector<double> t = with(tail, ret, month);
            // ASTRIP on the same two months is the reference; both two-month functions must match
            // it exactly for every output and month.
            const Shown strip = shown(call("ASTRIP", args.strip({{kF[1], kF[2]}, {kVol[1], kVol[2]}, {kNext[1], kNext[2]},
                                                                 {kEnd[1], kEnd[2]}, {21, 22}}, t)));
            ASSERT_FALSE(strip.is_error) << ret;
            for (const char* name : {"ASTRIP2m", "xASTRIP2m"}) {
                EXPECT_EQ(shown(call(name, numbers(two_month_args(t)))).number, strip.number) << name << ret;
            }
        }
    }
    const Shown month3 = shown(call("ASTRIP2m", numbers(two_month_args(with(tail, kAsianStripGamma, 3)))));
    EXPECT_TRUE(month3.is_error && month3.error == xlerrNum);
    std::vector<double> no_days = two_month_args(tail);
    // Settle2 of 0 leaves month 2 without a settlement day, which gives #NUM!.
    no_days[9] = 0;
    EXPECT_EQ(shown(call("xASTRIP2m", numbers(no_days))).error, xlerrNum);
    std::vector<XLOPER*> missing = numbers(two_month_args(tail));
    // A missing RetMonth is refused with #VALUE! even though RetType 0 would not read it: a
    // missing argument is refused before any check of whether it is used.
    missing[18] = values.missing();
    EXPECT_EQ(shown(call("ASTRIP2m", missing)).error, xlerrValue);
}

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, Next1, Next2, End1, End2, Settle1, Settle2, then the tail.
std::vector<double> adj_args(double sig1, double sig2, double next1, double next2, double end1,
                             double end2, const std::vector<double>& tail) {
    // Prices 100 and 104, volatilities 0.3 and 0.25, and settlement days 20 and 21 are fixed; only
    // the averaging volatilities and the windows vary.
    std::vector<double> a = {100, 104, 0.3, 0.25, sig1, sig2, next1, next2, end1, end2, 20, 21};
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

TEST_F(StripWorksheet, AdjustedTwoMonthsPriceTheAdjustedWindows) {
    std::vector<double> tail = kTail;
    // No fixings taken, so the only difference from ASTRIP2m is the adjusted windows and
    // volatility.
    tail[0] = 0;
    const auto plain = [&](double vol2, double next1, double end2, int ret, int month) {
        // Month 1's volatility stays 0.3, month 2's start 0.2 and month 1's end 0.15; the
        // adjustment may move only next1, end2 and vol2.
        const std::vector<double> a = {100, 104, 0.3, vol2, next1, 0.2, 0.15, end2, 20, 21};
        std::vector<double> all = a;
        const std::vector<double> t = with(tail, ret, month);
        all.insert(all.end(), t.begin(), t.end());
        return shown(call("ASTRIP2m", numbers(all))).number;
    };
    for (int ret : {kAsianStripPrice, kAsianStripVega}) {
        for (const char* name : {"AdjASTRIP2m", "xAdjASTRIP2m"}) {
            // Averaging volatility equal to the contract's: nothing moves.
            EXPECT_NEAR(shown(call(name, numbers(adj_args(0.3, 0.25, 0.05, 0.2, 0.15, 0.3, with(tail, ret, 2))))).number,
                        plain(0.25, 0.05, 0.3, ret, 2), 1e-9)
                << name;
            // Higher averaging volatility: first start earlier, second month re-spread.
            const double s2 = (0.25 * 0.25 * (0.15 + 1.0 / 12) - 0.09 / 12) / 0.15;
            // Worked through: 0.1296 / 0.09 = 1.44, so next1 = 0.05 - 0.44 x 0.1 = 0.006. s2 comes
            // to about 0.04722, so end2 = 0.3 + (1.906 - 1) x 0.1 ≈ 0.3906, and vol2 = sqrt(s2) ≈
            // 0.2173.
            const double next1 = 0.05 - (0.36 * 0.36 / 0.09 - 1) * 0.1, end2 = 0.3 + (0.09 / s2 - 1) * 0.1;
            EXPECT_NEAR(shown(call(name, numbers(adj_args(0.36, 0.3, 0.05, 0.2, 0.15, 0.3, with(tail, ret, 2))))).number,
                        plain(std::sqrt(s2), next1, end2, ret, 2), 1e-9)
                << name;
        }
    }
}

TEST_F(StripWorksheet, VolumeWeightedStrip) {
    Args args(values);
    // SetDays, Strike, ... as ASTRIP, after six ranges.
    const std::vector<double> volume = {2000, 2100, 2200};  // 100 a day in every month
    // ASTRIPMV takes a volume range third, so six ranges come before the tail.
    const Shown equal = shown(call("ASTRIPMV", args.strip({kF, kVol, volume, kNext, kEnd, kSettles}, kTail)));
    // 2000 / 20, 2100 / 21 and 2200 / 22 all make 100 a day; equal daily weights cancel, leaving
    // the unweighted strip.
    EXPECT_NEAR(equal.number, model(kF, kVol, kNext, kEnd, kSettles, kTail, 0)[0], 1e-12);
    // Monthly volumes are turned into daily ones: month k's days weigh volume[k] / days[k].
    const std::vector<double> uneven = {1000, 8400, 1100}, daily = {50, 400, 50};
    for (int ret : {kAsianStripPrice, kAsianStripDelta, kAsianStripGamma}) {
        std::vector<double> out(3);
        ASSERT_TRUE(asian_strip_volume(kF.data(), 100, 0.05, kVol.data(), daily.data(), 0.6, 101, kSettles.data(), 25,
                                       0.2, kNext.data(), kEnd.data(), 1, 3, ret, out.data()));
        const Shown s = shown(call("ASTRIPMV", args.strip({kF, kVol, uneven, kNext, kEnd, kSettles}, with(kTail, ret, 2))));
        EXPECT_EQ(s.number, strip_output_per_month(ret) ? out[1] : out[0]) << ret;
    }
    // Fifteen numbers: one month, whose volume cancels.
    std::vector<XLOPER*> one = numbers({104, 0.25, 5000, 0.01, 0.1, 21});
    for (double x : with(kTail, 0, 1)) one.push_back(values.number(x));
    one[6] = values.number(0);
    std::vector<double> t = kTail;
    t[0] = 0;
    // A single month's volume cancels, so 5000 leaves the price equal to the plain one-month
    // model.
    EXPECT_NEAR(shown(call("ASTRIPMV", one)).number, model({104}, {0.25}, {0.01}, {0.1}, {21}, t, 0)[0], 1e-12);
    // A mix of one-cell and longer ranges is refused; so is a month without a settlement day.
    std::vector<XLOPER*> mixed = args.strip({kF, kVol, volume, kNext, kEnd, kSettles}, kTail);
    // A single number among the longer ranges is refused with #VALUE!.
    mixed[2] = values.number(5000);
    EXPECT_EQ(shown(call("ASTRIPMV", mixed)).error, xlerrValue);
    // A zero settlement day for month 2 gives #NUM!.
    EXPECT_EQ(shown(call("ASTRIPMV", args.strip({kF, kVol, volume, kNext, kEnd, {20, 0, 22}}, kTail))).error, xlerrNum);
}

// Formulas as typed at the command line, array constants in both orientations.
TEST_F(StripWorksheet, ArrayConstantFormulas) {
    const auto run = [&](const std::string& text) {
        ParsedCall parsed;
        std::string error;
        // A parse failure prints the parser's message; the parsed name and arguments then go
        // through the same call path as the other tests.
        EXPECT_TRUE(parse_formula(text, values, parsed, error)) << error;
        return shown(call(parsed.name, parsed.args));
    };
    // with() changes only tail[7] and tail[8], which model never reads, so this is the plain
    // month-2 delta.
    const double three = model(kF, kVol, kNext, kEnd, kSettles, with(kTail, kAsianStripDelta, 2), kAsianStripDelta)[1];
    // Semicolons separate rows and commas separate columns, so the ranges alternate column, row,
    // column. The closing 1,1,2 are Opttype, RetType and RetMonth, and the result must equal the
    // month-2 delta.
    EXPECT_EQ(run("ASTRIP({100;104;98},{0.3,0.25,0.35},{-0.1;-0.02;0.05},{-0.02,0.06,0.14},{20;21;22},"
                  "25,100,0.05,0.6,101,0.2,1,1,2)")
                  .number,
              three);
    std::vector<double> tail = kTail;
    tail[0] = 5;
    // A leading '=' is accepted, as when typed into a cell.
    EXPECT_EQ(run("=xASTRIP(104,0.25,0.01,0.1,21,5,100,0.05,0.6,101,0.2,1,0,1)").number,
              model({104}, {0.25}, {0.01}, {0.1}, {21}, tail, 0)[0]);
    // A bare 0.3 in the volatility position, among multi-cell ranges, is refused with #VALUE!.
    EXPECT_EQ(run("ASTRIP({100;104;98},0.3,{-0.1;-0.02;0.05},{-0.02,0.06,0.14},{20;21;22},"
                  "25,100,0.05,0.6,101,0.2,1,1,2)")
                  .error,
              xlerrValue);
}

}  // namespace
