// Lattice models with early exercise: the American option on a binomial log-price lattice, and
// the diluting warrant exercisable after vesting on a trinomial lattice.
#pragma once

// Outputs of the binomial model, indices of its result array.
enum BinomialOutput {
    kBinomialPrice = 0,
    kBinomialDelta = 1,
    kBinomialGamma = 2,
    kBinomialVega = 3,       // per unit of sigma
    kBinomialRates = 4,      // r and q raised together
    kBinomialTheta = 5,      // per year of time to expiry shrinking
    kBinomialDeltaVol = 6,   // change of delta with sigma
    kBinomialDeltaDecay = 7, // change of delta as time to expiry shrinks, per year
    kBinomialRate = 8,       // r alone, q held
    kBinomialOutputs = 9,
};

// Modes of the binomial model: price and delta only, or all nine outputs.
constexpr int kBinomialPriceOnly = 0;
constexpr int kBinomialAll = 1;

// The largest lattice: a call does O(n^2) work and holds two vectors of 2n + 1 doubles.
constexpr int kBinomialMaxSteps = 20000;

// American call (call != 0) or put on n steps of equal log size; T in years. Writes out[0] and
// out[1], and in any other mode than kBinomialPriceOnly all nine outputs (the sensitivities to
// sigma, r and q by bumps of 0.0001 and further lattices).
// T <= 0: the intrinsic value in out[0] and 0.0 in out[1..8].
// Throws std::domain_error for n outside 1..kBinomialMaxSteps (2.. in full mode) or a lattice
// whose step is zero (no volatility and no carry).
void binomial_american(double S, double K, double T, double r, double q, double sigma, int call,
                       double* out, int mode, int n);

// Binomial American price; code 2 prices the put plus the call, any other code goes to the
// model as its call flag.
double binomial_price(int code, double S, double K, double T, double sigma, double r, double q,
                      int n);

// Returned by warrant_sensitivity for an output it does not define.
constexpr double kWarrantUnknownOutput = -999999.999;

// Value of a warrant on n_war warrants over n_shr shares (dilution n_war / n_shr), exercisable
// on any lattice date from tv years on until te years (call payoff for type != 0, put for 0).
// Yield exactly 0 and type exactly 1: the diluted European call, by fixed-point iteration.
// te <= 0: the diluted intrinsic value. Otherwise a 240-step trinomial lattice inside a
// fixed-point loop on the diluted share price (at most 20 passes, to a relative 0.0001).
double warrant_value(double S, double K, double r, double q, double sigma, double tv, double te,
                     double n_war, double n_shr, int type);

// ret 0 the value, 1 delta, 2 gamma, 3 vega, 4 rho, 5 theta (per year of both times shrinking),
// by relative bumps of 0.001 (absolute 0.001 or 0.0001 years for theta); another ret gives
// kWarrantUnknownOutput.
double warrant_sensitivity(double S, double K, double r, double q, double sigma, double tv,
                           double te, double n_war, double n_shr, int type, int ret);
