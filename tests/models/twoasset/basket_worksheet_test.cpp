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
        // Index i goes to row i / columns and column i % columns, so xs fills the block row by
        // row. xs must hold at least rows x columns numbers.
        for (int i = 0; i < rows * columns; ++i) {
            host.set_cell(row + i / columns, column + i % columns, Cell::of(xs[i]));
        }
        // The reference covers the whole block, so the add-in reads back exactly the cells just
        // set.
        return values.sref(row, column, rows, columns);
    }
    XLOPER* column(int column, const std::vector<double>& xs, int row = 0) {
        // A vertical run of cells, one per number, starting at the given row.
        return block(row, column, static_cast<int>(xs.size()), 1, xs);
    }
    XLOPER* row_of(int row, const std::vector<double>& xs) {
        // A horizontal run that always starts at column 0 of the given row.
        return block(row, 0, 1, static_cast<int>(xs.size()), xs);
    }
    Shown shown_call(const std::string& name, const std::vector<XLOPER*>& args) {
        return shown(call(name, args));
    }
};

// Three assets; the correlation matrix row by row.
const std::vector<double> kF = {100, 60, 30, 999};
// Each vector carries a fourth value, so a test can pair three forwards with four-cell ranges and
// check which length sets n.
const std::vector<double> kVol = {0.3, 0.2, 0.4, 0.9};
const std::vector<double> kDrift = {0.01, -0.02, 0.03, 0.5};
const std::vector<double> kWeight = {1, 2, 0.5, 7};
const std::vector<double> kCorr3 = {1, 0.5, -0.2, 0.5, 1, 0.3, -0.2, 0.3, 1};

TEST_F(BasketWorksheet, BasvolFromRangesOnTheSheet) {
    const double want = basvol(kF.data(), kVol.data(), kDrift.data(), kWeight.data(), kCorr3.data(), 3, 1.5);
    // Forward_Price three cells, the others four: n = 3 and a 3 x 3 block.
    for (const char* name : {"BASVOL", "xBASVOL"}) {
        // The weights are passed as a row while the other vectors are columns, so orientation is
        // expected not to matter.
        const Shown s = shown_call(name, {column(0, {kF.begin(), kF.begin() + 3}), column(1, kVol), column(2, kDrift),
                                          row_of(10, kWeight), block(20, 0, 3, 3, kCorr3), values.number(1.5)});
        ASSERT_FALSE(s.is_error) << name << " " << s.error;
        EXPECT_EQ(s.number, want) << name;
    }
    // Six numbers: one asset, sigma sqrt(C) whatever the drift.
    EXPECT_NEAR(shown_call("BASVOL", numbers({100, 0.3, 0.2, 2, 0.81, 1})).number, 0.27, 1e-14);
}

TEST_F(BasketWorksheet, Basvol2dIsBasvolOnTwoAssets) {
    // The order is F1, F2, vol1, vol2, drift1, drift2, W1, W2, correlation, ExpTime.
    const std::vector<double> args = {100, 50, 0.3, 0.2, 0.01, 0.04, 1, 2, -0.4, 2};
    const double F[] = {100, 50}, s[] = {0.3, 0.2}, mu[] = {0.01, 0.04}, W[] = {1, 2};
    const double C[] = {1, -0.4, -0.4, 1};
    const double want = basvol(F, s, mu, W, C, 2, 2);
    // Exact equality: both entry points are expected to reach basvol with the same 2 x 2 matrix.
    EXPECT_EQ(shown_call("BASVOL2d", numbers(args)).number, want);
    EXPECT_EQ(shown_call("xBASVOL2d", numbers(args)).number, want);
    const Shown via_ranges = shown_call("BASVOL", {column(0, {100, 50}), column(1, {0.3, 0.2}), column(2, {0.01, 0.04}),
                                                   column(3, {1, 2}), block(10, 0, 2, 2, {1, -0.4, -0.4, 1}), values.number(2)});
    EXPECT_EQ(via_ranges.number, want);
}

