// European option on the spread A - B between two lognormal assets, its sixteen sensitivities,
// and the quadrature machinery behind them: a fixed 55-node rule over the terminal price of one
// asset of the conditional Black-Scholes value of an option on the other.
#pragma once

#include <array>

// Returned for a RetType the spread models do not define.
constexpr double kSpreadUnknownOutput = -9999999.1234;

// Outputs by RetType, named for the asset passed as A or B whatever role it plays inside.
enum SpreadOutput {
    kSpreadValue = 0,
    kSpreadDeltaA = 1,
    kSpreadDeltaB = 2,
    kSpreadGammaA = 3,
    kSpreadGammaB = 4,
    kSpreadVegaA = 5,
    kSpreadVegaB = 6,
    kSpreadCorrelation = 7,  // dV/d(correlation)
    kSpreadRate = 8,         // dV/d(all rates together)
    kSpreadTheta = 9,        // -dV/dT
    kSpreadCharmA = 10,      // -d(dV/dA)/dT
    kSpreadCharmB = 11,      // -d(dV/dB)/dT
    kSpreadCrossGamma = 12,  // d2V/dAdB
    kSpreadVannaAA = 13,     // d(dV/dA)/d(volA)
    kSpreadVannaBB = 14,     // d(dV/dB)/d(volB)
    kSpreadVannaBA = 15,     // d(dV/dB)/d(volA)
    kSpreadVannaAB = 16,     // d(dV/dA)/d(volB)
};

// Spread option on A - B struck at K (any sign): value or one sensitivity (RetType 0..16) of a
// call (OptType != 0) or put (0), with r the rate for discounting and carrying both assets.
// Prices and K in currency, rates and volatilities per year, T in years. T below 2^-15 years
// counts as expired: the intrinsic value for RetType 0, otherwise 0.0 (a negative or NaN T
// gives 0.0 throughout). Above |rho| = 0.999 the value and RetTypes 0..4, 10..16 run linearly
// to the perfectly correlated model at |rho| = 1 (and extrapolate beyond); RetType 7 uses the
// quadrature at rho clamped to +-0.9999, RetTypes 5, 6, 8, 9 the quadrature at rho itself.
// Unknown RetType: kSpreadUnknownOutput. Undefined inputs give whatever the arithmetic gives.
double sprdopt(double A, double B, double K, double r, double sigA, double sigB, double rho,
               double T, int OptType, int RetType);

// As sprdopt with carry rates qA, qB of their own, except that above |rho| = 0.999 RetTypes 10
// and above use the quadrature at rho itself rather than the interpolation.
double sprdopt_carry(double A, double B, double K, double r, double qA, double qB, double sigA,
                     double sigB, double rho, double T, int OptType, int RetType);

// The quadrature model for |rho| < 1: a negative strike is priced as the option of the other
// type on B - A - |K|; sensitivities by quadrature of analytic integrands (deltas, gammas) or
// central differences of quadratures (bump 2^-15, correlation 1e-8); the put by parity.
double spread_quad(double A, double B, double K, double r, double qA, double qB, double sigA,
                   double sigB, double rho, double T, int OptType, int RetType);

// The perfectly correlated model (only the sign of rho is used), sensitivities by central
// differences of its value: prices and rates absolute 2^-15, volatilities and T relative 2^-15.
// RetType 7 is 0.0.
double spread_perfect(double A, double B, double K, double r, double qA, double qB, double sigA,
                      double sigB, double rho, double T, int OptType, int RetType);

// Value of the perfectly correlated model; the intrinsic value for T <= 0.
double spread_perfect_value(double A, double B, double K, double r, double qA, double qB,
                            double sigA, double sigB, double rho, double T, int OptType);

// max(A - B - K, 0) for a call (OptType != 0), max(K - (A - B), 0) for a put.
double spread_intrinsic(double A, double B, double K, int OptType);

// The record through which the set-up, the quadrature and the integrands communicate, one per
// thread: spread_setup writes it, everything below reads it. Asset 1 is the first asset (the
// conditional option's underlying), asset 2 the integration asset.
struct SpreadState {
    double B2;    // integration asset's price
    double A1;    // first asset's price
    double K;     // strike
    double r;     // interest rate
    double q2;    // integration asset's carry
    double q1;    // first asset's carry
    double s2;    // integration asset's volatility
    double s1;    // first asset's volatility
    double rho;   // correlation
    double T;     // years
    double gfac;  // drift factor of the first asset's conditional mean
    double m2;    // log-mean of the integration asset at expiry
    double m1;    // log-mean of the first asset at expiry
    double sc;    // conditional log-deviation of the first asset
    double s2T;   // log-deviation of the integration asset
    double dfr;   // exp(-r T)
    double c;     // rho s1 / s2, regression coefficient of log A1 on log B2
    double df2;   // exp(-q2 T)
    double df1;   // exp(-q1 T)
};

// This thread's state, as the last set-up left it.
const SpreadState& spread_state();

void spread_setup(double A1, double B2, double K, double r, double q1, double q2, double s1,
                  double s2, double rho, double T);

// The 55-node rule for integrals against exp(-x^2), in descending node order.
constexpr int kSpreadNodes = 55;
extern const std::array<double, kSpreadNodes> spread_nodes;
extern const std::array<double, kSpreadNodes> spread_weights;

// A function of the integration asset's terminal price x, reading the state.
using SpreadIntegrand = double (*)(double x);

// Sum over the nodes of weight * f(x) with x the node mapped through the integration asset's
// lognormal law; spread_expectation turns it into the discounted expectation sum dfr / sqrt(pi).
double spread_quadrature(SpreadIntegrand f);
double spread_expectation(double sum);

// Integrands: the undiscounted conditional call on the first asset struck at x + K, its first and
// second derivatives in A1 at fixed x, and the derivatives in B2 of (value * density) divided by
// the density; the perfectly correlated model's payoffs.
double cond_call(double x);
double cond_delta_first(double x);
double cond_delta_int(double x);
double cond_gamma_first(double x);
double cond_gamma_int(double x);
double perfect_call_payoff(double x);
double perfect_put_payoff(double x);
