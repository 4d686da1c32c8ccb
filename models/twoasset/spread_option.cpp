// Spread option on two lognormal assets by conditioning on one of them (Pearson 1995, "An
// efficient approach for pricing spread options"): the conditional Black-Scholes value of an
// option on the first asset, integrated over the other's terminal price with a fixed 55-node
// rule; near perfect correlation, interpolation towards the one-factor model.
#include "models/twoasset/spread_option.h"

#include <algorithm>
#include <cmath>

#include "numerics/normal.h"

namespace {

// Below this many years an option counts as expired.
constexpr double kShortTime = 0x1p-15;
// Absolute bump of prices, rates, volatilities and time (relative in the perfect model).
constexpr double kBump = 0x1p-15;
constexpr double kCorrelBump = 1e-8;

// Beyond this |rho| the value runs towards the perfectly correlated model.
constexpr double kRhoEdge = 0.999;
// The interpolation's divisor as double arithmetic gives it: 0.0010000000000000009, not 0.001.
constexpr double kEdgeGap = 1.0 - kRhoEdge;
// The correlation sensitivity near |rho| = 1 is taken here instead.
constexpr double kRhoClamp = 0.9999;

// Truncated on purpose: the library's own digits of sqrt(2) and sqrt(pi), with which the rule's
// weights (summing to 1.7724541) were paired.
constexpr double kSqrt2 = 1.414213562373;
constexpr double kSqrtPi = 1.772453850905;
// sqrt(2 pi) as the normal density has it.
constexpr double kSqrt2PiDensity = 2.506628274631;

// The non-negative half of the rule, from the middle node outwards. The nodes are nearly evenly
// spaced and each weight is the spacing times exp(-node^2); the middle node is 2.242078e-44, not 0.
constexpr int kHalf = kSpreadNodes / 2;
constexpr double kHalfNodes[kHalf + 1] = {
    2.242078e-44, 0.1676877, 0.3353889, 0.5031169, 0.6708853, 0.8387076, 1.006597,
    1.174568,     1.342634,  1.510808,  1.679105,  1.847539,  2.016124,  2.184874,
    2.353804,     2.522928,  2.692262,  2.861821,  3.031621,  3.201676,  3.372004,
    3.54262,      3.713542,  3.884786,  4.05637,   4.228311,  4.400629,  4.573341};
constexpr double kHalfWeights[kHalf + 1] = {
    0.1676855,    0.1630425,    0.1498695,    0.1302329,    0.1069803,    0.08306826,
    0.06096484,   0.04228569,   0.02771569,   0.01716394,   0.01004151,   0.005548767,
    0.002895505,  0.001426557,  0.0006634207, 0.0002911473, 0.0001205425, 4.706964e-05,
    1.732909e-05, 6.013053e-06, 1.965797e-06, 6.052523e-07, 1.754311e-07, 4.784717e-08,
    1.227385e-08, 2.959809e-09, 6.706174e-10, 1.426828e-10};

// The full table in descending node order: entry kHalf - k holds half[k], entry kHalf + k holds
// mirror * half[k].
constexpr std::array<double, kSpreadNodes> unfold(const double (&half)[kHalf + 1], double mirror) {
    std::array<double, kSpreadNodes> table{};
    table[kHalf] = half[0];
    for (int k = 1; k <= kHalf; ++k) {
        table[kHalf - k] = half[k];
        table[kHalf + k] = mirror * half[k];
    }
    return table;
}

thread_local SpreadState state;

// The inputs of one set-up: asset 1 is the first asset, asset 2 the integration asset.
struct Legs {
    double A1, B2, K, r, q1, q2, s1, s2, rho, T;
};

void setup(const Legs& a) {
    spread_setup(a.A1, a.B2, a.K, a.r, a.q1, a.q2, a.s1, a.s2, a.rho, a.T);
}

// Moves one input (or, for the rates, three together) by d.
using Shift = void (*)(Legs& a, double d);
template <double Legs::*Field>
void shift(Legs& a, double d) {
    a.*Field += d;
}
void shift_rates(Legs& a, double d) {
    a.r += d;
    a.q1 += d;
    a.q2 += d;
}

// (eval(inputs moved by +h) - eval(inputs moved by -h)) / 2h, the + side evaluated first.
template <class Eval>
double central(const Legs& a, Shift move, double h, Eval eval) {
    Legs up = a, down = a;
    move(up, h);
    move(down, -h);
    const double hi = eval(up);
    const double lo = eval(down);
    return (hi - lo) / (2 * h);
}

// (eval(+h) + eval(-h) - 2 eval(0)) / h^2.
template <class Eval>
double second(const Legs& a, Shift move, double h, Eval eval) {
    Legs up = a, down = a;
    move(up, h);
    move(down, -h);
    const double mid = eval(a);
    const double hi = eval(up);
    const double lo = eval(down);
    return (hi + lo - 2 * mid) / (h * h);
}

// (eval(+h, +h) - eval(+h, 0) - eval(0, +h) + eval(0, 0)) / h^2, a one-sided cross difference.
template <class Eval>
double cross(const Legs& a, Shift first, Shift other, double h, Eval eval) {
    Legs both = a, one = a, two = a;
    first(both, h);
    other(both, h);
    first(one, h);
    other(two, h);
    const double mid = eval(a);
    const double f_both = eval(both);
    const double f_one = eval(one);
    const double f_two = eval(two);
    return (f_both - f_one - f_two + mid) / (h * h);
}

// Quadrature sum, and discounted expectation, of f after a set-up at a.
auto sum_of(SpreadIntegrand f) {
    return [f](const Legs& a) {
        setup(a);
        return spread_quadrature(f);
    };
}
auto expectation_of(SpreadIntegrand f) {
    return [f](const Legs& a) { return spread_expectation(sum_of(f)(a)); };
}
double expectation_now(SpreadIntegrand f) { return spread_expectation(spread_quadrature(f)); }

// -d/dT of the discounted expectation of f, from its value E0 on the base set-up (current when
// called) and the quadrature sums at T +- h: -(dfr0 dS/dT / sqrt(pi) - r E0).
double time_decay(const Legs& a, SpreadIntegrand f) {
    const double base = expectation_now(f);
    const double dfr0 = state.dfr;
    const double slope = central(a, shift<&Legs::T>, kBump, sum_of(f));
    return -(dfr0 * slope / kSqrtPi - a.r * base);
}

// The put from the call-branch output by parity, call - put = df1 A1 - df2 B2 - dfr K = P,
// differentiated as each RetType asks. Reads the state as the last set-up left it.
double put_from_call(double call, int ret, bool a_is_first) {
    const SpreadState& s = state;
    const double P = s.df1 * s.A1 - s.df2 * s.B2 - s.dfr * s.K;
    // d(-P)/dA1 and d(-P)/dB2; minus their time derivatives.
    const double first_delta = -s.df1, int_delta = s.df2;
    const double first_charm = -s.q1 * s.df1, int_charm = s.q2 * s.df2;
    switch (ret) {
        case kSpreadValue: return call - s.df1 * s.A1 + s.df2 * s.B2 + s.dfr * s.K;
        case kSpreadDeltaA: return call + (a_is_first ? first_delta : int_delta);
        case kSpreadDeltaB: return call + (a_is_first ? int_delta : first_delta);
        case kSpreadRate: return call + s.T * P;
        // dP/dT; -r P when both carries equal the rate.
        case kSpreadTheta:
            return call + (-s.q1 * s.df1 * s.A1 + s.q2 * s.df2 * s.B2 + s.r * s.dfr * s.K);
        case kSpreadCharmA: return call + (a_is_first ? first_charm : int_charm);
        case kSpreadCharmB: return call + (a_is_first ? int_charm : first_charm);
        default: return call;  // P is linear in the prices and free of volatility and correlation
    }
}

// Terms every conditional integrand shares at the integration asset's price x.
struct Conditional {
    double k;   // conditional strike x + K
    double d1;
    double d2;
    double g;   // (x / B2)^c
    double w;   // sqrt((1 - rho^2) T)
};

Conditional conditional(double x) {
    const SpreadState& s = state;
    Conditional t;
    t.k = x + s.K;
    const double L = std::log(t.k);
    const double mu = (std::log(x) - s.m2) * (s.rho * s.s1) / s.s2 + s.m1;
    t.d1 = (s.sc * s.sc + mu - L) / s.sc;
    t.d2 = (mu - L) / s.sc;
    t.g = std::pow(x / s.B2, s.c);
    t.w = std::sqrt((1 - s.rho * s.rho) * s.T);
    return t;
}

// V(x) = g gfac A1 N(d1) - k N(d2): the undiscounted Black-Scholes call on the first asset given
// the integration asset at x, struck at x + K.
double conditional_call(const Conditional& t) {
    const SpreadState& s = state;
    return t.g * s.gfac * s.A1 * norm_cdf(t.d1) - t.k * norm_cdf(t.d2);
}

// The first asset's terminal price given the integration asset's at x when one Brownian motion
// drives both (rho > 0) or drives them oppositely: A1 (x / B2)^h exp(T E), h = +-s1/s2, with
// E = (r - q1) - h (r - q2) +- s1 s2 (1 - h) / 2, each asset carried at its own rate.
double perfect_forward(double x) {
    const SpreadState& s = state;
    const bool together = s.rho > 0;
    const double h = together ? s.s1 / s.s2 : -s.s1 / s.s2;
    const double carry = (s.r - s.q1) - h * (s.r - s.q2);
    const double convexity = s.s1 * 0.5 * s.s2 * (1 - h);
    const double E = together ? convexity + carry : carry - convexity;
    return s.A1 * std::pow(s.B2, -h) * std::exp(s.T * E) * std::pow(x, h);
}

double perfect_value(const Legs& a, int OptType) {
    if (a.T <= 0) return spread_intrinsic(a.A1, a.B2, a.K, OptType);
    setup(a);
    return expectation_now(OptType != 0 ? perfect_call_payoff : perfect_put_payoff);
}

// Value or sensitivity of either model, with either's signature.
using SpreadModel = double (*)(double A, double B, double K, double r, double qA, double qB,
                               double sigA, double sigB, double rho, double T, int OptType,
                               int RetType);

// The entries' rules: short time, the quadrature for |rho| <= 0.999, and above that the RetType
// routing (RetTypes 10 and up interpolate only when interpolate_charms) and the interpolation.
double spread_entry(double A, double B, double K, double r, double qA, double qB, double sigA,
                    double sigB, double rho, double T, int OptType, int RetType,
                    bool interpolate_charms) {
    if (!(T >= kShortTime)) {  // short, negative or NaN
        return T >= 0 && RetType == kSpreadValue ? spread_intrinsic(A, B, K, OptType) : 0.0;
    }
    const auto model = [&](SpreadModel f, double correl) {
        return f(A, B, K, r, qA, qB, sigA, sigB, correl, T, OptType, RetType);
    };
    if (std::fabs(rho) <= kRhoEdge) return model(spread_quad, rho);
    switch (RetType) {
        case kSpreadCorrelation: return model(spread_quad, std::clamp(rho, -kRhoClamp, kRhoClamp));
        case kSpreadVegaA:
        case kSpreadVegaB:
        case kSpreadRate:
        case kSpreadTheta: return model(spread_quad, rho);
        default:
            if (RetType >= kSpreadCharmA && !interpolate_charms) return model(spread_quad, rho);
            break;
    }
    // Linear in rho from the quadrature at +-0.999 to the one-factor value at +-1.
    if (rho > 0) {
        const double v = model(spread_quad, kRhoEdge), w = model(spread_perfect, kRhoEdge);
        return v + (w - v) / kEdgeGap * (rho - kRhoEdge);
    }
    const double v = model(spread_quad, -kRhoEdge), w = model(spread_perfect, -kRhoEdge);
    return w + (v - w) / kEdgeGap * (rho + 1);
}

}  // namespace

