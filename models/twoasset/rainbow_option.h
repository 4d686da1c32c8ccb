// European rainbow options on two lognormal prices: calls and puts on the better or worse of
// the two, the exchange option and the best of the two and cash.
#pragma once

// OptType codes of rbow and rbow_value.
enum RainbowType {
    kRainbowCallOnMax = 1,
    kRainbowCallOnMin = 2,
    kRainbowPutOnMax = 3,
    kRainbowPutOnMin = 4,
    kRainbowExchange = 5,    // max(A_T - B_T, 0); the strike is ignored
    kRainbowBestOfCash = 6,  // max(A_T, B_T, K)
};

// Returned by rbow_value for an OptType outside 1..6.
constexpr double kRainbowUnknownType = -1e26;

// Present value of the claim chosen by type (RainbowType) on prices A and B, strike K, rate r,
// carry rates qA, qB, T in years, volatilities sA, sB and correlation rho. At T <= 0 the payoff on
// today's prices. K = 0 prices the claim on the maximum. Equal volatilities with correlation 1
// make the two one asset: each claim is the vanilla on the one whose discounted price is ahead.
// A negative K or zero volatilities give a non-finite number.
double rbow_value(double A, double B, double K, double r, double qA, double qB, double T,
                  double sA, double sB, double rho, int type);

// rbow_value (RetType 0) or one sensitivity by relative bumps of 0.1 %, time in calendar days:
// 1, 2 dV/dA, dV/dB; 3, 4 d2V/dA2, d2V/dB2; 5 d2V/dAdB; 6, 7 dV/dsA, dV/dsB; 8 dV/drho;
// 9 dV/dr with all three rates shifted together by 0.1 % of r (0.0 at r = 0); 10 theta, per year.
// At days <= 0 every sensitivity is 0.0; a RetType outside 0..10 gives 0.0.
double rbow(double A, double B, double K, double r, double qA, double qB, double days, double sA,
            double sB, double rho, int type, int ret);
