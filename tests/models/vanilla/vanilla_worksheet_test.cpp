// AMER, AMERB, WARRANT, EIMPVOL, IMPVOLAB and their twins through the loaded add-in: argument
// order and conversions against the model routines, OptType digits, RetType ranges, refusals
// and host values of every kind, with every coerced value released.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pricing_result.h"
#include "models/vanilla/american.h"
#include "models/vanilla/binomial.h"
#include "models/vanilla/european.h"
#include "models/vanilla/implied_volatility.h"
#include "tests/addin/addin_fixture.h"

namespace {

// The tests divide worksheet day counts by this to get the years the model routines take, so 200
// days becomes about 0.5476 years; the exact-equality checks below only hold if the add-in
// converts with the same divisor.
constexpr double kDays = 365.25;

// Helpers for calling add-in functions by name with plain numeric arguments and checking the cell
// that results.
class VanillaWorksheet : public AddinTest {
protected:
    Shown run(const std::string& name, const std::vector<double>& args) { return shown(call(name, numbers(args))); }
    // Uses EXPECT_EQ, not a tolerance, so the worksheet path must reproduce the model routine's
    // value bit for bit.
    void expect_number(const Shown& s, double want, const std::string& note) {
        EXPECT_FALSE(s.is_error) << note << " gave error " << s.error;
        EXPECT_EQ(s.number, want) << note;
    }
    // Checks both that the cell is an error and that it is this error code, so a #VALUE! where
    // #NUM! is wanted still fails.
    void expect_error(const Shown& s, int code, const std::string& note) {
        EXPECT_TRUE(s.is_error) << note << " gave " << s.number;
        EXPECT_EQ(s.error, code) << note;
    }
};

// OptType: units digit call/put, tens digit the mode, by truncating remainder and quotient.
TEST_F(VanillaWorksheet, AmerDigitsAndOutputs) {
    struct Row {
        double opt_type;
        int call, mode;
    };
    // The expected call flag is 1 for any nonzero units digit, so 2 and -1 are calls. The sign
    // does not move the tens digit: -11 gives call 1, mode 1. 21.7 truncates to 21, giving units 1
    // and tens 2.
    const Row rows[] = {{1, 1, 0}, {0, 0, 0}, {11, 1, 1}, {10, 0, 1}, {-1, 1, 0}, {-11, 1, 1}, {21.7, 1, 2}, {2, 1, 0}};
    const double S = 95, K = 100, r = 0.07, q = 0.03, v = 0.3, days = 200;
    for (const Row& row : rows) {
        PricingResult block;
        // Reference outputs come straight from the model routine with the same day-to-year
        // conversion, and block[ret] is the cell expected for each RetType 0..7.
        american_baw(S, K, days / kDays, r, q, v, row.call, slots_into(block, nullptr), row.mode);
        for (int ret = 0; ret < 8; ++ret) {
            const std::string note = "OptType " + std::to_string(row.opt_type) + " RetType " + std::to_string(ret);
            // RetType ret + 0.9 must truncate to ret on AMER, while xAMER gets the exact integer,
            // and both must give the same value.
            expect_number(run("AMER", {S, K, r, q, v, days, row.opt_type, ret + 0.9}), block[ret], note);
            expect_number(run("xAMER", {S, K, r, q, v, days, row.opt_type, double(ret)}), block[ret], note);
        }
    }
    // RetType is accepted only in 0..7, so 8 and -1 are both #NUM!.
    expect_error(run("AMER", {S, K, r, q, v, days, 1, 8}), xlerrNum, "RetType 8");
    expect_error(run("AMER", {S, K, r, q, v, days, 1, -1}), xlerrNum, "RetType -1");
    // OptType 11 is a call in mode 1. With zero days it is worth 110 - 100 = 10.
    expect_number(run("AMER", {110, K, r, q, v, 0, 11, 0}), 10, "expired: intrinsic");
    // With zero volatility, an in-the-money call's delta (RetType 1) is exactly 1.
    expect_number(run("AMER", {110, K, r, q, 0, days, 1, 1}), 1, "no volatility: delta 1 in the money");
    expect_error(run("AMER", {S, -K, r, q, v, days, 1, 0}), xlerrNum, "a strike below zero has no critical price");
    // T - 0.0001 <= 0: the bumped search fails, theta and delta decay are #NUM!, the rest stands.
    for (int ret = 0; ret < 8; ++ret) {
        // 0.0329 days is about 0.0329 / 365.25 ≈ 9.0e-5 years, just under the 0.0001 bump. OptType
        // 10 is a mode-1 put.
        const Shown s = run("AMER", {101, K, 0.05, 0.02, 0.2, 0.0329, 10, double(ret)});
        // Only RetTypes 5 and 7 may fail; every other output of the same call must still be a
        // number.
        EXPECT_EQ(s.is_error, ret == 5 || ret == 7) << ret;
        if (s.is_error) {
            EXPECT_EQ(s.error, xlerrNum) << ret;
        }
    }
}

// A negative price or strike has no meaning and is #NUM! on every path (intrinsic, European,
// lattice, diluted European); zero, where the formulas have a limit, still prices: a put on
// nothing is worth its strike at once (AMER) or one lattice step on (AMERB, no exercise test at
// the root), a call with no strike the asset.
TEST_F(VanillaWorksheet, NegativePriceOrStrikeRefused) {
    // 365.25 days is exactly one year after conversion.
    const double r = 0.05, q = 0.02, v = 0.2, days = 365.25;
    struct Row {
        const char* name;
        std::vector<double> args;  // Price and Strike first
    };
    // Each good row must price without error (checked at the end of the loop), so a failure on the
    // negative argument comes from the sign alone.
    const Row rows[] = {
        {"AMER", {100, 100, r, q, v, days, 0, 0}},         {"xAMER", {100, 100, r, q, v, days, 1, 0}},
        {"AMER", {100, 100, r, q, 0, days, 0, 0}},         {"AMER", {100, 100, 0, q, v, days, 11, 0}},
        {"AMERB", {100, 100, r, q, v, days, 1, 100, 0}},   {"xAMERB", {100, 100, r, q, v, days, 0, 100, 0}},
        {"WARRANT", {100, 100, r, q, v, 0.1, 1, 10, 100, 1, 0}},
        {"WARRANT", {100, 100, r, 0, v, 0.1, 1, 10, 100, 1, 0}},
        {"WARRANT", {100, 100, r, q, v, 0.1, 0, 10, 100, 0, 0}},
    };
    for (const Row& row : rows) {
        for (int which : {0, 1}) {
            std::vector<double> a = row.args;
            // -0.01 sits just below zero, so the check separates negative from zero, which the
            // lines after the loop still price.
            a[which] = -0.01;
            expect_error(run(row.name, a), xlerrNum, std::string(row.name) + " negative argument " + std::to_string(which));
        }
        EXPECT_FALSE(run(row.name, row.args).is_error) << row.name;
    }
    expect_number(run("AMER", {0, 100, r, q, v, days, 0, 0}), 100, "put on nothing, quick");
    expect_number(run("xAMER", {0, 100, r, q, v, days, 10, 0}), 100, "put on nothing, full");
    // 100 steps over one year give a step of 0.01 years, so the root value is the strike
    // discounted one step: 100·exp(-0.05·0.01) ≈ 99.95.
    EXPECT_NEAR(run("AMERB", {0, 100, r, q, v, days, 0, 100, 0}).number, 100 * std::exp(-r / 100), 1e-12);
    // The first step's mean meets the forward to second order in the step.
    EXPECT_NEAR(run("xAMERB", {100, 0, r, q, v, days, 1, 100, 0}).number, 100 * std::exp(-q / 100), 1e-5);
    // With 0 days to vesting and no warrants, the call with strike 0 is worth the price of 100.
    EXPECT_NEAR(run("WARRANT", {100, 0, r, q, v, 0, 1, 0, 100, 1, 0}).number, 100, 1e-9);  // exercised now
}

// Each argument kind in place of a number, the same number where it should be accepted.
TEST_F(VanillaWorksheet, HostValues) {
    struct Row {
        const char* note;
        int index;
        // Builds the host value from the good number x, so an accepted kind carries the same
        // number and must give the same result.
        XLOPER* (*make)(EmulatedHost&, ValueStore&, double);
        bool is_error;
        int error;
    };
    const Row rows[] = {
        {"cell reference", 1,
         [](EmulatedHost& h, ValueStore& v, double x) {
             // Writes x into a cell, so the reference must be dereferenced to that number.
             h.set_cell(2, 3, Cell::of(x));
             return v.sref(2, 3);
         },
         false, 0},
        {"one-element array constant", 4,
         [](EmulatedHost&, ValueStore& v, double x) { return v.array(1, 1, {*v.number(x)}); }, false, 0},
        {"two-element array constant", 4,
         [](EmulatedHost&, ValueStore& v, double x) { return v.array(1, 2, {*v.number(x), *v.number(x)}); }, true,
         xlerrValue},
        {"missing", 2, [](EmulatedHost&, ValueStore& v, double) { return v.missing(); }, true, xlerrValue},
        {"empty cell", 3, [](EmulatedHost&, ValueStore& v, double) { return v.sref(40, 40); }, true, xlerrValue},
        {"#N/A", 5, [](EmulatedHost&, ValueStore& v, double) { return v.error(xlerrNA); }, true, xlerrNA},
        {"string", 6, [](EmulatedHost&, ValueStore& v, double) { return v.string("1"); }, true, xlerrValue},
    };
    struct Function {
        const char* name;
        std::vector<double> args;
    };
    // Each argument list must price on its own; the ASSERT below abandons a function whose plain
    // call fails, rather than testing substitutions against an error.
    const Function functions[] = {
        {"AMER", {100, 100, 0.05, 0.02, 0.2, 365.25, 0, 0}},
        {"AMERB", {100, 100, 0.05, 0.02, 0.2, 365.25, 0, 50, 0}},
        {"WARRANT", {100, 100, 0.05, 0.02, 0.2, 0.5, 1, 10, 100, 1, 0}},
        {"EIMPVOL", {1, 9, 100, 100, 365.25, 0.05, 0.02, 2, 1e-6, 100}},
        {"IMPVOLAB", {9, 100, 100, 0.05, 0.02, 2, 365.25, 1, 50, 1e-6}},
    };
    for (const Function& f : functions) {
        const Shown plain = run(f.name, f.args);
        ASSERT_FALSE(plain.is_error) << f.name;
        for (const Row& row : rows) {
            // Clears the cells before each row, so a cell written by the reference row cannot
            // reach the empty-cell row.
            host.clear_cells();
            std::vector<XLOPER*> args = numbers(f.args);
            // Only one argument is swapped for the host value; the rest stay plain numbers.
            args[row.index] = row.make(host, values, f.args[row.index]);
            const Shown s = shown(call(f.name, args));
            EXPECT_EQ(s.is_error, row.is_error) << f.name << ": " << row.note;
            if (row.is_error) {
                EXPECT_EQ(s.error, row.error) << f.name << ": " << row.note;
            } else {
                EXPECT_EQ(s.number, plain.number) << f.name << ": " << row.note;
            }
        }
    }
}

TEST_F(VanillaWorksheet, AmerbOutputsAndRefusals) {
    const double S = 100, K = 105, r = 0.06, q = 0.02, v = 0.25, days = 180;
    // The reference uses opt_type != 0, so 1, 2 and -3 must all be calls and only 0 a put.
    for (double opt_type : {0.0, 1.0, 2.0, -3.0}) {
        double out[kBinomialOutputs];
        binomial_american(S, K, days / kDays, r, q, v, opt_type != 0, out, kBinomialAll, 60);
        for (int ret = 0; ret < kBinomialOutputs; ++ret) {
            const std::string note = "OptType " + std::to_string(opt_type) + " RetType " + std::to_string(ret);
            // Nsteps 60.5 must truncate to the 60 used for the reference.
            expect_number(run("AMERB", {S, K, r, q, v, days, opt_type, 60.5, double(ret)}), out[ret], note);
            expect_number(run("xAMERB", {S, K, r, q, v, days, opt_type, 60, double(ret)}), out[ret], note);
        }
    }
    expect_error(run("AMERB", {S, K, r, q, v, days, 0, 60, 9}), xlerrNum, "RetType 9");
    // 1.9 truncates to 1 step, below the minimum of 2 shown at the Nsteps 2 check, so it is
    // refused like -5 and 20001.
    expect_error(run("AMERB", {S, K, r, q, v, days, 0, 1.9, 0}), xlerrNum, "Nsteps 1");
    expect_error(run("AMERB", {S, K, r, q, v, days, 0, -5, 0}), xlerrNum, "Nsteps -5");
    expect_error(run("AMERB", {S, K, r, q, v, days, 0, 20001, 0}), xlerrNum, "Nsteps 20001");
    // Yield equal to the rate with zero volatility leaves the lattice with no step to take, which
    // is refused.
    expect_error(run("AMERB", {S, K, r, r, 0, days, 0, 60, 0}), xlerrNum, "lattice without a step");
    EXPECT_FALSE(run("AMERB", {S, K, r, q, v, days, 0, 2, 7}).is_error) << "Nsteps 2";
    // An expired put is worth 105 - 100 = 5, and its theta (RetType 5) is 0.
    expect_number(run("AMERB", {S, K, r, q, v, 0, 0, 60, 0}), 5, "expired put: intrinsic");
    expect_number(run("AMERB", {S, K, r, q, v, 0, 0, 60, 5}), 0, "expired: theta 0");
}

TEST_F(VanillaWorksheet, WarrantOutputsAndRefusals) {
    // toVested and toExp are years.
    for (double type : {1.0, 0.0, 2.0}) {
        for (double yield : {0.0, 0.02}) {
            for (int ret = 0; ret <= 5; ++ret) {
                // The reference takes int(type) and the vesting and expiry times of 0.25 and 1.5
                // unchanged, because these are already years.
                const double want = warrant_sensitivity(100, 95, 0.05, yield, 0.3, 0.25, 1.5, 10, 100, int(type), ret);
                expect_number(run("WARRANT", {100, 95, 0.05, yield, 0.3, 0.25, 1.5, 10, 100, type, double(ret)}), want,
                              "WarType " + std::to_string(type) + " RetType " + std::to_string(ret));
            }
        }
    }
    expect_error(run("WARRANT", {100, 95, 0.05, 0.02, 0.3, 0.25, 1.5, 10, 100, 1, 6}), xlerrNum, "RetType 6");
    // Zero shares is refused, but zero warrants (below) prices the same as warrant_value with no
    // dilution.
    expect_error(run("WARRANT", {100, 95, 0.05, 0.02, 0.3, 0.25, 1.5, 10, 0, 1, 0}), xlerrNum, "no shares");
    expect_number(run("WARRANT", {100, 95, 0.05, 0.02, 0.3, 0.25, 1.5, 0, 100, 1, 0}),
                  warrant_value(100, 95, 0.05, 0.02, 0.3, 0.25, 1.5, 0, 100, 1), "no warrants: no dilution");
}

TEST_F(VanillaWorksheet, ImpliedVolatilities) {
    // Premium from a put (code 0) with multiplier 1 at 200 / 365.25 years and volatility 0.35.
    const double premium = bseuro(0, 100, 110, 1, 200 / kDays, 0.35, 0.05, 0.02);
    for (const char* name : {"EIMPVOL", "xEIMPVOL"}) {
        const Shown s = run(name, {0, premium, 100, 110, 200, 0.05, 0.02, 2, 1e-8, 100});
        EXPECT_NEAR(s.number, 0.35, 1e-7) << name;
        // EIMPVOL returns solver statuses as numbers, not errors: -1 when a cap of 0.3 cannot
        // reach the premium priced at 0.35, and -2 with no iterations allowed.
        expect_number(run(name, {0, premium, 100, 110, 200, 0.05, 0.02, 0.3, 1e-8, 100}), -1, "not bracketed");
        expect_number(run(name, {0, premium, 100, 110, 200, 0.05, 0.02, 2, 1e-8, 0}), -2, "Maxiter 0");
        // Maxiter 1e6 must give exactly what 500 gives.
        expect_number(run(name, {0, premium, 100, 110, 200, 0.05, 0.02, 2, 1e-8, 1e6}),
                      run(name, {0, premium, 100, 110, 200, 0.05, 0.02, 2, 1e-8, 500}).number, "Maxiter above 500");
    }
    const double american = binomial_price(2, 100, 110, 200 / kDays, 0.35, 0.05, 0.02, 100);
    for (const char* name : {"IMPVOLAB", "xIMPVOLAB"}) {
        // IMPVOLAB takes the premium first, and MaxVol before the day count, unlike EIMPVOL.
        const Shown s = run(name, {american, 100, 110, 0.05, 0.02, 2, 200, 2, 100, 1e-8});
        EXPECT_NEAR(s.number, 0.35, 1e-7) << name << ": code 2";
        expect_number(run(name, {american, 100, 110, 0.05, 0.02, 0.1, 200, 2, 100, 1e-8}), -1, "not bracketed");
        // Nsteps out of range is #NUM! here, not one of the numeric statuses above.
        expect_error(run(name, {american, 100, 110, 0.05, 0.02, 2, 200, 2, 0, 1e-8}), xlerrNum, "Nsteps 0");
        expect_error(run(name, {american, 100, 110, 0.05, 0.02, 2, 200, 2, 2001, 1e-8}), xlerrNum, "Nsteps 2001");
        // Yield equal to the rate with Accuracy 0 puts the lower end at zero volatility on a
        // lattice with no step, which is refused.
        expect_error(run(name, {american, 100, 110, 0.05, 0.05, 2, 200, 2, 100, 0}), xlerrNum,
                     "Accuracy 0 without carry: a lattice without a step");
        // One step is accepted here, although AMERB refuses Nsteps 1.
        EXPECT_FALSE(run(name, {american, 100, 110, 0.05, 0.02, 2, 200, 2, 1, 1e-8}).is_error) << "Nsteps 1";
    }
}

}  // namespace
