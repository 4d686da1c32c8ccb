// Spread option on the arithmetic daily averages of two prices: each average replaced by the
// lognormal with its first two moments, the spread of the two valued by the spread option's
// quadrature. Fixings already made come out of the strike; sensitivities by differences of the
// whole valuation.
#pragma once

// Outputs by RetType: 0..12 as the spread option's (kSpreadValue .. kSpreadCrossGamma), with
// vegas to each asset's volatility and the rate moving every carry with it; then the rate alone.
constexpr int kAverageSpreadRateAlone = 13;

// Day counts beyond this magnitude give NaN: the one-day shifts stay inside int.
constexpr int kAverageSpreadMaxDays = 1 << 30;

// Spread option on the averages of A and B over one period of daily fixings (futures prices, no
// drift): strike K on average A - average B, rate r, volatilities sigA, sigB, correlation rho;
// SA, SB the averages of fixings already made; n days to expiry (the last fixing); m days to the
// first fixing, negative when averaging began -m days ago. OptType 0 a put, other a call.
// n <= 0: settled on SA - SB (0 for n < 0). RetType outside 0..12: kSpreadUnknownOutput.
// NaN when the period starts after expiry (n >= 1, m > n) or a day count is beyond
// kAverageSpreadMaxDays.
double asnsprd(double A, double B, double K, double r, double sigA, double sigB, double rho,
               double SA, double SB, int n, int m, int OptType, int RetType);

// The value alone (RetType 0 for n >= 1).
double asnsprd_value(double A, double B, double K, double r, double sigA, double sigB,
                     double rho, double SA, double SB, int n, int m, int OptType);

// As asnsprd, with a period of its own for each average (mA, mB days to its first fixing), carry
// r - q1 and r - q2, and volatilities sigAf, sigBf before each period and sigA, sigB during it.
// The matched lognormals are valued at their first moments as forwards. RetType 0..13.
double asnsprd2(double A, double B, double K, double r, double q1, double q2, double sigAf,
                double sigBf, double sigA, double sigB, double rho, double SA, double SB, int n,
                int mA, int mB, int OptType, int RetType);

double asnsprd2_value(double A, double B, double K, double r, double q1, double q2, double sigAf,
                      double sigBf, double sigA, double sigB, double rho, double SA, double SB,
                      int n, int mA, int mB, int OptType);
