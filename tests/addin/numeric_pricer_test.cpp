// The pricer from doubles agrees with the host path on the values it stands for: NaN an empty
// cell (a missing argument when given directly), an infinity a cell showing #NUM!, a block a
// range read row by row.
#include <cmath>
#include <limits>
#include <vector>

#include "addin/frame.h"
#include "addin_fixture.h"

extern const WorksheetFunction qx_ws_EURO;
extern const WorksheetFunction qx_ws_BASVOL;

namespace {

constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
constexpr double kNumError = std::numeric_limits<double>::infinity();

class NumericPricerTest : public AddinTest {
protected:
    // The host value a double stands for, given directly.
    XLOPER* direct(double x) {
        if (std::isnan(x)) return values.missing();
        if (std::isinf(x)) return values.error(xlerrNum);
        return values.number(x);
    }
    // An array constant of doubles; NaN an empty cell, an infinity #NUM!.
    XLOPER* block(int rows, int columns, const std::vector<double>& cells) {
        std::vector<XLOPER> elements;
        for (double x : cells) {
            XLOPER e{};
            if (std::isnan(x)) {
                e.xltype = xltypeNil;
            } else if (std::isinf(x)) {
                e.xltype = xltypeErr;
                e.val.err = xlerrNum;
            } else {
                e.xltype = xltypeNum;
                e.val.num = x;
            }
            elements.push_back(e);
        }
        return values.array(rows, columns, elements);
    }
    static void expect_same(const Shown& host, const CellResult& numeric, const char* what) {
        EXPECT_EQ(host.is_error, numeric.error != kNoError) << what;
        if (host.is_error) {
            EXPECT_EQ(host.error, numeric.error) << what;
        } else {
            EXPECT_EQ(host.number, numeric.value) << what;
        }
    }
};

TEST_F(NumericPricerTest, ScalarFunctionAsTheHostSeesIt) {
    const std::vector<std::vector<double>> rows = {
        {100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0},         // a number
        {100, 100, 0.05, 0.02, 0.2, 365.25, 0, 7.9},       // RetType truncated
        {100, 100, 0.05, 0.02, kEmpty, 365.25, 1, 0},      // an empty argument: #VALUE!
        {100, kNumError, 0.05, 0.02, kEmpty, 365.25, 1, 0},  // an error wins over an empty one
        {100, 100, 0.05, 0.02, 0.2, 365.25, 1, 9},         // RetType out of range: #NUM!
        {100, 100, 0.05, 0.02, 0.2, 0, 1, 3},
        {1e308, 1e-308, 0.05, 0.02, 0.2, 365.25, 1, 0},   // no finite result: #NUM!
    };
    NumericPricer pricer(qx_ws_EURO, nullptr);
    for (const auto& row : rows) {
        std::vector<XLOPER*> args;
        for (double x : row) args.push_back(direct(x));
        expect_same(shown(call("EURO", args)), pricer.price(row.data()), "EURO row");
    }
}

TEST_F(NumericPricerTest, RangeFunctionAsTheHostSeesIt) {
    // BASVOL: Forward_Price, Annual_Vol, Drift, Weight (ranges), Correl_Matrix (up to a large
    // block), ExpTime.
    struct Arg {
        int rows, columns;  // 0 x 0: a value given directly
        std::vector<double> cells;
    };
    const Arg prices{1, 2, {100, 50}}, vols{2, 1, {0.3, 0.2}}, drifts{1, 2, {0, 0}},
        weights{1, 2, {1, 2}}, correl{2, 2, {1, 0.5, 0.5, 1}};
    const std::vector<std::vector<Arg>> cases = {
        {prices, vols, drifts, weights, correl},
        {prices, vols, drifts, weights, {1, 4, {1, 0.5, 0.5, 1}}},        // the block as one row
        {prices, {1, 2, {0.3, kEmpty}}, drifts, weights, correl},         // an empty cell: #VALUE!
        {prices, vols, {2, 2, {0, 0, 0, 0}}, weights, correl},            // a block passed over
        {prices, vols, {0, 0, {kNumError}}, weights, correl},             // #NUM! given directly
        {prices, vols, {0, 0, {kEmpty}}, weights, correl},                // a missing range
        {{0, 0, {100}}, {0, 0, {0.3}}, {0, 0, {0}}, {0, 0, {2}}, {0, 0, {0.81}}},  // all numbers
    };
    for (double exp_time : {1.0, kEmpty, kNumError, 0.0}) {
        for (const auto& leading : cases) {
            std::vector<XLOPER*> args;
            std::vector<NumericArg> numeric;
            for (const Arg& a : leading) {
                const bool is_block = a.rows > 0;
                args.push_back(is_block ? block(a.rows, a.columns, a.cells) : direct(a.cells[0]));
                numeric.push_back({a.cells.data(), is_block ? a.rows : 1, is_block ? a.columns : 1, is_block});
            }
            args.push_back(direct(exp_time));
            const double row[6] = {0, 0, 0, 0, 0, exp_time};
            NumericPricer pricer(qx_ws_BASVOL, numeric.data());
            expect_same(shown(call("BASVOL", args)), pricer.price(row), "BASVOL case");
        }
    }
}

}  // namespace