const std::array<double, kSpreadNodes> spread_nodes = unfold(kHalfNodes, -1.0);
const std::array<double, kSpreadNodes> spread_weights = unfold(kHalfWeights, 1.0);

const SpreadState& spread_state() { return state; }

void spread_setup(double A1, double B2, double K, double r, double q1, double q2, double s1,
                  double s2, double rho, double T) {
    SpreadState& s = state;
    s.B2 = B2;
    s.A1 = A1;
    s.K = K;
    s.r = r;
    s.q2 = q2;
    s.q1 = q1;
    s.s2 = s2;
    s.s1 = s1;
    s.rho = rho;
    s.T = T;
    s.c = rho * s1 / s2;
    s.gfac = std::exp(((1 - s.c) * r - (q1 - s.c * q2) + rho * s2 * s1 * (1 - s.c) * 0.5) * T);
    s.m2 = std::log(B2) + (r - q2 - s2 * s2 * 0.5) * T;
    s.m1 = std::log(A1) + (r - q1 - s1 * s1 * 0.5) * T;
    s.sc = std::sqrt((1 - rho * rho) * T) * s1;
    s.s2T = std::sqrt(T) * s2;
    s.dfr = std::exp(-r * T);
    s.df2 = std::exp(-q2 * T);
    s.df1 = std::exp(-q1 * T);
}

