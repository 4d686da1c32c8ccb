// The barrier, lookback, payoff-variant and compound worksheet functions through the loaded
// add-in: each wrapper's argument order and conversions against its routine, its own refusals,
// a few kinds of host value, and the twins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "models/path/barrier_option.h"
#include "models/path/compound_option.h"
#include "models/path/lookback_option.h"
#include "models/path/payoff_variants.h"
#include "tests/addin/addin_fixture.h"

namespace {

// Days per year. DIGITAL and COMBOPT expectations divide their day counts by it, and lkbk_out
// hands it to lkbk, so 146.1 days becomes 0.4 years.
constexpr double kYear = 365.25;

using PathWorksheet = AddinTest;

// One worksheet call and what it should give. A row with a want must return a number. A row
// without one must return the error in error.
struct Row {
    const char* note;
    const char* name;
    std::vector<double> args;
    // want calls the routine directly with the inputs rearranged into the routine's own order, so
    // it shows the mapping that the wrapper is held to.
    std::function<double()> want;  // empty when the call is refused
    int error = 0;
};

// Wraps lkbk so it returns a single output of the PricingResult. This lets LKBK's RetType be
// compared with one index of that result.
double lkbk_out(double S, double M, double r, double q, double v, double days, int type, int ret) {
    PricingResult out;
    lkbk(S, M, r, q, v, days, type, kYear, out);
    return out[ret];
}

// The worksheet takes the premium seventh, after the days, while cod takes it first.
double cod_out(double premium, double S, double K, double r, double q, double v, double days, int type, int ret) {
    PricingResult out;
    cod(premium, S, K, r, q, v, days, type, out);
    return out[ret];
}

// Covers every RetType that each function accepts (0..5, or 0..6 for LKBK, or 0..8 for COMBOPT),
// then the edge cases. The first RetType past each range is among the refusals.
std::vector<Row> rows() {
    std::vector<Row> t;
    for (int ret = 0; ret <= 5; ++ret) {
        // The argument list holds doubles, so RetType goes in as a double while the expectation
        // keeps the int.
        const double r = ret;
        // Worksheet volatility 0.25 is fifth and moves to the routine's third slot; rate and yield
        // each shift one place right.
        t.push_back({"BRRR takes Vol fifth, the routine third", "BRRR",
                     {100, 95, 0.05, 0.02, 0.25, 180, 90, 1.5, 1, 0, r},
                     [=] { return brrr(100, 95, 0.25, 0.05, 0.02, 180, 90, 1.5, 1, 0, ret); }});
        // Days are the seventh worksheet input but the routine's fourth, in years: 146.1 / 365.25
        // = 0.4.
        t.push_back({"DIGITAL converts days to years", "DIGITAL",
                     {10, 100, 105, 0.05, 0.02, 0.3, 146.1, 0, r},
                     [=] { return digital(10, 100, 105, 146.1 / kYear, 0.05, 0.02, 0.3, 0, ret); }});
        t.push_back({"COD passes the premium first", "COD",
                     {100, 98, 0.04, 0.01, 0.22, 200, 5, 1, r},
                     [=] { return cod_out(5, 100, 98, 0.04, 0.01, 0.22, 200, 1, ret); }});
        t.push_back({"CMPDV in its own order", "CMPDV",
                     {100, 6, 102, 90, 270, 0.05, 0.02, 0.3, 0.25, 3, r},
                     [=] { return cmpdv(100, 6, 102, 90, 270, 0.05, 0.02, 0.3, 0.25, 3, ret); }});
    }
    // LKBK alone has a seventh output.
    for (int ret = 0; ret <= 6; ++ret) {
        t.push_back({"LKBK, every output", "LKBK",
                     {100, 92, 0.05, 0.02, 0.3, 200, 1, double(ret)},
                     [=] { return lkbk_out(100, 92, 0.05, 0.02, 0.3, 200, 1, ret); }});
    }
    // ExpDays 200 becomes T = 200 / 365.25 ≈ 0.548, the routine's fourth argument.
    for (int ret = 0; ret <= 8; ++ret) {
        t.push_back({"COMBOPT takes ExpDays eighth, the routine T fourth", "COMBOPT",
                     {100, 95, 105, 0.05, 0.02, 0.3, 0.25, 200, 6, double(ret)},
                     [=] { return combopt(100, 95, 105, 200 / kYear, 0.05, 0.02, 0.3, 0.25, 6, ret); }});
    }
    // Gives a fixed number as a want, for cases that check a constant rather than a routine call.
    const auto num = [](double x) { return std::function<double()>([x] { return x; }); };
    // Worksheet BRRR OptType 0 reaches the routine as type 2. DIGITAL truncates OptType 1.9 to 1.
    // DIGITAL refuses a negative price, strike, rate, yield, volatility or day count, but passes a
    // negative cash amount through. BOST passes its first two inputs to bost swapped. CMPDV
    // returns kCompoundUnknownType, and -1 for the negative-variance case, as plain numbers rather
    // than errors.
    const std::vector<Row> more = {
        {"BRRR OptType 0 is a put", "BRRR", {100, 95, 0.05, 0.02, 0.25, 180, 90, 0, 0, 1, 0},
         [] { return brrr(100, 95, 0.25, 0.05, 0.02, 180, 90, 0, 2, 1, 0); }},
        {"BRRR OptType 3 names no option", "BRRR", {100, 95, 0.05, 0.02, 0.25, 180, 90, 0, 3, 1, 0}, {}, xlerrNum},
        {"BRRR RetType 6", "BRRR", {100, 95, 0.05, 0.02, 0.25, 180, 90, 0, 1, 1, 6}, {}, xlerrNum},
        {"BRRR knock-out at negative rates, no rebate", "BRRR", {100, 100, -0.005, -0.01, 0.1, 180, 90, 0, 1, 0, 0},
         [] { return brrr(100, 100, 0.1, -0.005, -0.01, 180, 90, 0, 1, 0, 0); }},
        {"BRRR up-and-out call whose barrier cannot be reached prices", "BRRR",
         {100, 100, 0.05, 0.02, 0.001, 365, 150, 0, 1, 0, 0},
         [] { return brrr(100, 100, 0.001, 0.05, 0.02, 365, 150, 0, 1, 0, 0); }},
        {"BRRR with no volatility has no value", "BRRR", {100, 95, 0.05, 0.02, 0, 180, 90, 0, 1, 1, 0}, {}, xlerrNum},
        {"LKBK RetType 7", "LKBK", {100, 92, 0.05, 0.02, 0.3, 200, 1, 7}, {}, xlerrNum},
        {"DIGITAL OptType 1.9 is a call", "DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, 146.1, 1.9, 0},
         [] { return digital(10, 100, 105, 146.1 / kYear, 0.05, 0.02, 0.3, 1, 0); }},
        {"DIGITAL with a negative cash amount", "DIGITAL", {-10, 100, 105, 0.05, 0.02, 0.3, 146.1, 1, 0},
         [] { return digital(-10, 100, 105, 146.1 / kYear, 0.05, 0.02, 0.3, 1, 0); }},
        {"DIGITAL at expiry", "DIGITAL", {10, 150, 100, 0.05, 0.02, 0.3, 0, 1, 0}, num(0.0)},
        {"DIGITAL OptType 2", "DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, 146.1, 2, 0}, {}, xlerrNum},
        {"DIGITAL OptType -1", "DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, 146.1, -1, 0}, {}, xlerrNum},
        {"DIGITAL negative price", "DIGITAL", {10, -100, 105, 0.05, 0.02, 0.3, 146.1, 1, 0}, {}, xlerrNum},
        {"DIGITAL negative strike", "DIGITAL", {10, 100, -105, 0.05, 0.02, 0.3, 146.1, 1, 0}, {}, xlerrNum},
        {"DIGITAL negative rate", "DIGITAL", {10, 100, 105, -0.05, 0.02, 0.3, 146.1, 1, 0}, {}, xlerrNum},
        {"DIGITAL negative yield", "DIGITAL", {10, 100, 105, 0.05, -0.02, 0.3, 146.1, 1, 0}, {}, xlerrNum},
        {"DIGITAL negative volatility", "DIGITAL", {10, 100, 105, 0.05, 0.02, -0.3, 146.1, 1, 0}, {}, xlerrNum},
        {"DIGITAL negative days", "DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, -1, 1, 0}, {}, xlerrNum},
        {"DIGITAL RetType 6", "DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, 146.1, 1, 6}, {}, xlerrNum},
        {"COD at zero premium", "COD", {100, 98, 0.04, 0.01, 0.22, 200, 0, 0, 0},
         [] { return cod_value(100, 98, 0.04, 0.01, 0.22, 200, 0, 0); }},
        {"COD RetType 6", "COD", {100, 98, 0.04, 0.01, 0.22, 200, 5, 1, 6}, {}, xlerrNum},
        {"CODPREM in its own order", "CODPREM", {100, 98, 0.04, 0.01, 0.22, 200, 0},
         [] { return codprem(100, 98, 0.04, 0.01, 0.22, 200, 0); }},
        {"BOST swaps price and breakeven", "BOST", {100, 108, 0.05, 0.02, 0.25, 300, 1},
         [] { return bost(108, 100, 300 / kYear, 0.05, 0.02, 0.25, 1); }},
        {"xBOST, its twin", "xBOST", {100, 95, 0.05, 0.02, 0.25, 300, 0},
         [] { return bost(95, 100, 300 / kYear, 0.05, 0.02, 0.25, 0); }},
        {"BOST with no strike to meet the breakeven", "BOST", {100, 0.5, 0.05, 0.02, 0.25, 300, 1}, num(-1.0)},
        {"COMBOPT RetType 9", "COMBOPT", {100, 95, 105, 0.05, 0.02, 0.3, 0.25, 200, 6, 9}, {}, xlerrNum},
        {"CMPDV OptType 5: the first-period volatility", "CMPDV", {100, 6, 102, 90, 270, 0.05, 0.02, 0.2, 0.25, 5, 3},
         [] { return cmpdv(100, 6, 102, 90, 270, 0.05, 0.02, 0.2, 0.25, 5, 3); }},
        {"CMPDV OptType 0: the marker", "CMPDV", {100, 6, 102, 90, 270, 0.05, 0.02, 0.3, 0.25, 0, 0},
         num(kCompoundUnknownType)},
        {"CMPDV negative first-period variance", "CMPDV", {100, 6, 102, 90, 270, 0.05, 0.02, 0.5, 0.2, 1, 0},
         num(-1.0)},
        {"CMPDV RetType 6", "CMPDV", {100, 6, 102, 90, 270, 0.05, 0.02, 0.3, 0.25, 1, 6}, {}, xlerrNum},
    };
    t.insert(t.end(), more.begin(), more.end());
    return t;
}

// Every argument goes in as a number.
TEST_F(PathWorksheet, ArgumentsConversionsAndRefusals) {
    for (const Row& row : rows()) {
        // numbers builds host number values. shown reads the result back as either a number or an
        // error code.
        const Shown got = shown(call(row.name, numbers(row.args)));
        if (row.want) {
            // ASSERT ends the test at the first unexpected error, so rows after it are not checked
            // in that run.
            ASSERT_FALSE(got.is_error) << row.note << ": error " << got.error;
            // Exact equality: the wrapper must hand the routine the same doubles, in the right
            // order and with the same day conversion, that want uses.
            EXPECT_EQ(got.number, row.want()) << row.note;
        } else {
            // The number that came back is printed in place of the missing error.
            EXPECT_TRUE(got.is_error) << row.note << ": " << got.number;
            EXPECT_EQ(got.error, row.error) << row.note;
        }
    }
}

// Every plain function and its x twin give the same numbers.
TEST_F(PathWorksheet, TwinsAgree) {
    // Inputs differ from the table's, for example BRRR OptType 2 and LKBK type 0 with RetType 5,
    // so the twins are compared on other branches too.
    const std::vector<std::pair<std::string, std::vector<double>>> calls = {
        {"BRRR", {100, 95, 0.05, 0.02, 0.25, 180, 110, 1.5, 2, 1, 3}},
        {"LKBK", {100, 108, 0.05, 0.02, 0.3, 200, 0, 5}},
        {"DIGITAL", {10, 100, 105, 0.05, 0.02, 0.3, 146.1, 1, 1}},
        {"COD", {100, 98, 0.04, 0.01, 0.22, 200, 5, 0, 2}},
        {"CODPREM", {100, 98, 0.04, 0.01, 0.22, 200, 1}},
        {"BOST", {100, 108, 0.05, 0.02, 0.25, 300, 1}},
        {"COMBOPT", {100, 95, 105, 0.05, 0.02, 0.3, 0.25, 200, 5, 3}},
        {"CMPDV", {100, 6, 102, 90, 270, 0.05, 0.02, 0.3, 0.25, 2, 1}},
    };
    for (const auto& [name, args] : calls) {
        const Shown plain = shown(call(name, numbers(args)));
        // Each twin is found by putting "x" before the plain name.
        const Shown twin = shown(call("x" + name, numbers(args)));
        ASSERT_FALSE(plain.is_error) << name;
        EXPECT_EQ(plain.number, twin.number) << name;
    }
}

// A cell reference, a one-element array constant, a missing argument and an error argument.
TEST_F(PathWorksheet, HostValues) {
    // The cell holds the volatility that the plain list has in its fifth place. A reference to it
    // must read as that number.
    host.set_cell(2, 3, Cell::of(0.3));
    std::vector<XLOPER*> lkbk_args = numbers({100, 92, 0.05, 0.02, 0.3, 200, 1, 0});
    lkbk_args[4] = values.sref(2, 3);
    // A one-by-one array holding 92 stands for the second argument. The result must match the
    // all-number call exactly.
    lkbk_args[1] = values.array(1, 1, {*values.number(92)});
    EXPECT_EQ(shown(call("LKBK", lkbk_args)).number, lkbk_out(100, 92, 0.05, 0.02, 0.3, 200, 1, 0));

    std::vector<XLOPER*> codprem_args = numbers({100, 98, 0.04, 0.01, 0.22, 200, 1});
    // With the sixth argument (the days) missing, the call gives #VALUE! rather than a value.
    codprem_args[5] = values.missing();
    EXPECT_EQ(shown(call("CODPREM", codprem_args)).error, xlerrValue);

    std::vector<XLOPER*> bost_args = numbers({100, 108, 0.05, 0.02, 0.25, 300, 1});
    // An error passed as the breakeven comes back unchanged as #N/A, not as #VALUE!.
    bost_args[1] = values.error(xlerrNA);
    EXPECT_EQ(shown(call("xBOST", bost_args)).error, xlerrNA);

    std::vector<XLOPER*> combopt_args = numbers({100, 95, 105, 0.05, 0.02, 0.3, 0.25, 200, 6, 0});
    // Text "6" in the OptType place is not read as the number 6, so the call gives #VALUE!.
    combopt_args[8] = values.string("6");
    EXPECT_EQ(shown(call("COMBOPT", combopt_args)).error, xlerrValue);
}

}  // namespace
