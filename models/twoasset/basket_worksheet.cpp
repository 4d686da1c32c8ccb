// Worksheet functions over the basket volatility and correlation: BASVOL and its twin xBASVOL
// (vectors and a square correlation block), BASVOL2d and xBASVOL2d (two assets as numbers),
// BASVOLT (settlement times, packed correlations) and BASCORR (two baskets).
#include <algorithm>
#include <initializer_list>

#include "addin/frame.h"
#include "models/twoasset/basket.h"
#include "models/twoasset/correlation.h"

namespace {

// Most assets in a basket, or in two baskets together: one per cell of a range.
constexpr int kMaxAssets = kMaxRangeCells;
// A full correlation block of kMaxAssets a side, and a packed triangle of kMaxAssets assets.
constexpr int kMaxCorrelationBlock = kMaxAssets * kMaxAssets;
// Cap for the packed correlation range of BASVOLT and BASCORR: the triangle for kMaxAssets assets,
// which for BASCORR covers both baskets joined. Each pair of distinct assets takes one value, so 4
// assets need 6.
constexpr int kMaxPackedCorrelations = kMaxAssets * (kMaxAssets - 1) / 2;

// True when each of the count cells lies in [-1, 1]; a NaN fails both comparisons in
// is_correlation and is refused. A count of 0 gives true. The bodies call it only after their
// pattern has checked the range size, so count never exceeds the cells given.
bool all_correlations(const double* c, int count) {
    return std::all_of(c, c + count, is_correlation);
}

// Forward_Price, Annual_Vol, Drift, Weight, Correl_Matrix, ExpTime.
constexpr int kBasvolCorrel = 4;
// Read from a.scalar: it is the only argument after the correlation block.
constexpr int kBasvolTime = 5;

// Asset count is the shortest of the four leading vectors; cells beyond it in the longer ones are
// never read. Lengths 3, 2, 3, 3 give 2. The loop stops before kBasvolCorrel, so the block's
// length plays no part.
int basvol_assets(const RangeArgs& a) {
    int n = a.range[0].length;
    for (int i = 1; i < kBasvolCorrel; ++i) n = std::min(n, a.range[i].length);
    return n;
}

// Four vectors, a correlation block and ExpTime, or six numbers (one asset); the block is square
// with the side of the shortest vector.
bool basvol_pattern(const RangeArgs& a) {
    // The block must be exactly n by n for the shortest vector's n, so the n * n cells basvol_body
    // checks and passes are all the block holds. A 3 by 3 block with two-cell vectors fails.
    if (!ranges_or_all_numbers(a)) return false;
    const int n = basvol_assets(a);
    return a.large_rows == n && a.large_columns == n;
}

CellResult basvol_body(const RangeArgs& a, int) {
    const int n = basvol_assets(a);
    const double* C = a.cells(kBasvolCorrel);
    // Refusal is #NUM!, separate from the pattern failure, so a well-shaped call with a
    // correlation outside [-1, 1] is told apart from a badly shaped one.
    if (!all_correlations(C, n * n)) return CellResult::refuse(xlerrNum);
    // Vectors are passed in argument order; basvol reads the block as n * n cells.
    return basvol(a.cells(0), a.cells(1), a.cells(2), a.cells(3), C, n, a.scalar[kBasvolTime]);
}

// Price1, Price2, Vol1, Vol2, Drift1, Drift2, Weight1, Weight2, Correl, ExpTime.
CellResult basvol2d_body(const double* a, int) {
    // The single correlation is checked before the matrix is built, so a value outside [-1, 1] or
    // a NaN never reaches basvol.
    if (!is_correlation(a[8])) return CellResult::refuse(xlerrNum);
    // Row-by-row 2 by 2 matrix with ones on the diagonal, the same layout BASVOL's block gives.
    // The pairs at a, a+2, a+4, a+6 are prices, volatilities, drifts and weights, and a[9] is
    // ExpTime.
    const double C[] = {1.0, a[8], a[8], 1.0};
    return basvol(a, a + 2, a + 4, a + 6, C, 2, a[9]);
}

// The common length of the leading arguments at positions, or 0 if they differ (a
// two-dimensional block, passed over, has length 0).
int common_length(const RangeArgs& a, std::initializer_list<int> positions) {
    // The first listed position sets the length each other one must match. Lengths 2, 2, 3, 2 give
    // 0, and every pattern using this rejects n of 0.
    const int n = a.range[*positions.begin()].length;
    for (int i : positions) {
        if (a.range[i].length != n) return 0;
    }
    return n;
}

// Every trailing argument given as a single number.
bool trailing_numbers(const RangeArgs& a) {
    // Arguments from range_args up to arity must each be present; one missing one rejects the
    // pattern.
    for (int i = a.range_args; i < a.arity; ++i) {
        if (!a.present[i]) return false;
    }
    return true;
}

// A packed triangle of exactly the count the assets need; a single asset needs none, and its
// one-cell argument is ignored.
bool packed_fits(const RangeArgs& a, int position, int assets) {
    // A single asset has no pairs but still takes a one-cell argument, which is not read as a
    // correlation. Any larger count must match packed_correlation_count exactly; extra cells are
    // rejected, not ignored.
    const int cells = a.range[position].length;
    return assets == 1 ? cells == 1 : cells == packed_correlation_count(assets);
}

// Fwd_rng, Vol_rng, Weight_rng, Tset_rng, Correl_rng, ExpTime, RetType.
constexpr int kBasvoltCorrel = 4;
constexpr int kBasvoltTime = 5;
constexpr int kBasvoltRet = 6;

// Forward, volatility, weight and settlement vectors must share one length; a mismatch gives 0.
int basvolt_assets(const RangeArgs& a) { return common_length(a, {0, 1, 2, 3}); }

bool basvolt_pattern(const RangeArgs& a) {
    const int n = basvolt_assets(a);
    // The n > 0 test comes first, so packed_fits is never asked about a basket of no assets.
    return n > 0 && packed_fits(a, kBasvoltCorrel, n) && trailing_numbers(a);
}

// RetType 0: the volatility; any other: the basket forward.
CellResult basvolt_body(const RangeArgs& a, int) {
    const int n = basvolt_assets(a);
    const double* C = a.cells(kBasvoltCorrel);
    // Checks exactly the packed count for n. For one asset that count is whatever
    // packed_correlation_count(1) gives, so the ignored cell may go unchecked.
    if (!all_correlations(C, packed_correlation_count(n))) return CellResult::refuse(xlerrNum);
    // RetType is truncated to an int; 0 asks for the volatility, any other value for the basket
    // forward.
    return basvolt(a.cells(0), a.cells(1), a.cells(2), a.cells(3), C, a.scalar[kBasvoltTime],
                   truncate_to_int(a.scalar[kBasvoltRet]), n);
}

// Fwd1_rng, Fwd2_rng, Vol1_rng, Vol2_rng, Weight1_rng, Weight2_rng, Tset1_rng, Tset2_rng,
// Correl_rng, ExpTime: basket 1 at the even positions, basket 2 at the odd ones.
constexpr int kBascorrCorrel = 8;
constexpr int kBascorrTime = 9;

// Basket 1 takes the even argument positions, basket 2 the odd ones. Each basket's four vectors
// must agree, but the two baskets may differ in size.
int bascorr_assets1(const RangeArgs& a) { return common_length(a, {0, 2, 4, 6}); }
int bascorr_assets2(const RangeArgs& a) { return common_length(a, {1, 3, 5, 7}); }

bool bascorr_pattern(const RangeArgs& a) {
    const int n1 = bascorr_assets1(a);
    const int n2 = bascorr_assets2(a);
    // One packed triangle covers both baskets joined. With 2 and 2 assets, 4 assets give the 6
    // values of the documented example.
    return n1 > 0 && n2 > 0 && packed_fits(a, kBascorrCorrel, n1 + n2) && trailing_numbers(a);
}

CellResult bascorr_body(const RangeArgs& a, int) {
    const int n1 = bascorr_assets1(a);
    const int n2 = bascorr_assets2(a);
    const double* C = a.cells(kBascorrCorrel);
    // As in BASVOLT, only the count for n1 + n2 assets is checked, all of it admitted by the
    // pattern.
    if (!all_correlations(C, packed_correlation_count(n1 + n2))) return CellResult::refuse(xlerrNum);
    // Vectors are passed interleaved as given, basket 1 and basket 2 alternating, with the two
    // counts last.
    return bascorr(a.cells(0), a.cells(1), a.cells(2), a.cells(3), a.cells(4), a.cells(5),
                   a.cells(6), a.cells(7), C, a.scalar[kBascorrTime], n1, n2);
}


// What a user reads about these functions (format in addin/description.h).
constexpr const char kBasvolDoc[] = R"(
purpose | Volatility of a weighted basket of assets, as a decimal a year, for pricing an option on
  the basket with a one-asset formula.
Forward_Price | forward price of each asset, one row or column (at most 256 assets)
Annual_Vol | volatility of each asset, as a decimal a year
Drift | drift of each asset's price, as a decimal a year (0 for forward and futures prices)
Weight | quantity of each asset in the basket
Correl_Matrix | correlations between the assets, a square block with one row and one column per
  asset, each from -1 to 1
ExpTime | years to expiry of the option on the basket
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #VALUE! when the four vectors are not all ranges, or the block is not square with the
  side of the shortest vector
refuses | #NUM! for a correlation outside -1..1
note | ExpTime is in years, not days. All six may be single numbers (a basket of one asset).
example | BASVOL({100,50},{0.3,0.25},{0,0},{1,2},{1,0.5;0.5,1},1)
)";

