// The cap, collar and swaption worksheet functions through the loaded add-in: both range
// patterns, each wrapper's argument order and conversions against its routine, its refusals, and
// the twins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/formula.h"
#include "models/rates/cap_option.h"
#include "models/rates/collar_option.h"
#include "models/rates/swaption.h"
#include "tests/addin/addin_fixture.h"

namespace {

constexpr double kYear = 365.25;

// Adds two helpers on top of AddinTest that put values into the sheet: a column reference and a
// one-row array constant. Refusal cases are run against a fresh sheet each time, so a cell written
// for one case never shows up in the next.
class RatesWorksheet : public AddinTest {
protected:
    // A column of the sheet holding xs from row 0, as a reference.
    XLOPER* column(int col, const std::vector<double>& xs) {
        // Fills rows 0 to n−1 of the column. Rows below n are left untouched, so a later reference
        // over more rows can still pick up cells written earlier unless the sheet is cleared.
        for (size_t i = 0; i < xs.size(); ++i) host.set_cell(static_cast<int>(i), col, Cell::of(xs[i]));
        // The reference covers exactly xs.size() rows of one column, so the routine sees the same
        // length as the vector.
        return values.sref(0, col, static_cast<int>(xs.size()), 1);
    }
    // An array constant of one row.
    XLOPER* row(const std::vector<double>& xs) {
        // Each cell is a copy of the XLOPER that values.number returns, so the array holds the
        // numbers themselves rather than references.
        std::vector<XLOPER> cells;
        for (double x : xs) cells.push_back(*values.number(x));
        return values.array(1, static_cast<int>(xs.size()), cells);
    }
    Shown shown_call(const std::string& name, const std::vector<XLOPER*>& args) { return shown(call(name, args)); }

