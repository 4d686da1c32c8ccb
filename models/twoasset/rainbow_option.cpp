// Rainbow options in closed form with the bivariate normal: the claim on max(A_T, B_T, K)
// (Stulz 1982, Johnson 1987), the exchange option (Margrabe 1978), and the calls and puts on the
// maximum and minimum from them by parity; sensitivities by relative bumps of 0.1 %.
#include "models/twoasset/rainbow_option.h"

#include <algorithm>
#include <cmath>

#include "models/vanilla/european.h"
#include "numerics/normal.h"
#include "models/day_count.h"

namespace {

constexpr double kBump = 0.001;  // relative size of every bump
constexpr double kBumpUp = 1.001;
constexpr double kBumpDown = 0.999;
constexpr double kCorrelFromZero = 0.001;  // where the correlation moves to from exactly zero
constexpr double kUnknownOutput = 0.0;

enum RainbowOutput {
    kValue = 0,
    kDeltaA = 1,
    kDeltaB = 2,
    kGammaA = 3,
    kGammaB = 4,
    kCrossGamma = 5,
    kVegaA = 6,
    kVegaB = 7,
    kCorrelSensitivity = 8,
    kRateSensitivity = 9,
    kTheta = 10,
};

// The payoff on today's prices: what the claim is worth at expiry.
double payoff(double A, double B, double K, int type) {
    const double best = std::max(A, B), worst = std::min(A, B);
    switch (type) {
        case kRainbowCallOnMax: return std::max(best - K, 0.0);
        case kRainbowCallOnMin: return std::max(worst - K, 0.0);
        case kRainbowPutOnMax: return std::max(K - best, 0.0);
        case kRainbowPutOnMin: return std::max(K - worst, 0.0);
        case kRainbowExchange: return std::max(A - B, 0.0);
        default: return std::max(best, K);
    }
}

// The inputs of one valuation, so that a bump moves one member and revalues the rest as given.
struct Inputs {
    double A, B, K, r, qA, qB, T, sA, sB, rho;
    int type;
};

double value(const Inputs& x) {
    return rbow_value(x.A, x.B, x.K, x.r, x.qA, x.qB, x.T, x.sA, x.sB, x.rho, x.type);
}

Inputs scaled(Inputs x, double Inputs::*p, double factor) {
    x.*p *= factor;
    return x;
}

// One-sided first difference: the moved valuation against f0 over the move h.
double slope(const Inputs& moved, double f0, double h) { return (value(moved) - f0) / h; }

// Two-sided second difference in one input, relative step 0.1 %.
double curvature(const Inputs& x, double f0, double Inputs::*p) {
    return (value(scaled(x, p, kBumpUp)) + value(scaled(x, p, kBumpDown)) - 2 * f0) /
           (x.*p * (x.*p * kBump) * kBump);
}

// Mixed second difference in A and B from the four corners of the relative bumps.
double cross_curvature(const Inputs& x) {
    const auto corner = [&](double fa, double fb) {
        return value(scaled(scaled(x, &Inputs::A, fa), &Inputs::B, fb));
    };
    return (corner(kBumpUp, kBumpUp) + corner(kBumpDown, kBumpDown) - corner(kBumpUp, kBumpDown) -
            corner(kBumpDown, kBumpUp)) /
           (x.B * (x.A * 4 * kBump) * kBump);
}

}  // namespace

