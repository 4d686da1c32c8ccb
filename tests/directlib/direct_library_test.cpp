// The direct-call library loaded from its file, called as an outside program calls it: every
// export against its worksheet twin, the refusal table that follows from each declaration, the
// documented edge cases, and calls from a thread of the caller's own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/formula.h"
#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"
#include "tests/directlib/direct_call.h"

namespace {

struct TwinLine {
    std::string direct;
    std::string worksheet;
};

std::vector<TwinLine> twin_lines() {
    std::ifstream in(QUENTAX_DLL_TWINS);
    std::vector<TwinLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        TwinLine t;
        if (words >> t.direct >> t.worksheet && t.direct[0] != '#') lines.push_back(t);
    }
    return lines;
}

class DirectLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(library.open(QUENTAX_DLL_PATH, error)) << error;
    }

    DirectCall parsed(const std::string& text) {
        DirectCall call;
        std::string error;
        EXPECT_TRUE(parse_direct_call(text, call, error)) << error;
        return call;
    }

    CallOutcome run(const std::string& text) { return invoke_direct_call(library, parsed(text)); }

    DirectLibrary library;
};

TEST_F(DirectLibraryTest, EveryDeclaredExportIsFoundUnderItsPlainName) {
    for (const ExportInfo& e : export_table()) {
        EXPECT_NE(library.symbol(e.name), nullptr) << e.name;
    }
}

TEST_F(DirectLibraryTest, EveryExportMatchesItsWorksheetTwin) {
    EmulatedHost host;
    std::string error;
    ASSERT_TRUE(host.load_addin(QUENTAX_ADDIN_PATH, error)) << error;
    std::set<std::string> covered;
    for (const TwinLine& t : twin_lines()) {
        SCOPED_TRACE(t.direct + " vs " + t.worksheet);
        const DirectCall call = parsed(t.direct);
        if (call.info == nullptr) continue;
        covered.insert(call.info->name);
        const CallOutcome direct = invoke_direct_call(library, call);
        ValueStore store;
        ParsedCall formula;
        ASSERT_TRUE(parse_formula(t.worksheet, store, formula, error)) << error;
        const Registration* f = host.find_function(formula.name);
        ASSERT_NE(f, nullptr);
        const XLOPER* cell = host.call(*f, formula.args);
        ASSERT_EQ(cell->xltype & 0x0FFF, xltypeNum) << format_value(cell);
        EXPECT_EQ(direct.status, 0.0);
        EXPECT_DOUBLE_EQ(direct.value, cell->val.num);
        EXPECT_TRUE(direct.arrays_kept);
    }
    for (const ExportInfo& e : export_table()) {
        EXPECT_TRUE(covered.count(e.name) == 1) << e.name << " has no point in the twins file";
    }
}

// One row per condition of each declaration, NaN included, from the first accepted point.
TEST_F(DirectLibraryTest, EveryRefusalConditionGivesStatusMinusOneAndZero) {
    std::set<std::string> based;
    int rows = 0;
    for (const TwinLine& t : twin_lines()) {
        const DirectCall base = parsed(t.direct);
        if (base.info == nullptr || !based.insert(base.info->name).second) continue;
        ASSERT_EQ(invoke_direct_call(library, base).status, 0.0) << t.direct;
        for (const RefusalRow& row : refusal_rows(base)) {
            const CallOutcome out = invoke_direct_call(library, row.call);
            EXPECT_EQ(out.status, -1.0) << format_direct_call(row.call) << ": " << row.condition;
            EXPECT_EQ(out.value, 0.0) << format_direct_call(row.call);
            EXPECT_FALSE(std::signbit(out.value)) << format_direct_call(row.call);
            ++rows;
        }
    }
    EXPECT_GT(rows, 100);
}

TEST_F(DirectLibraryTest, NullStatusPointerPricesNothingAndReturnsZero) {
    for (const TwinLine& t : twin_lines()) {
        const DirectCall call = parsed(t.direct);
        EXPECT_EQ(invoke_direct_call(library, call, false).value, 0.0) << t.direct;
    }
}

struct Expected {
    const char* call;
    double value;
    double status;
};