TEST_F(BasketWorksheet, BasvolRefusals) {
    struct Case {
        const char* note;
        // A std::function builds a case's arguments only when that case runs. This places its
        // cells after the previous case has cleared the sheet.
        std::function<std::vector<XLOPER*>()> args;
        int error;
    };
    // Only the forwards vary between cases. The volatilities, drifts and weights are always the
    // four-cell columns, which the first test shows are accepted beside three forwards.
    auto vectors = [&](XLOPER* first) {
        return std::vector<XLOPER*>{first, column(1, kVol), column(2, kDrift), column(3, kWeight)};
    };
    auto with = [](std::vector<XLOPER*> v, XLOPER* correl, XLOPER* time) {
        v.push_back(correl);
        v.push_back(time);
        return v;
    };
    // Shape mismatches and missing or string arguments give #VALUE!. A correlation outside [-1, 1]
    // or zero time gives #NUM!. An error argument comes back unchanged as the result.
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
        // Clearing the sheet keeps one case's cells from being read by the next.
        host.clear_cells();
    }
    // BASVOL2d refuses a correlation of 1.01 with #NUM!, like BASVOL's 1.5.
    EXPECT_EQ(shown_call("BASVOL2d", numbers({100, 50, 0.3, 0.2, 0, 0, 1, 2, 1.01, 2})).error, xlerrNum);
    // A string where a number is needed gives #VALUE!.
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
        // Off the diagonal the correlation is 0.3 or 0.5, chosen by the parity of i + j, so C
        // stays symmetric.
        for (int j = 0; j < n; ++j) C[static_cast<size_t>(n) * i + j] = i == j ? 1.0 : 0.3 + 0.2 * ((i + j) % 2);
    }
    const double want = basvol(F.data(), s.data(), mu.data(), W.data(), C.data(), n, 1.0);
    // A sheet has 256 columns: the block fills rows 0..255, the vectors sit below it.
    auto vectors_below = [&] {
        // The vectors start at row 300, below the correlation block in rows 0..255, so the two
        // regions do not overlap.
        return std::vector<XLOPER*>{column(0, F, 300), column(1, s, 300), column(2, mu, 300), column(3, W, 300)};
    };
    std::vector<XLOPER*> args = vectors_below();
    // The 256 x 256 block occupies every column the sheet has.
    args.push_back(block(0, 0, n, n, C));
    args.push_back(values.number(1.0));
    const Shown s256 = shown_call("BASVOL", args);
    ASSERT_FALSE(s256.is_error) << s256.error;
    EXPECT_EQ(s256.number, want);

    // One asset more: 257-cell vectors, or a 257 x 257 array.
    F.push_back(1);
    // All four vectors grow to 257 cells while the block stays 256 x 256, so the vector length is
    // what gets refused.
    s.push_back(0.1);
    mu.push_back(0);
    W.push_back(1);
    args = vectors_below();
    args.push_back(block(0, 0, n, n, C));
    args.push_back(values.number(1.0));
    EXPECT_EQ(shown_call("BASVOL", args).error, xlerrValue) << "257-cell vectors";
    // Two-asset vectors with a 257 x 257 array constant of 0.5 test the matrix limit on its own.
    args = {column(0, {1, 2}, 300), column(1, {1, 2}, 300), column(2, {1, 2}, 300), column(3, {1, 2}, 300),
            values.array(n + 1, n + 1, std::vector<XLOPER>((n + 1) * (n + 1), *values.number(0.5))), values.number(1.0)};
    EXPECT_EQ(shown_call("BASVOL", args).error, xlerrValue) << "a 257 x 257 block";
}

// Three assets settling at 2, 3 and 4 years; the correlations of kCorr3 packed.
const std::vector<double> kTset = {2, 3, 4};
// The lower triangle of kCorr3, row by row: (1,0) 0.5, (2,0) -0.2, (2,1) 0.3.
const std::vector<double> kPacked3 = {0.5, -0.2, 0.3};