double rbow_value(double A, double B, double K, double r, double qA, double qB, double T,
                  double sA, double sB, double rho, int type) {
    if (type < kRainbowCallOnMax || type > kRainbowBestOfCash) return kRainbowUnknownType;
    if (T <= 0) return payoff(A, B, K, type);
    const double v = std::sqrt(sA * sA + sB * sB - sB * sA * 2 * rho);
    const double sqrt_t = std::sqrt(T);
    const double s = v * sqrt_t;
    const double DA = A * std::exp(-qA * T);
    const double DB = B * std::exp(-qB * T);
    const double DK = K * std::exp(-r * T);
    // X: the claim on max(A_T, B_T); R: on max(A_T, B_T, K), which is X when K = 0.
    double X = 0, R = 0;
    if (v == 0) {
        // Equal volatilities, correlation 1: the ratio of the two prices is certain, so the two
        // are one asset and the better of them is the one whose discounted price is ahead. The
        // formulas below would divide by the ratio's volatility.
        if (type == kRainbowExchange) return std::max(DA - DB, 0.0);
        X = std::max(DA, DB);
        const double call_on_better =
            DA >= DB ? bs_call(A, K, T, r, qA, sA) : bs_call(B, K, T, r, qB, sB);
        R = K != 0 ? call_on_better + DK : X;
    } else {
        // The exchange option: A for B at expiry.
        const double g = (std::log(A / B) + (qB - qA + v * v / 2) * T) / s;
        const double j = g - s;
        if (type == kRainbowExchange) return norm_cdf(g) * DA - norm_cdf(j) * DB;
        X = norm_cdf(g) * DA + DB - norm_cdf(j) * DB;
        R = X;
        if (K != 0) {
            const double g_b = (std::log(B / A) + (v * v / 2 + qA - qB) * T) / s;
            const double d1A = (std::log(A / K) + T * (r - qA + sA * sA / 2)) / (sA * sqrt_t);
            const double d1B = (std::log(B / K) + T * (r - qB + sB * sB / 2)) / (sB * sqrt_t);
            // The correlation of each price with the ratio: +-1 exactly when rho is +-1, where
            // rounding would leave it a hair inside or outside and the bivariate normal, whose
            // reflections are not finite that close to +-1, would give no value.
            const auto correlation = [&](double c) {
                if (std::fabs(rho) == 1) return c < 0 ? -1.0 : 1.0;
                return std::clamp(c, -1.0, 1.0);
            };
            R = binorm(-(d1A - sA * sqrt_t), -(d1B - sB * sqrt_t), rho) * DK +
                (norm_cdf(g_b) - binorm(-d1B, g_b, correlation((rho * sA - sB) / v))) * DB +
                (norm_cdf(g) - binorm(-d1A, g, correlation((rho * sB - sA) / v))) * DA;
        }
    }
    const double call_on_max = R - DK;
    const auto call_on_min = [&] {
        return bs_call(A, K, T, r, qA, sA) + bs_call(B, K, T, r, qB, sB) - call_on_max;
    };
    switch (type) {
        case kRainbowCallOnMax: return call_on_max;
        case kRainbowCallOnMin: return call_on_min();
        case kRainbowPutOnMax: return call_on_max + (DK - X);
        case kRainbowPutOnMin: return DK - (DB + DA - X) + call_on_min();
        default: return R;
    }
}

double rbow(double A, double B, double K, double r, double qA, double qB, double days, double sA,
            double sB, double rho, int type, int ret) {
    const Inputs x{A, B, K, r, qA, qB, days / kDaysPerYear, sA, sB, rho, type};
    if (ret < kValue || ret > kTheta) return kUnknownOutput;
    // At expiry only the payoff is left, and it has no sensitivities here.
    if (x.T <= 0 && ret != kValue) return 0.0;
    if (ret == kCrossGamma) return cross_curvature(x);
    if (ret == kRateSensitivity && r == 0) return 0.0;
    const double f0 = value(x);
    switch (ret) {
        case kValue: return f0;
        case kDeltaA: return slope(scaled(x, &Inputs::A, kBumpUp), f0, A * kBump);
        case kDeltaB: return slope(scaled(x, &Inputs::B, kBumpUp), f0, B * kBump);
        case kGammaA: return curvature(x, f0, &Inputs::A);
        case kGammaB: return curvature(x, f0, &Inputs::B);
        case kVegaA: return slope(scaled(x, &Inputs::sA, kBumpUp), f0, sA * kBump);
        case kVegaB: return slope(scaled(x, &Inputs::sB, kBumpUp), f0, sB * kBump);
        case kCorrelSensitivity: {
            // Moved down, toward zero, so that a correlation of +-1 stays inside its range.
            if (rho != 0) return slope(scaled(x, &Inputs::rho, kBumpDown), f0, -kBump * rho);
            Inputs moved = x;
            moved.rho = kCorrelFromZero;
            return slope(moved, f0, kCorrelFromZero);
        }
        case kRateSensitivity: {
            // All three rates shift by 0.1 % of r: the callers pass one rate for all three, which
            // moves to 1.001 r, and distinct carry rates move in parallel with it.
            const double h = r * kBump;
            Inputs moved = x;
            moved.r += h;
            moved.qA += h;
            moved.qB += h;
            return slope(moved, f0, h);
        }
        default: return -slope(scaled(x, &Inputs::T, kBumpUp), f0, x.T * kBump);
    }
}