// exp(-(log x - m2)^2 / (2 s2T^2)) / (sqrt(2 pi) s2T) / x, evaluated in that order with the
// density's twelve-digit sqrt(2 pi).
double lognorm_pdf(double x) {
    const double u = std::log(x) - state.m2, s = state.s2T;
    return std::exp(-(u * u) / (2 * s * s)) / (kSqrt2PiDensity * s) / x;
}

double spread_quadrature(SpreadIntegrand f) {
    double sum = 0;
    for (int i = 0; i < kSpreadNodes; ++i) {
        const double x = std::exp(kSqrt2 * spread_nodes[i] * state.s2T + state.m2);
        sum += f(x) * spread_weights[i];
    }
    return sum;
}

double spread_expectation(double sum) { return sum * state.dfr / kSqrtPi; }

double cond_call(double x) { return conditional_call(conditional(x)); }

double cond_delta_first(double x) {
    const SpreadState& s = state;
    const Conditional t = conditional(x);
    return s.gfac * t.g * norm_cdf(t.d1) + s.gfac * t.g * norm_pdf(t.d1) / (s.s1 * t.w) -
           t.k * norm_pdf(t.d2) / (s.s1 * s.A1 * t.w);
}

double cond_gamma_first(double x) {
    const SpreadState& s = state;
    const Conditional t = conditional(x);
    const double sc2 = s.sc * s.sc;
    return s.gfac * t.g * (norm_pdf(t.d1) / (s.A1 * s.sc) + norm_pdf_slope(t.d1) / (s.A1 * sc2)) -
           t.k * norm_pdf_slope(t.d2) / (s.A1 * s.A1 * sc2) +
           t.k * norm_pdf(t.d2) / (s.A1 * s.A1 * s.sc);
}

