// Heat option: Black's formula on the ratio A/B of two lognormal prices, whose volatility is
// that of the ratio, sqrt(sA^2 + sB^2 - 2 rho sA sB) (Margrabe 1978 for the ratio's law);
// thirteen analytic outputs.
#include "models/twoasset/heat_option.h"

#include <cmath>

#include "numerics/normal.h"

namespace {

constexpr double kVolFloor = 1e-5;
constexpr double kTwoPi = 6.283185307179586;

enum HeatOutput {
    kValue = 0,
    kDeltaA = 1,
    kDeltaB = 2,
    kGammaA = 3,
    kGammaB = 4,
    kVegaA = 5,
    kVegaB = 6,
    kCorrelSensitivity = 7,
    kRateSensitivity = 8,
    kTheta = 9,
    kDeltaDecayA = 10,
    kDeltaDecayB = 11,
    kCrossGamma = 12,
};

}  // namespace

double heat(double A, double B, double K, double r, double sA, double sB, double rho, double T,
            int opt_type, int ret) {
    const bool call = opt_type != 0;
    const double ratio = A / B;
    if (T <= 0) {
        if (ret != kValue) return 0.0;
        const double diff = call ? ratio - K : K - ratio;
        return diff > 0 ? diff : 0.0;
    }
    if (sA <= 0) sA = kVolFloor;
    const double v = std::sqrt(sB * sB + sA * sA - rho * 2 * sA * sB);
    const double sqrt_t = std::sqrt(T);
    const double s = v * sqrt_t;
    const double D = std::exp(-r * T);
    const double L = std::log(A / (B * K));
    const double d1 = (v * v / 2 * T + L) / s;
    const double d2 = d1 - s;
    const double phi = std::exp(-d1 * d1 / 2) * (1 / std::sqrt(kTwoPi));
    // The put's outputs are the call's with N(-d1), N(-d2) and the signs turned.
    const double sign = call ? 1.0 : -1.0;
    const double n1 = norm_cdf(sign * d1);
    const double n2 = norm_cdf(sign * d2);
    const double value = sign * (ratio * n1 - K * n2) * D;
    const double B3 = B * B * B;
    // Minus the change of the A delta with time to expiry, before the factor D.
    const double decay_a = sign * r * n1 / B - (phi / B) * (v * v * 0.5 - L / T) / (2 * s);
    switch (ret) {
        case kValue: return value;
        case kDeltaA: return sign * D * n1 / B;
        case kDeltaB: return -sign * D * n1 * A / (B * B);
        case kGammaA: return D * phi / (A * B * s);
        case kGammaB: return (sign * 2 * A * n1 / B3 + A * phi / (B3 * s)) * D;
        case kVegaA: return (sA - rho * sB) * ratio * D * phi * sqrt_t / v;
        case kVegaB: return (sB - rho * sA) * ratio * D * phi * sqrt_t / v;
        case kCorrelSensitivity: return (-sA * sB / v) * ratio * D * phi * sqrt_t;
        case kRateSensitivity: return -T * value;
        case kTheta:
            return ratio * r * sign * n1 * D - ratio * phi * v * D / (2 * sqrt_t) -
                   D * r * K * sign * n2;
        case kDeltaDecayA: return decay_a * D;
        // The B delta is -A/B times the A delta, and so is its decay.
        case kDeltaDecayB: return decay_a * ratio * (-D);
        case kCrossGamma: return (-sign * n1 - phi / s) * (D / (B * B));
        default: return kHeatUnknownOutput;
    }
}