TEST_F(BasketWorksheet, BasvoltVolatilityAndForward) {
    const std::vector<double> F = {100, 60, 30}, vol = {0.3, 0.2, 0.4}, W = {1, 2, 0.5};
    // The order is forwards, volatilities, weights (given as a row), settlement times, packed
    // correlations, ExpTime, RetType.
    auto basvolt_call = [&](XLOPER* correl, double T, XLOPER* ret) {
        return shown_call("BASVOLT", {column(0, F), column(1, vol), row_of(10, W), column(2, kTset), correl,
                                      values.number(T), ret});
    };
    // Settling before expiry, RetType -0.5 truncated to 0.
    EXPECT_EQ(basvolt_call(column(3, kPacked3), 2.5, values.number(-0.5)).number,
              basvolt(F.data(), vol.data(), W.data(), kTset.data(), kPacked3.data(), 2.5, 0, 3));
    // Settling after expiry: BASVOL with zero drifts.
    const Shown basvol_no_drift = shown_call("BASVOL", {column(0, F), column(1, vol), column(2, {0, 0, 0}), column(3, W),
                                                         block(20, 0, 3, 3, kCorr3), values.number(1)});
    // T = 1 falls before every settlement time (2, 3, 4), so the zero-drift BASVOL on the full
    // matrix applies.
    EXPECT_NEAR(basvolt_call(column(3, kPacked3), 1, values.number(0)).number, basvol_no_drift.number, 1e-15);
    // Any other RetType, truncated, is the basket forward, expired or not.
    EXPECT_EQ(basvolt_call(column(3, kPacked3), 1, values.number(1.9)).number, 235.0);
    EXPECT_EQ(basvolt_call(column(3, kPacked3), -1, values.number(-3)).number, 235.0);
    EXPECT_EQ(basvolt_call(column(3, kPacked3), 0, values.number(0)).number, 0.0);
    // A packed range given as a block of the right count is read row by row.
    const std::vector<double> packed4 = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const std::vector<double> F4 = {1, 2, 3, 4};
    // F4 supplies the forwards, volatilities, weights and settlement times at once. Only the
    // packed range's shape changes between the calls.
    const double want4 = basvolt(F4.data(), F4.data(), F4.data(), F4.data(), packed4.data(), 0.5, 0, 4);
    // 2 x 3, 3 x 2 and 6 x 1 all hold the six values that four assets need, 4 x 3 / 2. Each shape
    // is read row by row into the same order.
    for (XLOPER* packed : {block(30, 0, 2, 3, packed4), block(30, 5, 3, 2, packed4), column(6, packed4)}) {
        EXPECT_EQ(shown_call("BASVOLT", {column(0, F4), column(1, F4), column(2, F4), row_of(10, F4), packed,
                                         values.number(0.5), values.number(0)}).number,
                  want4);
    }
    // One asset needs no correlation: a one-cell argument is accepted and ignored.
    EXPECT_NEAR(shown_call("BASVOLT", numbers({50, 0.4, 1, 0.5, 7, 2, 0})).number, 0.4 * std::sqrt(0.25), 1e-15);
}

