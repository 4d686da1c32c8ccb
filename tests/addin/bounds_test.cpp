// The bounds on the work of a call: every function with a step count, a day span, a count of
// cells or of daily options is called at its largest accepted values (it must price, and return
// well within a generous time-out: this catches a hang, it does not measure speed) and just past
// them (refused). The same table is the README's section on bounds, which must match it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/formula.h"
#include "tests/directlib/direct_call.h"
#include "tests/addin/addin_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
// Far above the two seconds an accepted call may take in a release build, so that only a hang
// (or a bound that lets the work grow without end) fails here.
constexpr double kGenerousSeconds = kSanitized ? 900.0 : 60.0;

// An array constant of n cells in a column, cell k given by f(k).
std::string column(int n, const std::function<double(int)>& f) {
    std::ostringstream s;
    s.precision(17);
    s << '{';
    for (int k = 0; k < n; ++k) s << (k ? ";" : "") << f(k);
    s << '}';
    return s.str();
}
std::string same(int n, double x) {
    return column(n, [x](int) { return x; });
}
// A correlation block of rows x columns cells on the sheet, 1 on the diagonal and 0 elsewhere,
// in place of an argument: too large for an array constant (at most 65,535 elements).
std::string block(int rows, int columns) {
    return "[" + std::to_string(rows) + "x" + std::to_string(columns) + "]";
}

// One bound: the functions it applies to, what it is (as the README says it), the call at the
// largest accepted values and the calls just past them (each with the error it gets). "@" in a
// formula stands for the function's name, and "[RxC]" for a reference to a block of cells.
struct Past {
    std::string formula;
    int error;
};
struct Bound {
    std::vector<std::string> functions;
    std::string limit;
    std::string largest;
    std::vector<Past> past;
    // A lattice of some 10^8 nodes at the largest values: minutes unoptimised under the
    // sanitizers, so its largest call runs in the optimised lanes only.
    bool lattice = false;
};

std::string strip_caps(const char* kind, int n, int steps) {
    const std::string strip = column(n, [](int k) { return 20 + 0.01 * k; }) + "," + same(n, 0.05) + "," +
                              same(n, 0.3) + "," + column(n, [](int k) { return 120.0 + 3 * k; });
    const std::string tail = ",0.25,0.02,91.3125,21,20,0.045," + std::to_string(steps);
    if (std::string(kind) == "cap") {
        return "@(" + strip + "," + same(n, 1) + ",0.25,21,1.2,91.3125,0.045,1,11," + std::to_string(steps) + ")";
    }
    if (std::string(kind) == "collar") return "@(" + strip + tail + ")";
    if (std::string(kind) == "collar2") return "@(" + strip + tail + ",5)";
    return "@(" + strip + tail + ",1,5)";
}

std::string swaption(int n, bool strikes) {
    const std::string head = column(n, [](int k) { return 50 + 0.01 * k; }) + "," + same(n, 1000) + "," +
                             column(n, [](int k) { return 0.5 + k / 12.0; }) + "," + same(n, 0.05);
    const std::string months = std::to_string(n);
    return strikes ? "@(" + head + "," + same(n, 51) + ",0.3,0.05,0.4,1,1," + months + ")"
                   : "@(" + head + ",0.3,51,0.05,0.4,1,1," + months + ")";
}

std::string asian_strip(int n, bool volumes) {
    const std::string prices = same(n, 100) + "," + same(n, 0.3) + ",";
    const std::string windows = column(n, [](int k) { return 0.1 + k / 12.0; }) + "," +
                                column(n, [](int k) { return 0.17 + k / 12.0; }) + "," + same(n, 20);
    const std::string months = std::to_string(n);
    return volumes ? "@(" + prices + same(n, 1000) + "," + windows + ",25,100,0.05,0.6,101,0.2,1,2," + months + ")"
                   : "@(" + prices + windows + ",0,100,0.05,0.6,0,0.4,1,2," + months + ")";
}

// YRSTRIP over n contracts whose windows hold `options` daily options in all.
std::string annual_strip(int n, int options) {
    const int first = options - (n - 1);  // the first contract takes what the others leave
    return "@(" + same(n, 100) + "," + same(n, 100) + "," + same(n, 0.05) + "," + same(n, 0.3) + "," +
           same(n, 5) + "," + same(n, 0) + "," + column(n, [first](int k) { return k == 0 ? first : 1.0; }) +
           "," + same(n, 1) + ",450,1,10)";
}