// d(V p)/dB2 / p: B2 moves V through g and m2, and the density p through m2 (dm2/dB2 = 1/B2).
double cond_delta_int(double x) {
    const SpreadState& s = state;
    const Conditional t = conditional(x);
    const double V = conditional_call(t);
    return V * (std::log(x) - s.m2) / (s.s2 * s.s2 * s.B2 * s.T) -
           s.gfac * s.A1 * t.g * s.rho * s.s1 * norm_cdf(t.d1) / (s.s2 * s.B2) -
           s.rho * s.gfac * s.A1 * t.g * norm_pdf(t.d1) / (s.s2 * s.B2 * t.w) +
           s.rho * t.k * norm_pdf(t.d2) / (s.s2 * s.B2 * t.w);
}

// d2(V p)/dB2^2 / p = V'' + 2 V' p'/p + V p''/p, primes in B2. With F = g gfac A1 (F' = -c F/B2),
// d' = -c/(B2 sc) for both d1 and d2 (d'' = -d'/B2), u = log(x) - m2 and a = 1/(s2^2 T):
// p'/p = a u/B2 and p''/p = (a^2 u^2 - a (1 + u))/B2^2.
double cond_gamma_int(double x) {
    const SpreadState& s = state;
    const Conditional t = conditional(x);
    const double F = t.g * s.gfac * s.A1;
    const double n1 = norm_cdf(t.d1);
    const double p1 = norm_pdf(t.d1), p2 = norm_pdf(t.d2);
    const double dd = -s.c / (s.B2 * s.sc);
    const double V = conditional_call(t);
    const double V1 = -s.c * F * n1 / s.B2 + (F * p1 - t.k * p2) * dd;
    const double V2 = s.c * (s.c + 1) * F * n1 / (s.B2 * s.B2) - 2 * s.c * F * p1 * dd / s.B2 +
                      (F * norm_pdf_slope(t.d1) - t.k * norm_pdf_slope(t.d2)) * dd * dd -
                      (F * p1 - t.k * p2) * dd / s.B2;
    const double u = std::log(x) - s.m2;
    const double a = 1 / (s.s2 * s.s2 * s.T);
    return V2 + 2 * V1 * a * u / s.B2 + V * (a * a * u * u - a * (1 + u)) / (s.B2 * s.B2);
}