TEST_F(BasketWorksheet, BasvoltRefusals) {
    struct Case {
        const char* note;
        std::vector<double> F, packed;
        XLOPER* ret;
        int error;
    };
    const std::vector<double> F = {100, 60, 30};
    // Three assets need 3 x 2 / 2 = 3 correlations, so two or four give #VALUE!. Forwards of two
    // against three-cell vectors also give #VALUE!, even with the one correlation two assets would
    // need.
    const Case cases[] = {
        {"two correlations for three assets", F, {0.5, -0.2}, values.number(0), xlerrValue},
        {"four correlations for three assets", F, {0.5, -0.2, 0.3, 0.1}, values.number(0), xlerrValue},
        {"forwards shorter than the rest", {100, 60}, {0.5}, values.number(0), xlerrValue},
        {"RetType missing", F, kPacked3, values.missing(), xlerrValue},
        {"a correlation of 1.2", F, {0.5, 1.2, 0.3}, values.number(0), xlerrNum},
        {"an error in RetType", F, kPacked3, values.error(xlerrDiv0), xlerrDiv0},
    };
    for (const Case& c : cases) {
        const Shown s = shown_call("BASVOLT", {column(0, c.F), column(1, {0.3, 0.2, 0.4}), column(2, {1, 2, 0.5}),
                                               column(3, kTset), column(4, c.packed), values.number(1), c.ret});
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
        // Clearing the sheet keeps column 4 from carrying a longer packed range into the next
        // case.
        host.clear_cells();
    }
    // Although a one-cell correlation is ignored for one asset, a missing one is still refused.
    EXPECT_EQ(shown_call("BASVOLT", {values.number(50), values.number(0.4), values.number(1), values.number(1),
                                     values.missing(), values.number(1), values.number(0)}).error,
              xlerrValue)
        << "one asset, correlation missing";
}

// Two-asset basket 1 (0.3, 0.2) and one-asset basket 2, or the other way round; the packed
// range holds basket 1's triangle, basket 2's, then basket 2's rows of basket 1's assets.
TEST_F(BasketWorksheet, BascorrLayout) {
    const std::vector<double> packed = {0.9, 0.4, -0.7};
    auto bascorr_call = [&](XLOPER* F1, XLOPER* F2, XLOPER* V1, XLOPER* V2, XLOPER* W1, XLOPER* W2, XLOPER* T1,
                            XLOPER* T2) {
        // The packed correlations sit in column 9 and ExpTime is 1.
        return shown_call("BASCORR", {F1, F2, V1, V2, W1, W2, T1, T2, column(9, packed), values.number(1)});
    };
    // n1 = 2, n2 = 1: triangle 1 is 0.9, the cross row is (0.4, -0.7); asset 1 of basket 1 weighs 0.
    EXPECT_NEAR(bascorr_call(column(0, {100, 50}), values.number(80), column(1, {0.3, 0.2}), values.number(0.25),
                             column(2, {1, 0}), values.number(1), column(3, {1, 1}), values.number(1)).number,
                0.4, 1e-14);
    // n1 = 1, n2 = 2: triangle 2 is 0.9, the cross block two rows of one, (0.4) and (-0.7).
    EXPECT_NEAR(bascorr_call(values.number(80), column(0, {100, 50}), values.number(0.25), column(1, {0.3, 0.2}),
                             values.number(1), column(2, {1, 0}), values.number(1), column(3, {1, 1})).number,
                0.4, 1e-14);
    // Weights {0, 1} select basket 2's second asset, whose cross row is (-0.7).
    EXPECT_NEAR(bascorr_call(values.number(80), column(0, {100, 50}), values.number(0.25), column(1, {0.3, 0.2}),
                             values.number(1), column(2, {0, 1}), values.number(1), column(3, {1, 1})).number,
                -0.7, 1e-14);
    // Settlement times 2 and 3 with ExpTime 1 scale the one-asset correlation by 2/3.
    EXPECT_NEAR(shown_call("BASCORR", numbers({100, 80, 0.3, 0.2, 1, 1, 2, 3, 0.6, 1})).number, 0.4, 1e-14);
}