std::string basket(int n, const std::string& correlations) {
    return "@(" + same(n, 100) + "," + same(n, 0.3) + "," + same(n, 0.01) + "," + same(n, 1) + "," +
           correlations + ",1)";
}
std::string basket_times(int n, const std::string& correlations) {
    return "@(" + same(n, 100) + "," + same(n, 0.3) + "," + same(n, 1) + "," + same(n, 2) + "," +
           correlations + ",1,0)";
}
std::string basket_pair(int n1, int n2, int correlations) {
    return "@(" + same(n1, 100) + "," + same(n2, 90) + "," + same(n1, 0.3) + "," + same(n2, 0.2) + "," +
           same(n1, 1) + "," + same(n2, 1) + "," + same(n1, 1) + "," + same(n2, 1) + "," +
           same(correlations, 0.1) + ",1)";
}

std::string daily_strip(double now, double beg, double end, int ret) {
    auto num = [](double x) { return std::to_string(x); };
    return "@(100,100," + num(now) + "," + num(beg) + "," + num(end) + ",1,0.05,0.2,0.25,1,0,1," +
           std::to_string(ret) + ")";
}
std::string spread_strip(double now, double beg, double end) {
    auto num = [](double x) { return std::to_string(x); };
    return "@(100,90,0.35,0.3,0.25,0.2,0.6,0.4,5," + num(now) + "," + num(beg) + "," + num(end) +
           ",0.05,1,0,0,1,17)";
}

// CMPASN over n contracts, each averaging over `window` days; Tsteps steps.
std::string compound_average(int n, int steps, double window) {
    const std::string days = same(n, window);
    return "@(" + same(n, 100) + "," + same(n, 0.05) + "," + same(n, 0.3) + "," + same(n, 0.25) + "," +
           same(n, 0) + "," + days + "," + same(n, 0) + "," + same(n, 0) + "," + days +
           ",0.3,100,2,30,0.03,1,2," + std::to_string(steps) + ")";
}