constexpr const char kBasvoltDoc[] = R"(
purpose | Volatility, as a decimal a year, or forward of a weighted basket of assets that settle
  at different times.
Fwd_rng | forward price of each asset, one row or column (at most 256 assets)
Vol_rng | volatility of each asset, as a decimal a year
Weight_rng | quantity of each asset in the basket
Tset_rng | years to each asset's settlement
Correl_rng | correlations between the assets, packed: asset 1 with 2, 3, ... n, then 2 with 3, ...
  n, and so on, n(n-1)/2 numbers each from -1 to 1
ExpTime | years to expiry of the option on the basket
RetType | 0 the volatility, any other number the basket forward (truncated)
RetType 0 | volatility of the basket, as a decimal a year
RetType other | forward of the basket: the sum of forward times quantity
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #VALUE! when the four vectors differ in length or Correl_rng does not hold n(n-1)/2
  numbers
refuses | #NUM! for a correlation outside -1..1
note | Times are in years. A basket forward of 0, or an ExpTime of 0 or less, gives 0.
example | BASVOLT({100,50},{0.3,0.25},{1,2},{1,1},{0.5},1,0)
)";

constexpr const char kBascorrDoc[] = R"(
purpose | Correlation, from -1 to 1, between two weighted baskets of assets that settle at
  different times.
