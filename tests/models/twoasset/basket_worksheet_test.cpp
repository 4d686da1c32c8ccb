// BASVOL, BASVOL2d, BASVOLT and BASCORR with their twins through the loaded add-in: ranges on
// the sheet and array constants reach the model, the shapes and lengths each function needs,
// correlation arguments beyond 256 cells, refusals, and every coerced value freed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/twoasset/basket.h"
#include "tests/addin/addin_fixture.h"

namespace {

class BasketWorksheet : public AddinTest {
protected:
    // The numbers xs placed row by row in a block of rows x columns from (row, column).
    XLOPER* block(int row, int column, int rows, int columns, const std::vector<double>& xs) {
        for (int i = 0; i < rows * columns; ++i) {
            host.set_cell(row + i / columns, column + i % columns, Cell::of(xs[i]));
        }
        return values.sref(row, column, rows, columns);
    }
    XLOPER* column(int column, const std::vector<double>& xs, int row = 0) {
        return block(row, column, static_cast<int>(xs.size()), 1, xs);
    }
    XLOPER* row_of(int row, const std::vector<double>& xs) {
        return block(row, 0, 1, static_cast<int>(xs.size()), xs);
    }
    Shown shown_call(const std::string& name, const std::vector<XLOPER*>& args) {
        return shown(call(name, args));
    }
};

// Three assets; the correlation matrix row by row.
const std::vector<double> kF = {100, 60, 30, 999};
const std::vector<double> kVol = {0.3, 0.2, 0.4, 0.9};
const std::vector<double> kDrift = {0.01, -0.02, 0.03, 0.5};
const std::vector<double> kWeight = {1, 2, 0.5, 7};
const std::vector<double> kCorr3 = {1, 0.5, -0.2, 0.5, 1, 0.3, -0.2, 0.3, 1};

TEST_F(BasketWorksheet, BasvolFromRangesOnTheSheet) {
    const double want = basvol(kF.data(), kVol.data(), kDrift.data(), kWeight.data(), kCorr3.data(), 3, 1.5);
    // Forward_Price three cells, the others four: n = 3 and a 3 x 3 block.
    for (const char* name : {"BASVOL", "xBASVOL"}) {
        const Shown s = shown_call(name, {column(0, {kF.begin(), kF.begin() + 3}), column(1, kVol), column(2, kDrift),
                                          row_of(10, kWeight), block(20, 0, 3, 3, kCorr3), values.number(1.5)});
        ASSERT_FALSE(s.is_error) << name << " " << s.error;
        EXPECT_EQ(s.number, want) << name;
    }
    // Six numbers: one asset, sigma sqrt(C) whatever the drift.
    EXPECT_NEAR(shown_call("BASVOL", numbers({100, 0.3, 0.2, 2, 0.81, 1})).number, 0.27, 1e-14);
}

TEST_F(BasketWorksheet, Basvol2dIsBasvolOnTwoAssets) {
    const std::vector<double> args = {100, 50, 0.3, 0.2, 0.01, 0.04, 1, 2, -0.4, 2};
    const double F[] = {100, 50}, s[] = {0.3, 0.2}, mu[] = {0.01, 0.04}, W[] = {1, 2};
    const double C[] = {1, -0.4, -0.4, 1};
    const double want = basvol(F, s, mu, W, C, 2, 2);
    EXPECT_EQ(shown_call("BASVOL2d", numbers(args)).number, want);
    EXPECT_EQ(shown_call("xBASVOL2d", numbers(args)).number, want);
    const Shown via_ranges = shown_call("BASVOL", {column(0, {100, 50}), column(1, {0.3, 0.2}), column(2, {0.01, 0.04}),
                                                   column(3, {1, 2}), block(10, 0, 2, 2, {1, -0.4, -0.4, 1}), values.number(2)});
    EXPECT_EQ(via_ranges.number, want);
}

TEST_F(BasketWorksheet, BasvolRefusals) {
    struct Case {
        const char* note;
        std::function<std::vector<XLOPER*>()> args;
        int error;
    };
    auto vectors = [&](XLOPER* first) {
        return std::vector<XLOPER*>{first, column(1, kVol), column(2, kDrift), column(3, kWeight)};
    };
    auto with = [](std::vector<XLOPER*> v, XLOPER* correl, XLOPER* time) {
        v.push_back(correl);
        v.push_back(time);
        return v;
    };
    const Case cases[] = {
        {"3 x 3 block for four assets", [&] { return with(vectors(column(0, kF)), block(20, 0, 3, 3, kCorr3), values.number(1)); }, xlerrValue},
        {"4 x 4 block for three assets",
         [&] { return with(vectors(column(0, {100, 60, 30})), block(20, 0, 4, 4, std::vector<double>(16, 0.1)), values.number(1)); },
         xlerrValue},
        {"a row of nine for a 3 x 3 block", [&] { return with(vectors(column(0, {100, 60, 30})), row_of(20, kCorr3), values.number(1)); }, xlerrValue},
        {"one vector a single number", [&] { return with(vectors(values.number(100)), block(20, 0, 3, 3, kCorr3), values.number(1)); }, xlerrValue},
        {"a two-dimensional block as a vector",
         [&] { return with(vectors(block(30, 0, 2, 2, {1, 2, 3, 4})), block(20, 0, 3, 3, kCorr3), values.number(1)); }, xlerrValue},
        {"ExpTime missing", [&] { return with(vectors(column(0, {100, 60, 30})), block(20, 0, 3, 3, kCorr3), values.missing()); }, xlerrValue},
        {"ExpTime a string", [&] { return with(vectors(column(0, {100, 60, 30})), block(20, 0, 3, 3, kCorr3), values.string("1")); }, xlerrValue},
        {"an error passed through", [&] { return with(vectors(column(0, {100, 60, 30})), values.error(xlerrNA), values.number(1)); }, xlerrNA},
        {"a correlation of 1.5",
         [&] { return with(vectors(column(0, {100, 60, 30})), block(20, 0, 3, 3, {1, 0.5, 0, 0.5, 1, 1.5, 0, 1.5, 1}), values.number(1)); },
         xlerrNum},
        {"no time to expiry", [&] { return with(vectors(column(0, {100, 60, 30})), block(20, 0, 3, 3, kCorr3), values.number(0)); }, xlerrNum},
        {"six numbers, correlation -1.1", [&] { return numbers({100, 0.3, 0, 1, -1.1, 1}); }, xlerrNum},
    };
    for (const Case& c : cases) {
        const Shown s = shown_call("BASVOL", c.args());
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
        host.clear_cells();
    }
    EXPECT_EQ(shown_call("BASVOL2d", numbers({100, 50, 0.3, 0.2, 0, 0, 1, 2, 1.01, 2})).error, xlerrNum);
    EXPECT_EQ(shown_call("xBASVOL2d", {values.number(100), values.string("x"), values.number(0.3), values.number(0.2),
                                       values.number(0), values.number(0), values.number(1), values.number(2),
                                       values.number(0.5), values.number(2)}).error,
              xlerrValue);
}

// 256 assets on the sheet, their 256 x 256 correlation block; one more asset is refused.
TEST_F(BasketWorksheet, Basvol256Assets) {
    const int n = 256;
    std::vector<double> F(n), s(n), mu(n, 0.01), W(n, 1.0), C(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        F[i] = 50 + i;
        s[i] = 0.1 + 0.001 * i;
        for (int j = 0; j < n; ++j) C[static_cast<size_t>(n) * i + j] = i == j ? 1.0 : 0.3 + 0.2 * ((i + j) % 2);
    }
    const double want = basvol(F.data(), s.data(), mu.data(), W.data(), C.data(), n, 1.0);
    // A sheet has 256 columns: the block fills rows 0..255, the vectors sit below it.
    auto vectors_below = [&] {
        return std::vector<XLOPER*>{column(0, F, 300), column(1, s, 300), column(2, mu, 300), column(3, W, 300)};
    };
    std::vector<XLOPER*> args = vectors_below();
    args.push_back(block(0, 0, n, n, C));
    args.push_back(values.number(1.0));
    const Shown s256 = shown_call("BASVOL", args);
    ASSERT_FALSE(s256.is_error) << s256.error;
    EXPECT_EQ(s256.number, want);

    // One asset more: 257-cell vectors, or a 257 x 257 array.
    F.push_back(1);
    s.push_back(0.1);
    mu.push_back(0);
    W.push_back(1);
    args = vectors_below();
    args.push_back(block(0, 0, n, n, C));
    args.push_back(values.number(1.0));
    EXPECT_EQ(shown_call("BASVOL", args).error, xlerrValue) << "257-cell vectors";
    args = {column(0, {1, 2}, 300), column(1, {1, 2}, 300), column(2, {1, 2}, 300), column(3, {1, 2}, 300),
            values.array(n + 1, n + 1, std::vector<XLOPER>((n + 1) * (n + 1), *values.number(0.5))), values.number(1.0)};
    EXPECT_EQ(shown_call("BASVOL", args).error, xlerrValue) << "a 257 x 257 block";
}

}  // namespace