double perfect_call_payoff(double x) {
    return std::max(perfect_forward(x) - x - state.K, 0.0);
}

double perfect_put_payoff(double x) {
    return std::max(state.K - (perfect_forward(x) - x), 0.0);
}

double spread_intrinsic(double A, double B, double K, int OptType) {
    return OptType != 0 ? std::max(A - B - K, 0.0) : std::max(K - (A - B), 0.0);
}

double spread_quad(double A, double B, double K, double r, double qA, double qB, double sigA,
                   double sigB, double rho, double T, int OptType, int RetType) {
    // A call on A - B - K with K < 0 is a put on B - A - |K|: B becomes the first asset. The
    // type flips as 1 - OptType would, so OptType values other than 0 and 1 stay calls.
    const bool flip = K < 0;
    const Legs a = flip ? Legs{B, A, -K, r, qB, qA, sigB, sigA, rho, T}
                        : Legs{A, B, K, r, qA, qB, sigA, sigB, rho, T};
    const bool call = flip ? OptType != 1 : OptType != 0;
    // Integrands and bumps of the assets passed as A and B, in the roles they now play.
    const SpreadIntegrand delta_A = flip ? cond_delta_int : cond_delta_first;
    const SpreadIntegrand delta_B = flip ? cond_delta_first : cond_delta_int;
    const SpreadIntegrand gamma_A = flip ? cond_gamma_int : cond_gamma_first;
    const SpreadIntegrand gamma_B = flip ? cond_gamma_first : cond_gamma_int;
    const Shift vol_A = flip ? shift<&Legs::s2> : shift<&Legs::s1>;
    const Shift vol_B = flip ? shift<&Legs::s1> : shift<&Legs::s2>;

    // Base set-up first, then each bumped one + side before - side: the state is left as the
    // last - bump wrote it, which the put's corrections read.
    setup(a);
    double v;
    switch (RetType) {
        case kSpreadValue: v = expectation_now(cond_call); break;
        case kSpreadDeltaA: v = expectation_now(delta_A); break;
        case kSpreadDeltaB: v = expectation_now(delta_B); break;
        case kSpreadGammaA: v = expectation_now(gamma_A); break;
        case kSpreadGammaB: v = expectation_now(gamma_B); break;
        case kSpreadVegaA: v = central(a, vol_A, kBump, expectation_of(cond_call)); break;
        case kSpreadVegaB: v = central(a, vol_B, kBump, expectation_of(cond_call)); break;
        case kSpreadCorrelation:
            v = central(a, shift<&Legs::rho>, kCorrelBump, expectation_of(cond_call));
            break;
        case kSpreadRate: {
            // d(dfr S)/dr with the discount factor's share in closed form: dfr0 dS/dr - T C0.
            const double C0 = expectation_now(cond_call);
            const double dfr0 = state.dfr;
            const double slope = central(a, shift_rates, kBump, sum_of(cond_call));
            v = dfr0 * slope / kSqrtPi - a.T * C0;
            break;
        }
        case kSpreadTheta: v = time_decay(a, cond_call); break;
        case kSpreadCharmA: v = time_decay(a, delta_A); break;
        case kSpreadCharmB: v = time_decay(a, delta_B); break;
        case kSpreadCrossGamma:
            v = central(a, shift<&Legs::B2>, kBump, expectation_of(cond_delta_first));
            break;
        case kSpreadVannaAA: v = central(a, vol_A, kBump, expectation_of(delta_A)); break;
        case kSpreadVannaBB: v = central(a, vol_B, kBump, expectation_of(delta_B)); break;
        case kSpreadVannaBA: v = central(a, vol_A, kBump, expectation_of(delta_B)); break;
        case kSpreadVannaAB: v = central(a, vol_B, kBump, expectation_of(delta_A)); break;
        default: return kSpreadUnknownOutput;
    }
    return call ? v : put_from_call(v, RetType, !flip);
}