Fwd1_rng | forward price of each asset of basket 1, one row or column
Fwd2_rng | forward price of each asset of basket 2
Vol1_rng | volatility of each asset of basket 1, as a decimal a year
Vol2_rng | volatility of each asset of basket 2, as a decimal a year
Weight1_rng | quantity of each asset in basket 1
Weight2_rng | quantity of each asset in basket 2
Tset1_rng | years to each asset's settlement, basket 1
Tset2_rng | years to each asset's settlement, basket 2
Correl_rng | correlations between all the assets, basket 1's first and then basket 2's, packed as
  in BASVOLT: each asset with every later one, each from -1 to 1
ExpTime | years to expiry of the option on the baskets
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #VALUE! when a basket's four vectors differ in length or Correl_rng does not hold one
  number for each pair of assets
refuses | #NUM! for a correlation outside -1..1
note | Times are in years.
example | BASCORR({100,50},{80,40},{0.3,0.25},{0.3,0.2},{1,1},{1,1},{1,1},{1,1},
  {0.5,0.6,0.4,0.3,0.3,0.2},1)
)";

constexpr const char kBasvol2dDoc[] = R"(
purpose | Volatility of a weighted basket of two assets given as single numbers, as a decimal a
  year.
Price1 | forward price of the first asset, in the currency of the quote
Price2 | forward price of the second asset
Vol1 | volatility of the first asset, as a decimal a year
Vol2 | volatility of the second asset, as a decimal a year
Drift1 | drift of the first asset's price, as a decimal a year (0 for forwards)
Drift2 | drift of the second asset's price, as a decimal a year
Weight1 | quantity of the first asset in the basket
Weight2 | quantity of the second asset in the basket
Correl | correlation between the two assets, from -1 to 1
ExpTime | years to expiry of the option on the basket
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #NUM! for a Correl outside -1..1
note | BASVOL over two assets; ExpTime is in years.
example | BASVOL2d(100,50,0.3,0.25,0,0,1,2,0.5,1)
)";

