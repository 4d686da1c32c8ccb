// European option on the spread between two baskets of lognormal forwards: each basket is reduced
// to one lognormal asset by matching its second moment (basket volatility and correlation), and
// the spread between the two is valued by the spread option's quadrature. Sensitivities with
// respect to one asset or one correlation are finite differences of the whole valuation.
#pragma once

// Outputs by RetType. Assets are numbered from 1 over the joined list: 1..nA basket A's,
// nA+1..nA+nB basket B's; a correlation by its 1-based position in the packed vector.
enum BasketSpreadOutput {
    kBasketSpreadValue = 0,
    kBasketSpreadDelta = 1,        // d/d price of asset i
    kBasketSpreadGamma = 2,        // d2/d price of i d price of j
    kBasketSpreadVega = 3,         // d/d volatility of asset i, one-sided
    kBasketSpreadRate = 4,         // d/dr
    kBasketSpreadTheta = 5,        // -d/dT, every settlement time moving with T
    kBasketSpreadVanna = 6,        // d2/d price of i d volatility of j
    kBasketSpreadCharm = 7,        // -d(delta of asset i)/dT
    kBasketSpreadCorrelation = 8,  // d/d correlation number i
};

// The packed correlations hold basket A's triangle, basket B's, then for each asset of B its
// correlations with the assets of A: (nA + nB)(nA + nB - 1) / 2 values.
// Value of the option struck at K on basket A - basket B, call for OptType != 0, put for 0, r
// the rate that discounts and carries both baskets, T and the settlement times TsA, TsB in years.
double basket_spread(const double* FA, const double* FB, const double* sigmaA,
                     const double* sigmaB, const double* WA, const double* WB, const double* TsA,
                     const double* TsB, const double* C, double K, double r, double T,
                     int OptType, int nA, int nB);

// Whether the asset indices i, j (or the correlation index i) that RetType reads are in range:
// RetType 1, 3, 7 read i as an asset, 2 and 6 read i and j as assets, 8 reads i as a
// correlation; the others read neither.
bool basket_spread_indices_valid(int RetType, int i, int j, int nA, int nB);

// The value or one sensitivity (bump 2^-15 on copies; the caller's arrays are never written).
// A RetType outside 0..8 gives kSpreadUnknownOutput, indices out of range NaN.
// Expired (T <= 0): -1.0 when a basket's weights sum to 0; the intrinsic value on the basket
// forwards for RetType 0 at T = 0; for RetType 1 at T = 0 and in the money the derivative of the
// intrinsic value, +-W for an asset of basket A and -+W / sum WB for one of basket B; 0.0
// otherwise.
double basket_spread_greeks(const double* FA, const double* FB, const double* sigmaA,
                            const double* sigmaB, const double* WA, const double* WB,
                            const double* TsA, const double* TsB, const double* C, double K,
                            double r, double T, int OptType, int RetType, int i, int j, int nA,
                            int nB);