double spread_perfect(double A, double B, double K, double r, double qA, double qB, double sigA,
                      double sigB, double rho, double T, int OptType, int RetType) {
    const Legs a{A, B, K, r, qA, qB, sigA, sigB, rho, T};
    const auto f = [OptType](const Legs& x) { return perfect_value(x, OptType); };
    const auto delta_A = [&f](const Legs& x) { return central(x, shift<&Legs::A1>, kBump, f); };
    const auto delta_B = [&f](const Legs& x) { return central(x, shift<&Legs::B2>, kBump, f); };
    // Volatilities and time are bumped relatively.
    const double hA = sigA * kBump, hB = sigB * kBump, hT = T * kBump;
    switch (RetType) {
        case kSpreadValue: return f(a);
        case kSpreadDeltaA: return delta_A(a);
        case kSpreadDeltaB: return delta_B(a);
        case kSpreadGammaA: return second(a, shift<&Legs::A1>, kBump, f);
        case kSpreadGammaB: return second(a, shift<&Legs::B2>, kBump, f);
        case kSpreadVegaA: return central(a, shift<&Legs::s1>, hA, f);
        case kSpreadVegaB: return central(a, shift<&Legs::s2>, hB, f);
        case kSpreadCorrelation: return 0.0;  // the one-factor model has no correlation to move
        case kSpreadRate: return central(a, shift_rates, kBump, f);
        case kSpreadTheta: return -central(a, shift<&Legs::T>, hT, f);
        case kSpreadCharmA: return -central(a, shift<&Legs::T>, hT, delta_A);
        case kSpreadCharmB: return -central(a, shift<&Legs::T>, hT, delta_B);
        case kSpreadCrossGamma: return cross(a, shift<&Legs::A1>, shift<&Legs::B2>, kBump, f);
        case kSpreadVannaAA: return central(a, shift<&Legs::s1>, hA, delta_A);
        case kSpreadVannaBB: return central(a, shift<&Legs::s2>, hB, delta_B);
        case kSpreadVannaBA: return central(a, shift<&Legs::s1>, hA, delta_B);
        case kSpreadVannaAB: return central(a, shift<&Legs::s2>, hB, delta_A);
        default: return kSpreadUnknownOutput;
    }
}

double spread_perfect_value(double A, double B, double K, double r, double qA, double qB,
                            double sigA, double sigB, double rho, double T, int OptType) {
    return perfect_value(Legs{A, B, K, r, qA, qB, sigA, sigB, rho, T}, OptType);
}

double sprdopt(double A, double B, double K, double r, double sigA, double sigB, double rho,
               double T, int OptType, int RetType) {
    return spread_entry(A, B, K, r, r, r, sigA, sigB, rho, T, OptType, RetType, true);
}

double sprdopt_carry(double A, double B, double K, double r, double qA, double qB, double sigA,
                     double sigB, double rho, double T, int OptType, int RetType) {
    return spread_entry(A, B, K, r, qA, qB, sigA, sigB, rho, T, OptType, RetType, false);
}
