// The declaration machinery on exports of its own, with the array, matrix, conditional and
// relative rules the strip and basket exports use: what each rule refuses, that the generated
// refusal rows each break a rule, and that the frame turns model failures into status -1.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "directlib/export_table.h"
#include "tests/directlib/direct_call.h"

namespace {

// Counts the runs of the dSAMPLE model body, so a test can show that refused calls never reach it.
int priced = 0;

// The (type, name) pairs both define the export and instantiate invoke_typed in the table, so the
// two stay in step.
#define SAMPLE_PARAMS                                                                            \
    ((const double*, Price), (const int*, Settles), (const double*, Correl), (int, count),       \
     (double, Strike), (double, BegDays), (double, EndDays), (int, RetType), (int, RetMonth))
// With kBase (Price {1,2,3}, count 3, Strike 5, RetType 0) the model returns 3 + 5 + 0 = 8. The
// cases below probe the rules: BegDays 2 against EndDays 2 is refused, RetType 6 is refused while
// 5 passes, and a RetType above count + 10 = 13 is refused while 13 passes.
QX_DIRECT_DEFINE(static, dSAMPLE, SAMPLE_PARAMS,
                 (below(0, "count"), above(4, "count"), each_below(elements("count"), 0, "Price"),
                  each_below(elements("count"), 1, "Settles"),
                  each_outside(matrix_elements("count"), -1, 1, "Correl"), below(0, "Strike"),
                  at_least(arg("EndDays"), "BegDays"), inside(6, 9, "RetType"),
                  above(arg("count", 10), "RetType"),
                  outside(1, arg("count"), "RetMonth").only_when("RetType", 1, 10)),
                 ++priced;
                 // The model's own copy: writing it leaves the caller's array as it was.
                 WorkVector prices(Price, count);
                 prices[count - 1] += Strike + RetType;
                 return prices[count - 1];)

#define FAILING_PARAMS ((double, x), (int, how))
QX_DIRECT_DEFINE(static, dFAILING, FAILING_PARAMS, (below(0, "x")),
                 if (how == 1) throw std::runtime_error("model failure");
                 if (how == 2) return std::numeric_limits<double>::infinity();
                 if (how == 3) return std::numeric_limits<double>::quiet_NaN();
                 return x;)

const ExportInfo kTestExports[] = {
    {"dSAMPLE", "a strip-like export", qx_direct_dSAMPLE::params, qx_direct_dSAMPLE::rules,
     &invoke_typed<QX_MAP(QX_PARAM_TYPE, QX_UNPAREN SAMPLE_PARAMS)>},
    {"dFAILING", "a failing model", qx_direct_dFAILING::params, qx_direct_dFAILING::rules,
     &invoke_typed<QX_MAP(QX_PARAM_TYPE, QX_UNPAREN FAILING_PARAMS)>},
};

// Correl is the 3 x 3 matrix for count 3, written as nine elements.
constexpr const char* kBase = "dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,0,0)";

// Parses against the test table and passes the export whose entry matched. Every call must also
// leave its array arguments exactly as they were passed.
CallOutcome call(const std::string& text) {
    DirectCall c;
    std::string error;
    EXPECT_TRUE(parse_direct_call(text, c, error, kTestExports)) << error;
    void* fn = c.info == &kTestExports[0] ? reinterpret_cast<void*>(&dSAMPLE)
                                          : reinterpret_cast<void*>(&dFAILING);
    const CallOutcome out = invoke_export(fn, c);
    EXPECT_TRUE(out.arrays_kept) << text;
    return out;
}

// Besides a status of -1, a refused call must return a value of 0.
TEST(DirectDeclaration, RulesRefuseExactlyWhatTheyName) {
    struct Case {
        const char* call;
        double status;
    };
    const Case cases[] = {
        {kBase, 0.0},
        // An element past the count is not read.
        {"dSAMPLE({1,2,3,-1},{1,1,2,0},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,0,0)", 0.0},
        {"dSAMPLE({1,NaN,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,0,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,0,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,0,0)", -1.0},
        // Every entry of the count-by-count matrix, the last one included.
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1.0001},3,5,1,2,0,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,2,2,0,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,6,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,14,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,13,0)", 0.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,5,0)", 0.0},
        // RetMonth is checked only under the RetTypes that read a month.
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,10,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,10,3)", 0.0},
        {"dSAMPLE({1,2,3},{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,1,4)", -1.0},
        {"dSAMPLE(null,{1,1,2},{1,0.5,0,0.5,1,-1,0,-1,1},3,5,1,2,0,0)", -1.0},
        {"dSAMPLE({1,2,3},{1,1,2},null,3,5,1,2,0,0)", -1.0},
    };
    for (const Case& c : cases) {
        const CallOutcome out = call(c.call);
        EXPECT_EQ(out.status, c.status) << c.call;
        if (c.status != 0.0) {
            EXPECT_EQ(out.value, 0.0) << c.call;
        }
    }
}

// Each row generated from kBase must be refused. The unchanged counter shows the model ran for
// none of them, and the last check shows it still runs for the base call.
TEST(DirectDeclaration, EveryGeneratedRefusalRowIsRefusedBeforeTheModelRuns) {
    DirectCall base;
    std::string error;
    ASSERT_TRUE(parse_direct_call(kBase, base, error, kTestExports)) << error;
    const auto rows = refusal_rows(base);
    EXPECT_GE(rows.size(), 20u);
    const int before = priced;
    for (const RefusalRow& row : rows) {
        const CallOutcome out = invoke_export(reinterpret_cast<void*>(&dSAMPLE), row.call);
        EXPECT_EQ(out.status, -1.0) << format_direct_call(row.call) << ": " << row.condition;
        EXPECT_EQ(out.value, 0.0);
    }
    EXPECT_EQ(priced, before);
    EXPECT_EQ(call(kBase).value, 3 + 5 + 0);
}

// A thrown exception, an infinite result and a NaN result each become status -1 with value 0,
// while how = 0 returns x with status 0.
TEST(DirectDeclaration, ModelFailuresBecomeStatusMinusOne) {
    EXPECT_EQ(call("dFAILING(2,0)").status, 0.0);
    for (const char* failing : {"dFAILING(2,1)", "dFAILING(2,2)", "dFAILING(2,3)"}) {
        const CallOutcome out = call(failing);
        EXPECT_EQ(out.status, -1.0) << failing;
        EXPECT_EQ(out.value, 0.0) << failing;
    }
}

}  // namespace