// Describes the exported pointer form. It takes the matrix row by row with an explicit n and
// reports refusal through a status of -1 instead of a worksheet error.
constexpr const char kDBasvolDoc[] = R"(
purpose | Volatility of a weighted basket of assets, as BASVOL.
Forward_Price | (const double*) forward price of each asset
Annual_Vol | (const double*) volatility of each asset, as a decimal a year
Drift | (const double*) drift of each asset's price, as a decimal a year
Weight | (const double*) quantity of each asset
Correl_Matrix | (const double*) n times n correlations, row by row
n | (int) number of assets, 2 or more
ExpTime | (double) years to expiry
)" QX_DOC_STATUS R"(
refuses | status -1 when n is 1 or less, ExpTime is below 0, a forward, volatility or weight is
  below 0, or a correlation is outside -1..1
note | Differs from BASVOL: the matrix comes row by row with the count n of assets.
example | dBASVOL(fwd, vol, drift, weight, correl, 2, 1, &status) with the basket of BASVOL's
  example
same as | BASVOL({100,50},{0.3,0.25},{0,0},{1,2},{1,0.5;0.5,1},1)
)";

// Shared by BASVOL and xBASVOL. with_large_range lets the block at kBasvolCorrel hold up to
// kMaxCorrelationBlock cells, a full square of kMaxAssets a side.
constexpr WorksheetFunction kBasvol = described(
    kBasvolDoc, with_large_range(kBasvolCorrel, kMaxCorrelationBlock,
                                 range_function(kBasvolCorrel + 1, no_ret_type(), basvol_pattern,
                                                basvol_body)));

}  // namespace

// Same definition as BASVOL; only BASVOL is also exported as dBASVOL. BASVOL2d and its twin
// likewise share one definition.
QX_WORKSHEET(xBASVOL, 6, kBasvol)
QX_WORKSHEET(BASVOL, 6, with_export("dBASVOL", kDBasvolDoc, kBasvol))
QX_WORKSHEET(BASVOLT, 7,
             described(kBasvoltDoc,
                       with_large_range(kBasvoltCorrel, kMaxPackedCorrelations,
                                        range_function(kBasvoltCorrel + 1, no_ret_type(),
                                                       basvolt_pattern, basvolt_body))))
QX_WORKSHEET(BASCORR, 10,
             described(kBascorrDoc,
                       with_large_range(kBascorrCorrel, kMaxPackedCorrelations,
                                        range_function(kBascorrCorrel + 1, no_ret_type(),
                                                       bascorr_pattern, bascorr_body))))
QX_WORKSHEET(xBASVOL2d, 10, described(kBasvol2dDoc, direct_function(no_ret_type(), basvol2d_body)))
QX_WORKSHEET(BASVOL2d, 10, described(kBasvol2dDoc, direct_function(no_ret_type(), basvol2d_body)))