TEST_F(BasketWorksheet, BascorrOfABasketWithItselfAndRefusals) {
    const std::vector<double> F = {100, 60, 30}, vol = {0.3, 0.2, 0.4}, W = {1, 2, 0.5}, Ts = {1, 1, 1};
    std::vector<double> packed = kPacked3;
    packed.insert(packed.end(), kPacked3.begin(), kPacked3.end());
    // Two copies of the three-value triangle and then the 3 x 3 cross block: 15 cells.
    packed.insert(packed.end(), kCorr3.begin(), kCorr3.end());
    auto self_call = [&](const std::vector<double>& correl, const std::vector<double>& F2) {
        return shown_call("BASCORR", {column(0, F), column(1, F2), column(2, vol), column(3, vol), column(4, W),
                                      column(5, W), column(6, Ts), column(7, Ts), column(8, correl), values.number(1)});
    };
    EXPECT_NEAR(self_call(packed, F).number, 1.0, 1e-13);
    // 14 cells fall one short of the 15 that two three-asset baskets need.
    EXPECT_EQ(self_call({packed.begin(), packed.end() - 1}, F).error, xlerrValue) << "one correlation short";
    EXPECT_EQ(self_call(packed, {100, 60}).error, xlerrValue) << "basket 2's ranges of unequal lengths";
    // Index 7 lies in the cross block (indices 6..14): row 0, column 1.
    packed[7] = -1.5;
    EXPECT_EQ(self_call(packed, F).error, xlerrNum) << "a correlation of -1.5";
}

// 256 assets in all: a packed triangle of 32,640 cells through the host, one more refused.
TEST_F(BasketWorksheet, PackedTrianglesOf256Assets) {
    const int n = 256;
    // 256 x 255 / 2 = 32640.
    const int packed_count = n * (n - 1) / 2;
    std::vector<double> F(n), vol(n), W(n, 1.0), Ts(n), packed(packed_count);
    for (int i = 0; i < n; ++i) {
        F[i] = 50 + i;
        vol[i] = 0.1 + 0.001 * i;
        Ts[i] = 0.5 + 0.01 * i;
    }
    // The values cycle through sevenths of the range from 0.2 to 0.5.
    for (int k = 0; k < packed_count; ++k) packed[k] = 0.2 + 0.3 * ((k % 7) / 6.0);
    std::vector<XLOPER*> args = {column(0, F), column(1, vol), column(2, W), column(3, Ts), column(4, packed),
                                 values.number(2), values.number(0)};
    const Shown basvolt256 = shown_call("BASVOLT", args);
    ASSERT_FALSE(basvolt256.is_error) << basvolt256.error;
    EXPECT_EQ(basvolt256.number, basvolt(F.data(), vol.data(), W.data(), Ts.data(), packed.data(), 2, 0, n));

    // Two baskets of 128: the same 32,640 numbers read as both triangles and the cross block.
    const int h = n / 2;
    // Two baskets of 128 need 128 x 127 / 2 = 8128 per triangle, twice, plus a 128 x 128 = 16384
    // cross block: 32640, the same count as one triangle of 256. Column 4 still holds the packed
    // cells.
    args = {column(0, {F.begin(), F.begin() + h}),     column(1, {F.begin() + h, F.end()}),
            column(2, {vol.begin(), vol.begin() + h}), column(3, {vol.begin() + h, vol.end()}),
            column(5, {W.begin(), W.begin() + h}),     column(6, {W.begin() + h, W.end()}),
            column(7, {Ts.begin(), Ts.begin() + h}),   column(8, {Ts.begin() + h, Ts.end()}),
            column(4, packed),                         values.number(2)};
    const Shown bascorr256 = shown_call("BASCORR", args);
    ASSERT_FALSE(bascorr256.is_error) << bascorr256.error;
    EXPECT_EQ(bascorr256.number, bascorr(F.data(), F.data() + h, vol.data(), vol.data() + h, W.data(), W.data() + h,
                                         Ts.data(), Ts.data() + h, packed.data(), 2, h, h));

    packed.push_back(0.1);
    // args[8] is the correlation argument. Rebuilding it from the 32641-value vector puts one cell
    // too many on the sheet.
    args[8] = column(4, packed);
    EXPECT_EQ(shown_call("BASCORR", args).error, xlerrValue) << "32,641 cells";
}

}  // namespace