    // One argument of an accepted call replaced, and the error the call must then give.
    struct Refusal {
        // Label for the failure message only.
        const char* note;
        // Zero-based index into the argument list of the accepted call.
        int position;
        // Built only after base() has run, so a set_cell made here overwrites what base() wrote in
        // the same column.
        std::function<XLOPER*()> arg;
        // The xlerr code the call must return, checked in addition to is_error.
        int error;
    };
    // base() makes the accepted call's arguments on a cleared sheet; each case changes one.
    void expect_refusals(const std::string& name, const std::function<std::vector<XLOPER*>()>& base,
                         const std::vector<Refusal>& cases) {
        // Each case starts again from the accepted arguments, so exactly one argument differs from
        // a call that succeeds.
        for (const Refusal& c : cases) {
            // Clearing first stops a cell changed by an earlier case, such as a zero volatility,
            // from turning a later case into a refusal for the wrong reason.
            host.clear_cells();
            std::vector<XLOPER*> args = base();
            // Order matters here: if this ran before base(), column() would write the default
            // values back over the changed cell.
            args[c.position] = c.arg();
            const Shown got = shown_call(name, args);
            EXPECT_TRUE(got.is_error) << name << ": " << c.note;
            EXPECT_EQ(got.error, c.error) << name << ": " << c.note;
        }
    }
};

// Assumes n is no larger than xs.size().
std::vector<double> first(const std::vector<double>& xs, int n) { return {xs.begin(), xs.begin() + n}; }

// A twelve-month strip; the quantities are given for ten months only.
const std::vector<double> kPrice{20, 20.5, 21, 21.2, 21.1, 20.8, 20.6, 20.9, 21.3, 21.5, 21.4, 21.6};
const std::vector<double> kRate{0.05, 0.05, 0.051, 0.051, 0.052, 0.052, 0.053, 0.053, 0.054, 0.054, 0.055, 0.055};
const std::vector<double> kVol{0.35, 0.34, 0.33, 0.32, 0.31, 0.3, 0.3, 0.29, 0.29, 0.28, 0.28, 0.27};
const std::vector<double> kExpDays{120, 150, 180, 211, 242, 272, 303, 333, 364, 395, 425, 456};
const std::vector<double> kQty{1, 1, 2, 2, 1, 1, 3, 1, 1, 2};

// StripVol, CfStrike, CompStrike, OptExpDays, OptIntRt, OptType, RetType, Tsteps.
std::vector<double> xcap_scalars(double opt_type, double ret, double steps) {
    // 91.3125 days is a quarter of a year: 91.3125 / 365.25 = 0.25.
    return {0.25, 21, 1.2, 91.3125, 0.045, opt_type, ret, steps};
}

// Calls the routine directly with the worksheet's inputs, turning the first n expiries from days
// into years. n is the strip length the worksheet is expected to settle on.
double xcap_model(int n, int opt_type, int ret, int steps) {
    std::vector<double> exp_years;
    for (int k = 0; k < n; ++k) exp_years.push_back(kExpDays[k] / kYear);
    // CompStrike before CfStrike; the option's rate in both rate positions.
    return xcap(kPrice.data(), kRate.data(), kVol.data(), exp_years.data(), kQty.data(), 0.25, 1.2, 21, 0.25, 0.045,
                0.045, steps, n, opt_type, ret);
}

// The five ranges have 12, 12, 12, 12 and 10 cells. The expected value uses n = 10, so the
// worksheet prices only the shortest range's length.
TEST_F(RatesWorksheet, XcapRangesTakeTheShortestLength) {
    for (int ret : {0, 1, 3, 4, 5, 11, 20, 21}) {
        std::vector<XLOPER*> args{column(0, kPrice), column(1, kRate), column(2, kVol), column(3, kExpDays), column(4, kQty)};
        for (XLOPER* x : numbers(xcap_scalars(3, ret, 60))) args.push_back(x);
        const Shown got = shown_call("XCAP", args);
        ASSERT_FALSE(got.is_error) << ret;
        // Checks the same strip length for every RetType, including codes such as 11, 20 and 21.
        EXPECT_DOUBLE_EQ(got.number, xcap_model(10, 3, ret, 60)) << ret;
        // The x-prefixed twin has to give a bit-identical number, not just a close one.
        EXPECT_EQ(shown_call("xXCAP", args).number, got.number) << "twins";
    }
    // Array constants, one row each.
    std::vector<XLOPER*> args{row(kPrice), row(kRate), row(kVol), row(kExpDays), row(kQty)};
    // OptType 2 with array constants; the ten-element quantity row again limits the strip to ten
    // elements.
    for (XLOPER* x : numbers(xcap_scalars(2, 0, 60))) args.push_back(x);
    EXPECT_DOUBLE_EQ(shown_call("XCAP", args).number, xcap_model(10, 2, 0, 60));
}

// Puts the volatility in a single cell so that a one-cell reference can be used in a range
// position.
TEST_F(RatesWorksheet, XcapAllNumbersIsOneElement) {
    host.set_cell(5, 7, Cell::of(kVol[0]));
    std::vector<XLOPER*> args = numbers({kPrice[0], kRate[0], 0, kExpDays[0], kQty[0]});
    args[2] = values.sref(5, 7);  // a one-cell reference is a single number
    for (XLOPER* x : numbers(xcap_scalars(1, 0, 100))) args.push_back(x);
    // Five single numbers give a strip of one element, priced like the first element of the
    // ranges.
    EXPECT_DOUBLE_EQ(shown_call("XCAP", args).number, xcap_model(1, 1, 0, 100));
}

// Argument positions: 0 price, 1 rate, 2 vol, 3 expiry days, 4 quantity, then the scalars in
// xcap_scalars order, so 10 is OptType, 11 RetType and 12 Tsteps.
TEST_F(RatesWorksheet, XcapRefusals) {
    const auto xcap_args = [this] {
        std::vector<XLOPER*> args{column(0, kPrice), column(1, kRate), column(2, kVol), column(3, kExpDays), column(4, kQty)};
        for (XLOPER* x : numbers(xcap_scalars(1, 0, 50))) args.push_back(x);
        return args;
    };
    // A step count of 0.5 and one of 2000.5 are both refused with #NUM!, while 2000 is accepted
    // further down. 2000.5 therefore does not pass as 2000.
    expect_refusals("XCAP", xcap_args, {
        {"a 2 x 3 block", 0, [this] { return values.sref(0, 0, 2, 3); }, xlerrValue},
        {"257 cells", 1, [this] { return column(9, std::vector<double>(257, 0.05)); }, xlerrValue},
        {"a single number among ranges", 4, [this] { return values.number(1); }, xlerrValue},
        {"a text cell in a range", 2, [this] { host.set_cell(3, 2, Cell::of_text("x")); return values.sref(0, 2, 12, 1); }, xlerrValue},
        {"an error argument", 8, [this] { return values.error(xlerrNA); }, xlerrNA},
        {"a missing OptType", 10, [this] { return values.missing(); }, xlerrValue},
        {"no steps", 12, [this] { return values.number(0.5); }, xlerrNum},
        {"more than 2000 steps", 12, [this] { return values.number(2000.5); }, xlerrNum},
        {"a zero element volatility", 2, [this] { host.set_cell(4, 2, Cell::of(0)); return values.sref(0, 2, 12, 1); }, xlerrNum},
        {"a negative element volatility", 2, [this] { host.set_cell(0, 2, Cell::of(-0.3)); return values.sref(0, 2, 12, 1); }, xlerrNum},
    });
    // RetType is not range-checked: codes without an output give 0.
    host.clear_cells();
    // A fresh, accepted argument list, built after the refusal cases have cleared the sheet.
    std::vector<XLOPER*> args = xcap_args();
    // 2000 steps, the largest count accepted, still gives 0 for codes that have no output.
    args[12] = values.number(2000);
    // Codes outside any int range, such as ±3e9, also give 0 rather than an error.
    for (double ret : {7.0, 10.9, -3e9, 3e9}) {
        args[11] = values.number(ret);
        EXPECT_EQ(shown_call("XCAP", args).number, 0.0) << ret;
    }
}

// Twelve months of a swap.
const std::vector<double> kFwd{20, 20.5, 21, 21.2, 21.1, 20.8, 20.6, 20.9, 21.3, 21.5, 21.4, 21.6};
const std::vector<double> kSwapQty{10, 10, 12, 12, 11, 11, 10, 10, 9, 9, 10, 10};
const std::vector<double> kSwaptime{0.6, 0.68, 0.77, 0.85, 0.93, 1.02, 1.1, 1.18, 1.27, 1.35, 1.43, 1.52};
const std::vector<double> kStrikes{20.5, 20.5, 21, 21, 21, 21, 21, 21, 21.5, 21.5, 21.5, 21.5};

// Runs swaption1 with one strike per month, or swaption with a single strike of 21. It then picks
// the output the worksheet's RetType selects; month is a zero-based index.
double swaption_model(int n, const std::vector<double>* strikes, int opttype, int ret, int month) {
    std::vector<double> delta(n), gamma(n), charm(n), vanna(n);
    double price, vega, rho, theta;
    const SwaptionResult out{&price, delta.data(), gamma.data(), charm.data(), vanna.data(), &vega, &rho, &theta};
    if (strikes != nullptr) {
        swaption1(kFwd.data(), kSwapQty.data(), kSwaptime.data(), kRate.data(), 0.3, strikes->data(), 0.05, 0.5, n, opttype, out);
    } else {
        swaption(kFwd.data(), kSwapQty.data(), kSwaptime.data(), kRate.data(), 0.3, 21, 0.05, 0.5, n, opttype, out);
    }
    // Index by RetType: 0 price, 1 delta, 2 gamma, 3 vega, 4 rho, 5 theta, 6 vanna, 7 charm. Vanna
    // comes before charm here, unlike the order of SwaptionResult.
    const double by_ret[] = {price, delta[month], gamma[month], vega, rho, theta, vanna[month], charm[month]};
    return by_ret[ret];
}

TEST_F(RatesWorksheet, SwaptionOutputsAndArgumentOrder) {
    for (int ret = 0; ret <= 7; ++ret) {
        // Rates are given for eight months only: the strip is eight months long.
        std::vector<XLOPER*> args{column(0, kFwd), column(1, kSwapQty), row(kSwaptime), column(3, first(kRate, 8))};
        // SwapVol, Strike, IntRt, Expiry, OptType 1, RetType, RetMonth 8.
        for (XLOPER* x : numbers({0.3, 21, 0.05, 0.5, 1, double(ret), 8})) args.push_back(x);
        const Shown got = shown_call("SWAPTION", args);
        ASSERT_FALSE(got.is_error) << ret;
        // RetMonth 8 selects zero-based month 7, the last month of the eight-month strip.
        EXPECT_DOUBLE_EQ(got.number, swaption_model(8, nullptr, 1, ret, 7)) << ret;
        EXPECT_EQ(shown_call("xSWAPTION", args).number, got.number) << "twins";

        // SWAPTION1: the fixed prices are the fifth range, the volatility follows them.
        std::vector<XLOPER*> args1{column(0, kFwd), column(1, kSwapQty), row(kSwaptime), column(3, kRate), column(4, kStrikes)};
        // RetMonth 1.9 selects month 0, so the fraction is dropped rather than rounded. There is
        // no single strike here, because the prices come from the fifth range.
        for (XLOPER* x : numbers({0.3, 0.05, 0.5, 0, double(ret), 1.9})) args1.push_back(x);
        EXPECT_DOUBLE_EQ(shown_call("SWAPTION1", args1).number, swaption_model(12, &kStrikes, 0, ret, 0)) << ret;
    }
}

// Argument positions: 0 forward, 1 quantity, 2 time, 3 rate, 4 vol, 5 strike, 6 IntRt, 7 expiry, 8
// OptType, 9 RetType, 10 RetMonth. The base asks for the delta (RetType 1) of month 3.
TEST_F(RatesWorksheet, SwaptionRefusals) {
    const auto swaption_args = [this] {
        std::vector<XLOPER*> args{column(0, kFwd), column(1, kSwapQty), column(2, kSwaptime), column(3, kRate)};
        for (XLOPER* x : numbers({0.3, 21, 0.05, 0.5, 1, 1, 3})) args.push_back(x);
        return args;
    };
    // The zero quantity goes in row 2, which is month 3, the month the base call asks for.
    expect_refusals("SWAPTION", swaption_args, {
        {"a one-cell range", 1, [this] { return values.sref(0, 1); }, xlerrValue},
        {"a plain number for a range", 3, [this] { return values.number(0.05); }, xlerrValue},
        {"a 2 x 2 block", 0, [this] { return values.sref(0, 0, 2, 2); }, xlerrValue},
        {"257 cells", 2, [this] { return column(8, std::vector<double>(257, 1)); }, xlerrValue},
        {"an error argument", 6, [this] { return values.error(xlerrDiv0); }, xlerrDiv0},
        {"a negative volatility", 4, [this] { return values.number(-0.3); }, xlerrNum},
        {"RetType 8", 9, [this] { return values.number(8); }, xlerrValue},
        {"RetType -1", 9, [this] { return values.number(-1); }, xlerrValue},
        {"RetMonth 0 for a delta", 10, [this] { return values.number(0.5); }, xlerrNum},
        {"RetMonth past the strip", 10, [this] { return values.number(13); }, xlerrNum},
        {"RetMonth beyond any int", 10, [this] { return values.number(-3e9); }, xlerrNum},
        {"a zero quantity in the month asked for", 1,
         [this] { host.set_cell(2, 1, Cell::of(0)); return values.sref(0, 1, 12, 1); }, xlerrNum},
    });
    // RetMonth is read only for the monthly outputs.
    host.clear_cells();
    std::vector<XLOPER*> args = swaption_args();
    // RetType 3 is vega, which is not a monthly output.
    args[9] = values.number(3);
    // RetMonth 99 is past the twelve-month strip but is not refused here, and the expected value
    // passes month 0, which the vega output never reads.
    args[10] = values.number(99);
    EXPECT_DOUBLE_EQ(shown_call("SWAPTION", args).number, swaption_model(12, nullptr, 1, 3, 0));
}

// SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps.
const std::vector<double> kCollarScalars{0.25, 0.02, 91.3125, 21, 20, 0.045, 80};

// Positions: 0 price, 1 rate, 2 vol, 3 expiry days, then the seven collar scalars, followed by
// RetType for XCOL2, or OptType and RetType for XCOL3.
TEST_F(RatesWorksheet, CollarsArgumentOrderAndSides) {
    // The expiries are given for ten elements only: the strip is ten elements long.
    std::vector<double> exp_years;
    for (int k = 0; k < 10; ++k) exp_years.push_back(kExpDays[k] / kYear);
    const auto strip = [&] {
        return std::vector<XLOPER*>{column(0, kPrice), column(1, kRate), row(kVol), column(3, first(kExpDays, 10))};
    };
    // tail is empty for XCOL, {RetType} for XCOL2 and {OptType, RetType} for XCOL3.
    const auto with = [&](std::vector<double> tail) {
        std::vector<XLOPER*> args = strip();
        std::vector<double> scalars = kCollarScalars;
        scalars.insert(scalars.end(), tail.begin(), tail.end());
        for (XLOPER* x : numbers(scalars)) args.push_back(x);
        return args;
    };
    const double* p = kPrice.data();
    const double* r = kRate.data();
    const double* v = kVol.data();
    const double* e = exp_years.data();
    // 0.25 years, the option expiry the routines expect.
    const double t = 91.3125 / kYear;
    // XCOL takes no RetType; its expected value uses 80 steps and a strip of ten elements.
    EXPECT_DOUBLE_EQ(shown_call("XCOL", with({})).number, xcol(p, r, v, e, 0.25, 0.02, t, 21, 20, 0.045, 80, 10));
    EXPECT_EQ(shown_call("xXCOL", with({})).number, shown_call("XCOL", with({})).number);
    for (int ret : {0, 1, 4, 5, 12}) {
        const double want = xcol2(p, r, v, e, 0.25, 0.02, t, 21, 20, 0.045, 80, 10, ret);
        EXPECT_DOUBLE_EQ(shown_call("XCOL2", with({double(ret)})).number, want) << ret;
        EXPECT_EQ(shown_call("xXCOL2", with({double(ret)})).number, shown_call("XCOL2", with({double(ret)})).number);
        // Exact equality: OptType 1 has to go down the same path as XCOL2.
        EXPECT_EQ(shown_call("XCOL3", with({1, double(ret)})).number, want) << "OptType 1 is XCOL2";
        // OptType −1.5 reaches the routine as −1, so the fraction is dropped toward zero.
        EXPECT_DOUBLE_EQ(shown_call("XCOL3", with({-1.5, double(ret)})).number,
                         xcol3(p, r, v, e, 0.25, 0.02, t, 21, 20, 0.045, 80, 10, -1, ret));
    }
    // All single numbers: one element.
    std::vector<XLOPER*> one = numbers({kPrice[0], kRate[0], kVol[0], kExpDays[0]});
    for (XLOPER* x : numbers(kCollarScalars)) one.push_back(x);
    one.push_back(values.number(0));
    // One element; e[0] is 120 / 365.25, the same expiry as the typed 120 days.
    EXPECT_DOUBLE_EQ(shown_call("XCOL2", one).number, xcol2(p, r, v, e, 0.25, 0.02, t, 21, 20, 0.045, 80, 1, 0));
}

// Positions: 4 SwapVol, 5 VolSpread, 6 OptExpDays, 7 Cap, 8 Floor, 9 OptIntRt, 10 Tsteps. The
// smallest volatility in kVol is 0.27.
TEST_F(RatesWorksheet, CollarRefusals) {
    // XCOL, XCOL2 with RetType 1, XCOL3 with OptType 1 and RetType 0.
    const auto collar_args = [this](int arity) {
        // Returns a builder rather than a list, so expect_refusals can rebuild the arguments for
        // each case on a cleared sheet.
        return [this, arity] {
            std::vector<XLOPER*> args{column(0, kPrice), column(1, kRate), column(2, kVol), column(3, kExpDays)};
            for (XLOPER* x : numbers(kCollarScalars)) args.push_back(x);
            if (arity > 11) args.push_back(values.number(1));
            if (arity > 12) args.push_back(values.number(0));
            return args;
        };
    };
    // Returns a generator for one plain number, in the form Refusal.arg needs.
    const auto number = [this](double x) { return [this, x] { return values.number(x); }; };
    expect_refusals("XCOL", collar_args(11), {{"no steps", 10, number(0.9), xlerrNum},
                                              {"a spread as wide as the smallest volatility", 5, number(-0.27), xlerrNum}});
    // For XCOL2, +0.27 gives zero on the leg that subtracts the spread.
    expect_refusals("XCOL2", collar_args(12), {{"more than 2000 steps", 10, number(2000.5), xlerrNum},
                                               {"a spread as wide as the smallest volatility", 5, number(0.27), xlerrNum},
                                               {"an error argument", 3, [this] { return values.error(xlerrRef); }, xlerrRef}});
    // 2001 is refused as well as 2000.5, with 2000 as the upper limit.
    expect_refusals("XCOL3", collar_args(13), {{"more than 2000 steps", 10, number(2001), xlerrNum},
                                               {"a spread wider than the volatilities", 5, number(-0.3), xlerrNum}});
    // A mixture of a range and single numbers, and a missing RetType.
    std::vector<XLOPER*> mixed = numbers({20, 0.05, 0.3});
    // Three single numbers followed by a range is neither all ranges nor all numbers.
    mixed.push_back(column(3, kExpDays));
    for (XLOPER* x : numbers(kCollarScalars)) mixed.push_back(x);
    mixed.push_back(values.number(0));
    EXPECT_EQ(shown_call("XCOL2", mixed).error, xlerrValue);
    std::vector<XLOPER*> missing{column(0, kPrice), column(1, kRate), column(2, kVol), column(3, kExpDays)};
    for (XLOPER* x : numbers(kCollarScalars)) missing.push_back(x);
    // An omitted RetType is refused rather than taken as 0.
    missing.push_back(values.missing());
    EXPECT_EQ(shown_call("XCOL2", missing).error, xlerrValue);
}

// Both range patterns as a person types them at the command line: array constants for the ranges,
// or single numbers throughout.
TEST_F(RatesWorksheet, RangePatternsAsTyped) {
    // Parses the text into a call, reporting any parse failure, and returns the result as
    // displayed text, so errors compare as strings such as "#VALUE!".
    const auto typed = [this](const std::string& text) {
        ParsedCall parsed;
        std::string error;
        EXPECT_TRUE(parse_formula(text, values, parsed, error)) << error;
        return format_value(call(parsed.name, parsed.args));
    };
    // The typed strips have two elements, limited by the two-element price and expiry constants.
    const double strip_years[] = {120 / kYear, 150 / kYear};
    const double price[] = {20, 20.5}, rate[] = {0.05, 0.051}, vol[] = {0.35, 0.33}, qty[] = {1, 2};
    // Wraps a routine result as a number XLOPER, so both sides of each comparison go through the
    // same formatting.
    const auto formatted = [](double x) {
        XLOPER v{};
        v.xltype = xltypeNum;
        v.val.num = x;
        return format_value(&v);
    };
    // The comma in {0.05;0.051}'s neighbours makes rows, while the semicolon makes a column. Both
    // shapes are accepted, and the three quantities are cut to the shortest length, 2.
    EXPECT_EQ(typed("XCAP({20,20.5},{0.05;0.051},{0.35,0.33},{120,150},{1,2,3},0.25,21,1.2,91.3125,0.045,1,0,100)"),
              formatted(xcap(price, rate, vol, strip_years, qty, 0.25, 1.2, 21, 91.3125 / kYear, 0.045, 0.045, 100, 2, 1, 0)));
    // The leading "=" is accepted. All single numbers give n = 1, so only the first entry of each
    // array is read.
    EXPECT_EQ(typed("=XCAP(20,0.05,0.35,120,1,0.25,21,1.2,91.3125,0.045,1,0,100)"),
              formatted(xcap(price, rate, vol, strip_years, qty, 0.25, 1.2, 21, 91.3125 / kYear, 0.045, 0.045, 100, 1, 1, 0)));
    // One array constant among single numbers is refused as a mixture.
    EXPECT_EQ(typed("XCAP({20,20.5},0.05,0.35,120,1,0.25,21,1.2,91.3125,0.045,1,0,100)"), "#VALUE!");
    // XCOL2 typed entirely as numbers prices a one-element strip.
    EXPECT_EQ(typed("XCOL2(20,0.05,0.35,120,0.25,0.02,91.3125,21,20,0.045,100,0)"),
              formatted(xcol2(price, rate, vol, strip_years, 0.25, 0.02, 91.3125 / kYear, 21, 20, 0.045, 100, 1, 0)));
    // SWAPTION refuses single numbers where it needs ranges, unlike XCAP and XCOL2, which accept
    // them.
    EXPECT_EQ(typed("SWAPTION(50,1000,0.5,0.05,0.3,51,0.05,0.4,1,0,1)"), "#VALUE!") << "a swaption needs ranges";
}

}  // namespace
