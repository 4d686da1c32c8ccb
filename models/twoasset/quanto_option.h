// Quanto options: four ways of holding an option on a foreign asset or on the exchange rate,
// each a transformation of the European formula.
#pragma once

// Qtype codes.
enum QuantoType {
    kQuantoForeign = 1,               // the foreign option, its value converted at today's rate
    kQuantoProduct = 2,               // an option on S*X in domestic currency, strike K
    kQuantoProductForeignStrike = 3,  // an option on S*X with strike K*X
    kQuantoRateScaled = 4,            // an option on the exchange rate, scaled by S
};

// Value or one sensitivity (RetType 0..11) of the claim chosen by qtype on exchange rate X
// (domestic per foreign), foreign asset price S, strike K, domestic and foreign rates rd, rf,
// asset yield q, volatilities sigma (asset) and sigma_x (exchange rate), their correlation rho,
// T in years; opt_type nonzero is the call. By RetType: 0 value, 1 dV/dS, 2 dV/dX, 3 d2V/dS2,
// 4 d2V/dX2, 5 d2V/dSdX, 6 dV/dsigma, 7 dV/dsigma_x, 8 theta (per year), 9 dV/drd, 10 dV/drf,
// 11 dV/drho; a cell a claim does not provide is 0.0, and so is a qtype outside 1..4 or a RetType
// outside 0..11. At T <= 0 each output is the European one at expiry through the same factors.
double quanto(double X, double S, double K, double rd, double rf, double q, double sigma,
              double sigma_x, double rho, double T, int opt_type, int qtype, int ret);
