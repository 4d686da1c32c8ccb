// Worksheet functions over the basket volatility and correlation: BASVOL and its twin xBASVOL
// (vectors and a square correlation block), BASVOL2d and xBASVOL2d (two assets as numbers),
// BASVOLT (settlement times, packed correlations) and BASCORR (two baskets).
#include <algorithm>

#include "addin/frame.h"
#include "models/twoasset/basket.h"
#include "models/twoasset/correlation.h"

namespace {

// Most assets in a basket, or in two baskets together: one per cell of a range.
constexpr int kMaxAssets = kMaxRangeCells;
// A full correlation block of kMaxAssets a side, and a packed triangle of kMaxAssets assets.
constexpr int kMaxCorrelationBlock = kMaxAssets * kMaxAssets;
constexpr int kMaxPackedCorrelations = kMaxAssets * (kMaxAssets - 1) / 2;

bool all_correlations(const double* c, int count) {
    return std::all_of(c, c + count, is_correlation);
}

// Forward_Price, Annual_Vol, Drift, Weight, Correl_Matrix, ExpTime.
constexpr int kBasvolCorrel = 4;
constexpr int kBasvolTime = 5;

int basvol_assets(const RangeArgs& a) {
    int n = a.range[0].length;
    for (int i = 1; i < kBasvolCorrel; ++i) n = std::min(n, a.range[i].length);
    return n;
}

// Four vectors, a correlation block and ExpTime, or six numbers (one asset); the block is square
// with the side of the shortest vector.
bool basvol_pattern(const RangeArgs& a) {
    if (!ranges_or_all_numbers(a)) return false;
    const int n = basvol_assets(a);
    return a.large_rows == n && a.large_columns == n;
}

CellResult basvol_body(const RangeArgs& a, int) {
    const int n = basvol_assets(a);
    const double* C = a.cells(kBasvolCorrel);
    if (!all_correlations(C, n * n)) return CellResult::refuse(xlerrNum);
    return basvol(a.cells(0), a.cells(1), a.cells(2), a.cells(3), C, n, a.scalar[kBasvolTime]);
}

// Price1, Price2, Vol1, Vol2, Drift1, Drift2, Weight1, Weight2, Correl, ExpTime.
CellResult basvol2d_body(const double* a, int) {
    if (!is_correlation(a[8])) return CellResult::refuse(xlerrNum);
    const double C[] = {1.0, a[8], a[8], 1.0};
    return basvol(a, a + 2, a + 4, a + 6, C, 2, a[9]);
}

constexpr WorksheetFunction kBasvol = with_large_range(
    kBasvolCorrel, kMaxCorrelationBlock,
    range_function(kBasvolCorrel + 1, no_ret_type(), basvol_pattern, basvol_body));

}  // namespace

QX_WORKSHEET(xBASVOL, 6, kBasvol)
QX_WORKSHEET(BASVOL, 6, kBasvol)
QX_WORKSHEET(xBASVOL2d, 10, direct_function(no_ret_type(), basvol2d_body))
QX_WORKSHEET(BASVOL2d, 10, direct_function(no_ret_type(), basvol2d_body))
