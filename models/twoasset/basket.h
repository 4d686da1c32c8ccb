// Volatility and forward of a weighted basket of lognormal forwards, and the correlation between
// two such baskets, each by matching the basket's second moment with that of one lognormal
// variable, so that a basket can be priced afterwards as a single asset.
#pragma once

// Basket of n assets with forwards F, volatilities sigma, drifts mu, weights W and the n x n
// correlation matrix C row by row (C[n i + j]), all observed at T years. No guards: T = 0 or a
// non-positive second moment gives NaN or an infinity.
double basvol(const double* F, const double* sigma, const double* mu, const double* W,
              const double* C, int n, double T);

// Number of correlations in the packed lower triangle of an n x n matrix: n (n - 1) / 2.
int packed_correlation_count(int n);

// The full symmetric matrix, unit diagonal, from the packed lower triangle (1,0), (2,0), (2,1),
// (3,0), ...; rows and columns 0..n-1, released with double_matrix_free(m, 0, n-1, 0, n-1).
double** unpack_correlations(const double* packed, int n);

// Basket whose asset i stops contributing variance at its settlement time Ts[i] (years).
// RetType 0: the volatility, 0.0 for a zero basket forward or T <= 0; any other RetType: the
// basket forward sum F W, whatever T. packed holds n (n - 1) / 2 correlations.
double basvolt(const double* F, const double* sigma, const double* W, const double* Ts,
               const double* packed, double T, int RetType, int n);

// Correlation between one asset (volatility sigma_x, settling at tx) and a basket with forward
// FB and volatility sigma_B, given the asset's correlations c[i] with the basket's members.
// 0.0 for a zero basket forward or a zero sigma_B sigma_x tx.
double asset_basket_corr(double sigma_x, double tx, const double* F, const double* sigma,
                         const double* Ts, const double* W, double FB, double sigma_B,
                         const double* c, int n);

// Correlation between basket 1 (n1 assets) and basket 2 (n2 assets). packed holds basket 1's
// triangle, basket 2's triangle, then n2 rows of n1: row j the correlations of asset j of basket
// 2 with the assets of basket 1; (n1 + n2)(n1 + n2 - 1) / 2 values in all.
double bascorr(const double* F1, const double* F2, const double* sigma1, const double* sigma2,
               const double* W1, const double* W2, const double* Ts1, const double* Ts2,
               const double* packed, double T, int n1, int n2);