TEST_F(DirectLibraryTest, DocumentedEdgeCases) {
    const double kNoValue = 0.0;
    const Expected cases[] = {
        {"dEURO(100,100,0.05,0.02,0.2,365.25,1,0)", 9.22699398842935, 0.0},
        {"dEURO(100,100,0.05,0.02,0.2,365.25,1,9)", kNoValue, -1.0},
        // The ninth element of the American block is never written: 0.0, accepted.
        {"dAMER(100,105,182.625,0.08,0.04,0.3,0,8)", 0.0, 0.0},
        {"dBRRR(100,100,0.25,0.08,0.04,182.625,90,3,1,0,6)", -99.0, 0.0},
        // The compound model has no outputs 6..8.
        {"dCMPDV(100,5,100,91.3125,365.25,0.05,0.02,0.2,0.25,1,6)", kNoValue, -1.0},
        {"dCMPDV(100,5,100,91.3125,365.25,0.05,0.02,0.2,0.25,1,8)", kNoValue, -1.0},
        // A barrier OptType the model does not know prices as NaN: a failure, not a number.
        {"dBRRR(100,100,0.25,0.08,0.04,182.625,90,3,7,0,0)", kNoValue, -1.0},
        // A lattice without volatility or carry cannot be built: the model's exception is caught.
        {"dAMERB(100,100,0,0,0,365.25,1,100,0)", kNoValue, -1.0},
        // A zero strike leaves the American outputs unwritten: refused, not a made-up 0.0.
        {"dAMER(100,0,182.625,0.08,0.04,0.3,0,0)", kNoValue, -1.0},
        // Lattice steps as the worksheet functions bound them.
        {"dAMERB(100,100,0.05,0.02,0.25,365.25,0,20001,0)", kNoValue, -1.0},
        {"dIMPVOLAB(10,100,100,0.05,0.02,2,365.25,1,2001,0.0001)", kNoValue, -1.0},
        // Correlation just outside its range.
        {"dSPRDOPT(100,95,5,0.05,0.3,0.25,1.0001,1,1,0)", kNoValue, -1.0},
        // The crude option's theta without a rolled fixing: 0.0, accepted.
        {"dCRUDEAPO(100,104,0.3,0.25,0.36,0.3,0.1,0.3,20,21,0,100,0.05,0.7,0,0.35,1,6,1)", 0.0, 0.0},
        // A basket of one asset; a correlation of 1.0001 on the diagonal or off it.
        {"dBASVOL({100},{0.3},{0},{1},{1},1,1)", kNoValue, -1.0},
        {"dBASVOL({100,60,30},{0.3,0.2,0.4},{0.01,-0.02,0.03},{1,2,0.5},{1.0001,0.5,-0.2,0.5,1,0.3,-0.2,0.3,1},3,1.5)",
         kNoValue, -1.0},
        {"dBASVOL({100,60,30},{0.3,0.2,0.4},{0.01,-0.02,0.03},{1,2,0.5},{1,0.5,-0.2,1.0001,1,0.3,-0.2,0.3,1},3,1.5)",
         kNoValue, -1.0},
        // The cap option has no outputs 6..10.
        {"dXCAP({20,20.5},{0.05,0.051},{0.35,0.33},{120,150},{1,2},2,0.25,21,1.2,91.3125,0.045,1,7,100)",
         kNoValue, -1.0},
        // A month past the strip where no month is read is no refusal; the swaption always reads one.
        {"dSWAPTION1({50,52,51,53},{1000,1200,900,1100},{0.5,0.58,0.67,0.75},{0.05,0.052,0.054,0.056},{49,50,53,54},4,0.3,0.05,0.4,1,0,5)",
         kNoValue, -1.0},
        // Tree steps as the worksheet bounds them: 2000 priced, 2001 refused.
        {"dXCOL({20,20.5},{0.05,0.051},{0.35,0.33},{120,150},2,0.25,0.02,91.3125,21,20,0.045,2001,0)",
         kNoValue, -1.0},
        // 366 daily options fit the annual strip, 367 do not.
        {"dYSTRIP({100,104},{100,100},{0.05,0.05},{0.3,0.25},{5,5},{0,0},{200,167},{10,10},2,450,1,0)",
         kNoValue, -1.0},
        // Day counts of a daily strip beyond a hundred years.
        {"dOSTRIP(100,95,10,0,36600.5,0,0.05,0.3,0.25,1,0,1,0)", kNoValue, -1.0},
        {"dOSTRIP(100,95,-36601,0,30,0,0.05,0.3,0.25,1,0,1,0)", kNoValue, -1.0},
    };
    for (const Expected& c : cases) {
        const CallOutcome out = run(c.call);
        EXPECT_EQ(out.status, c.status) << c.call;
        EXPECT_NEAR(out.value, c.value, 1e-8) << c.call;
    }
}

TEST_F(DirectLibraryTest, BoundsOfTheArrayExportsAreAcceptedAtTheBound) {
    for (const char* call :
         {"dXCOL({20,20.5},{0.05,0.051},{0.35,0.33},{120,150},2,0.25,0.02,91.3125,21,20,0.045,2000,0)",
          "dYSTRIP({100,104},{100,100},{0.05,0.05},{0.3,0.25},{5,5},{0,0},{200,166},{10,10},2,450,1,0)",
          "dOSTRIP(100,95,10,0,36600,0,0.05,0.3,0.25,1,0,1,0)",
          // RetMonth is not read for the strip's price.
          "dASTRIP({100,104,98},{0.3,0.25,0.35},{0.1,0.19,0.27},{0.17,0.26,0.36},{20,21,22},3,0,100,0.05,0.6,0,0.4,1,0,99)"}) {
        const CallOutcome out = run(call);
        EXPECT_EQ(out.status, 0.0) << call;
        EXPECT_NE(out.value, 0.0) << call;
    }
}