const std::vector<Bound>& bounds() {
    constexpr int kCells = 256;
    static const std::vector<Bound> table = {
        {{"AMERB", "xAMERB"}, "Nsteps 2 to 20,000",
         "@(100,100,0.05,0.02,0.2,365,1,20000,8)",
         {{"@(100,100,0.05,0.02,0.2,365,1,20001,8)", xlerrNum}, {"@(100,100,0.05,0.02,0.2,365,1,1,8)", xlerrNum}},
         true},
        {{"IMPVOLAB", "xIMPVOLAB"}, "Nsteps 1 to 2,000; Accuracy 0 or more; at most 1,000 lattices",
         "@(10,100,100,0.05,0.02,1e8,365,2,2000,0)",
         {{"@(10,100,100,0.05,0.02,5,365,2,2001,0)", xlerrNum}, {"@(10,100,100,0.05,0.02,5,365,2,2000,-1)", xlerrNum}},
         true},
        {{"EIMPVOL", "xEIMPVOL"}, "Maxiter above 500 counts as 500",
         "@(1,10,100,100,365,0.05,0.02,5,-1,1e9)", {}},
        {{"AGC", "xAGC"}, "AvgEnd - AvgStart + 1 at most 36,600 daily fixings",
         "@(100,100,100,0.05,0.02,0.3,0.25,0,36599,1,8)",
         {{"@(100,100,100,0.05,0.02,0.3,0.25,0,36600,1,8)", xlerrNum},
          {"@(100,100,100,0.05,0.02,0.3,0.25,-36600,0,1,8)", xlerrNum}}},
        {{"CMPASN"}, "Tsteps 1 to 1,000; ExpDays - toNext at most 3,660 days; 256 cells per range",
         compound_average(kCells, 1000, 3660),
         {{compound_average(kCells, 1001, 3660), xlerrNum}, {compound_average(kCells, 1000, 3661), xlerrNum},
          {compound_average(kCells + 1, 1000, 3660), xlerrValue}}},
        {{"OSTRIP", "xOSTRIP"}, "NowToSet, BegDays and EndDays within 36,600 days of 0; EndDays - BegDays at most 36,600",
         daily_strip(0, 0, 36600, 6),
         {{daily_strip(0, 0, 36601, 6), xlerrNum}, {daily_strip(0, -1, 36600, 6), xlerrNum},
          {daily_strip(-36601, 0, 1, 6), xlerrNum}}},
        {{"OSTRIP2"}, "NowToSet, BegDays and EndDays within 36,600 days of 0; EndDays - BegDays at most 36,600",
         daily_strip(0, 0, 36600, 10),
         {{daily_strip(0, 0, 36601, 10), xlerrNum}, {daily_strip(0, -1, 36600, 10), xlerrNum}}},
        {{"OSTRIPSPRD"}, "NowToSet, BegDays and EndDays within 36,600 days of 0; EndDays - BegDays at most 36,600",
         spread_strip(0, 0, 36600), {{spread_strip(0, 0, 36601), xlerrNum}, {spread_strip(0, -1, 36600), xlerrNum}}},
        {{"XCAP", "xXCAP"}, "Tsteps 1 to 2,000; 256 cells per range",
         strip_caps("cap", kCells, 2000),
         {{strip_caps("cap", kCells, 2001), xlerrNum}, {strip_caps("cap", kCells + 1, 2000), xlerrValue}}},
        {{"XCOL", "xXCOL"}, "Tsteps 1 to 2,000; 256 cells per range",
         strip_caps("collar", kCells, 2000),
         {{strip_caps("collar", kCells, 2001), xlerrNum}, {strip_caps("collar", kCells + 1, 2000), xlerrValue}}},
        {{"XCOL2", "xXCOL2"}, "Tsteps 1 to 2,000; 256 cells per range",
         strip_caps("collar2", kCells, 2000),
         {{strip_caps("collar2", kCells, 2001), xlerrNum}, {strip_caps("collar2", kCells + 1, 2000), xlerrValue}}},
        {{"XCOL3"}, "Tsteps 1 to 2,000; 256 cells per range",
         strip_caps("collar3", kCells, 2000),
         {{strip_caps("collar3", kCells, 2001), xlerrNum}, {strip_caps("collar3", kCells + 1, 2000), xlerrValue}}},
        {{"SWAPTION", "xSWAPTION"}, "256 cells per range (periods)",
         swaption(kCells, false), {{swaption(kCells + 1, false), xlerrValue}}},
        {{"SWAPTION1"}, "256 cells per range (periods)",
         swaption(kCells, true), {{swaption(kCells + 1, true), xlerrValue}}},
        {{"ASTRIP", "xASTRIP"}, "256 cells per range (months)",
         asian_strip(kCells, false), {{asian_strip(kCells + 1, false), xlerrValue}}},
        {{"ASTRIPMV"}, "256 cells per range (months)",
         asian_strip(kCells, true), {{asian_strip(kCells + 1, true), xlerrValue}}},
        {{"YRSTRIP", "xYRSTRIP"}, "366 daily options in all; 256 cells per range",
         annual_strip(kCells, 366),
         {{annual_strip(kCells, 367), xlerrNum}, {annual_strip(kCells + 1, 366), xlerrValue}}},
        {{"BASVOL", "xBASVOL"}, "256 assets; Correl_Matrix up to 65,536 cells (256 by 256)",
         basket(kCells, block(kCells, kCells)),
         {{basket(kCells + 1, block(kCells, kCells)), xlerrValue},
          {basket(kCells, block(kCells + 1, kCells)), xlerrValue}}},
        {{"BASVOLT"}, "256 assets; Correl_rng up to 32,640 cells (the triangle of 256 assets)",
         basket_times(kCells, same(kCells * (kCells - 1) / 2, 0.2)),
         {{basket_times(kCells + 1, same(kCells * (kCells - 1) / 2, 0.2)), xlerrValue},
          {basket_times(kCells, same(kCells * (kCells - 1) / 2 + 1, 0.2)), xlerrValue}}},
        {{"BASCORR"}, "256 assets in the two baskets; Correl_rng up to 32,640 cells",
         basket_pair(kCells / 2, kCells / 2, kCells * (kCells - 1) / 2),
         {{basket_pair(kCells / 2, kCells / 2, kCells * (kCells - 1) / 2 + 1), xlerrValue},
          {basket_pair(kCells / 2 + 1, kCells / 2, kCells * (kCells - 1) / 2), xlerrValue}}},
    };
    return table;
}

std::string with_name(std::string formula, const std::string& name) {
    formula.replace(formula.find('@'), 1, name);
    return formula;
}

class Bounds : public AddinTest {
protected:
    // Calls a formula through the add-in; the answer as a cell shows it.
    Shown evaluate(const std::string& formula, ValueStore& store);
};

Shown Bounds::evaluate(const std::string& written, ValueStore& store) {
    std::string formula = written;
    int block_at = -1, rows = 0, columns = 0;
    const std::size_t open = formula.find('[');
    if (open != std::string::npos) {
        const std::size_t close = formula.find(']', open);
        std::sscanf(formula.c_str() + open + 1, "%dx%d", &rows, &columns);
        formula.replace(open, close - open + 1, "0");
        block_at = 0;
        int depth = 0;
        for (std::size_t i = formula.find('(') + 1; i < open; ++i) {
            depth += formula[i] == '{' ? 1 : formula[i] == '}' ? -1 : 0;
            if (formula[i] == ',' && depth == 0) ++block_at;
        }
        host.clear_cells();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) host.set_cell(r, c, Cell::of(r == c ? 1.0 : 0.0));
        }
    }
    ParsedCall parsed;
    std::string error;
    if (!parse_formula(formula, store, parsed, error)) {
        ADD_FAILURE() << error << " in " << formula.substr(0, 60);
        return {true, 0, -3};
    }
    const Registration* f = host.find_function(parsed.name);
    if (f == nullptr) {
        ADD_FAILURE() << parsed.name << " is not registered";
        return {true, 0, -3};
    }
    while (static_cast<int>(parsed.args.size()) < f->arity()) parsed.args.push_back(store.missing());
    if (block_at >= 0) parsed.args[static_cast<std::size_t>(block_at)] = store.sref(0, 0, rows, columns);
    const Shown s = shown(host.call(*f, parsed.args));
    EXPECT_EQ(host.outstanding(), 0) << parsed.name;
    return s;
}

TEST_F(Bounds, LargestAcceptedValuesPriceInBoundedTimeAndOneStepMoreIsRefused) {
    testing::internal::CaptureStderr();
    for (const Bound& b : bounds()) {
        // The twins share their body: the largest call once, the refusals for every name.
        if (kSanitized && b.lattice) {
            std::printf("%-10s at its largest values: in the optimised lanes\n", b.functions[0].c_str());
        } else {
            ValueStore store;
            const auto start = std::chrono::steady_clock::now();
            const Shown largest = evaluate(with_name(b.largest, b.functions[0]), store);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_FALSE(largest.is_error) << b.functions[0] << " at " << b.limit << ": error " << largest.error;
            EXPECT_LT(seconds, kGenerousSeconds) << b.functions[0] << " at " << b.limit;
            std::printf("%-10s at its largest values: %.3f s\n", b.functions[0].c_str(), seconds);
        }
        for (const std::string& name : b.functions) {
            for (const Past& past : b.past) {
                ValueStore store;
                const Shown s = evaluate(with_name(past.formula, name), store);
                EXPECT_TRUE(s.is_error && s.error == past.error)
                    << name << " past " << b.limit << ": " << (s.is_error ? s.error : s.number);
            }
        }
    }
    testing::internal::GetCapturedStderr();
}

// An accuracy below 0 can never be met: the search would run all its 1,000 lattices (seconds of
// work) to report that it did not converge.
TEST_F(Bounds, NegativeAccuracyOfTheAmericanImpliedVolatilityIsRefused) {
    for (const char* name : {"IMPVOLAB", "xIMPVOLAB"}) {
        const Shown s = shown(call(name, numbers({10, 100, 100, 0.05, 0.02, 5, 365, 1, 200, -1e-9})));
        EXPECT_TRUE(s.is_error && s.error == xlerrNum) << name;
        EXPECT_NEAR(shown(call(name, numbers({10, 100, 100, 0.05, 0.02, 5, 365, 1, 200, 0}))).number, 0.2205, 1e-3)
            << name;
    }
}

// The same for the direct export: refused with status -1.
TEST(DirectBounds, NegativeAccuracyOfTheAmericanImpliedVolatilityIsRefused) {
    DirectLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(QUENTAX_DLL_PATH, error)) << error;
    DirectCall refused, accepted;
    ASSERT_TRUE(parse_direct_call("dIMPVOLAB(10,100,100,0.05,0.02,5,365,1,200,-1e-9)", refused, error)) << error;
    ASSERT_TRUE(parse_direct_call("dIMPVOLAB(10,100,100,0.05,0.02,5,365,1,200,0)", accepted, error)) << error;
    const CallOutcome no = invoke_direct_call(library, refused);
    EXPECT_EQ(no.status, -1.0);
    EXPECT_EQ(no.value, 0.0);
    const CallOutcome yes = invoke_direct_call(library, accepted);
    EXPECT_EQ(yes.status, 0.0);
    EXPECT_NEAR(yes.value, 0.2205, 1e-3);
}

// The README's section on bounds, as this table writes it.
std::string bounds_section() {
    std::string section =
        "| function | bound | past it |\n"
        "|---|---|---|\n";
    for (const Bound& b : bounds()) {
        std::string names, errors;
        for (const std::string& name : b.functions) names += (names.empty() ? "`" : ", `") + name + "`";
        for (const Past& past : b.past) {
            const std::string e = past.error == xlerrNum ? "#NUM!" : "#VALUE!";
            if (errors.find(e) == std::string::npos) errors += (errors.empty() ? "" : " or ") + e;
        }
        section += "| " + names + " | " + b.limit + " | " + (errors.empty() ? "none refused" : errors) + " |\n";
    }
    return section;
}

TEST(BoundsReadme, ListsEveryBoundOfTheTable) {
    std::ifstream readme(QUENTAX_README_PATH);
    if (!readme) GTEST_SKIP() << "the README is not readable here";
    std::string line, section;
    bool inside = false;
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) inside = line == "## Bounds on the work of a call";
        else if (inside && line.rfind("|", 0) == 0) section += line + "\n";
    }
    EXPECT_EQ(section, bounds_section()) << "the README's table should read:\n" << bounds_section();
}

}  // namespace