// With one element the delta to element 0 and the delta to all forwards bump the same forward by
// the same step.
TEST_F(DirectLibraryTest, CapOptionPricesTheElementDeltaOfAOneElementStrip) {
    const CallOutcome element = run("dXCAP({20},{0.05},{0.35},{150},{1},1,0.25,21,1.2,91.3125,0.045,1,11,100)");
    const CallOutcome all = run("dXCAP({20},{0.05},{0.35},{150},{1},1,0.25,21,1.2,91.3125,0.045,1,1,100)");
    EXPECT_EQ(element.status, 0.0);
    EXPECT_EQ(all.status, 0.0);
    EXPECT_GT(all.value, 0.0);
    EXPECT_NEAR(element.value, all.value, 1e-6 * all.value);
    EXPECT_EQ(run("dXCAP({20},{0.05},{0.35},{150},{1},1,0.25,21,1.2,91.3125,0.045,1,12,100)").status,
              -1.0);
}

// Every output of the array exports, sensitivities that bump their inputs included, leaves the
// caller's arrays as they were.
TEST_F(DirectLibraryTest, ArrayExportsNeverWriteTheCallersArrays) {
    struct Outputs {
        const char* call;  // @: the RetType
        std::vector<int> ret_types;
    };
    const Outputs exports[] = {
        {"dASTRIP({100,104,98},{0.3,0.25,0.35},{0.1,0.19,0.27},{0.17,0.26,0.36},{20,21,22},3,0,100,0.05,0.6,0,0.4,1,@,2)",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"dASTRIP({100,104,98},{0.3,0.25,0.35},{-0.1,-0.02,0.05},{-0.02,0.06,0.14},{20,21,22},3,30,100,0.05,0.6,300,0.2,1,@,1)",
         {5, 6}},
        {"dXCAP({20,20.5,21,21.2},{0.05,0.051,0.052,0.053},{0.35,0.33,0.31,0.3},{120,150,180,211},{1,2,2,1},4,0.25,21,1.2,91.3125,0.045,1,@,100)",
         {0, 1, 2, 3, 4, 5, 11, 12, 13, 14}},
        {"dXCOL({20,20.5,21,21.2},{0.05,0.051,0.052,0.053},{0.35,0.33,0.31,0.3},{120,150,180,211},4,0.25,0.02,91.3125,21,20,0.045,100,@)",
         {0, 1, 2, 3, 4, 5}},
        {"dSWAPTION1({50,52,51,53},{1000,1200,900,1100},{0.5,0.58,0.67,0.75},{0.05,0.052,0.054,0.056},{49,50,53,54},4,0.3,0.05,0.4,0,@,2)",
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"dYSTRIP({100,104,97},{100,100,100},{0.05,0.05,0.04},{0.3,0.25,0.35},{5,5,5},{0,30,61},{30,61,90},{10,10,10},3,450,1,@)",
         {0, 10, 20}},
    };
    for (const Outputs& e : exports) {
        for (int ret : e.ret_types) {
            std::string text = e.call;
            text.replace(text.find('@'), 1, std::to_string(ret));
            const CallOutcome out = run(text);
            EXPECT_EQ(out.status, 0.0) << text;
            EXPECT_TRUE(out.arrays_kept) << text;
        }
    }
}

TEST_F(DirectLibraryTest, LookbackIsPricedAtAnOrdinaryVolatility) {
    for (const char* call : {"dLKBK(100,95,0.05,0.02,0.25,182.625,0,0)",
                             "dLKBK(100,95,0.05,0.02,0.25,182.625,1,5)"}) {
        const CallOutcome out = run(call);
        EXPECT_EQ(out.status, 0.0) << call;
        EXPECT_NE(out.value, 0.0) << call;
    }
}

// The spread option keeps its quadrature record per thread: calls from a thread the caller
// starts and stops give the same numbers as calls from the first thread, before and after.
TEST_F(DirectLibraryTest, CallsFromAStartedAndStoppedThreadAgree) {
    const std::vector<std::string> calls = {"dSPRDOPT(100,95,5,0.05,0.3,0.25,0.5,1,1,0)",
                                            "dSPRDOPT(100,95,5,0.05,0.3,0.25,0.5,1,1,3)",
                                            "dSPRDOPT(90,95,-5,0.05,0.2,0.35,-0.3,0.5,0,12)"};
    std::vector<double> first;
    for (const auto& c : calls) first.push_back(run(c).value);
    for (int round = 0; round < 3; ++round) {
        std::vector<double> threaded(calls.size());
        std::thread worker([&] {
            for (std::size_t i = 0; i < calls.size(); ++i) threaded[i] = run(calls[i]).value;
        });
        worker.join();
        EXPECT_EQ(threaded, first);
    }
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(run(calls[i]).value, first[i]);
}

}  // namespace
