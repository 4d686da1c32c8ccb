// Quanto options: each Qtype is the European formula on a transformed spot, strike, rates and
// volatility times a multiplier, so most sensitivities are European ones times a factor; the
// rest are three-point differences of the value. The four kinds follow Reiner, "Quanto
// mechanics", Risk 1992.
#include "models/twoasset/quanto_option.h"

#include <cmath>

#include "models/vanilla/european.h"

namespace {

// A foreign rate at or below this is raised by it before it divides anything.
constexpr double kRateGuard = 1e-15;
constexpr double kRaise1 = 1.0001;  // the two relative raises of a three-point difference
constexpr double kRaise2 = 1.0002;
constexpr double kRaiseStep = 0.0001;
constexpr double kUnprovided = 0.0;

enum QuantoOutput {
    kValue = 0,
    kDeltaS = 1,
    kDeltaX = 2,
    kGammaS = 3,
    kGammaX = 4,
    kCrossGamma = 5,
    kVega = 6,
    kFxVega = 7,
    kTheta = 8,
    kDomesticRho = 9,
    kForeignRho = 10,
    kCorrelSensitivity = 11,
};

// Forward three-point difference of f at p: (4 f(p + h) - 3 f(p) - f(p + 2h)) / 2h with
// h = 0.0001 p, or h = 0.0001 at p = 0, where a relative step would vanish.
template <class Value>
double three_point_slope(const Value& f, double p) {
    if (p == 0) return (4 * f(kRaiseStep) - 3 * f(p) - f(2 * kRaiseStep)) / (2 * kRaiseStep);
    return (4 * f(p * kRaise1) - 3 * f(p) - f(p * kRaise2)) / ((p + p) * kRaiseStep);
}

}  // namespace

double quanto(double X, double S, double K, double rd, double rf, double q, double sigma,
              double sigma_x, double rho, double T, int opt_type, int qtype, int ret) {
    // The volatility of the product S*X, and the guarded foreign rate.
    const double sigma_c = std::sqrt(sigma * sigma + sigma_x * sigma_x + 2 * rho * sigma * sigma_x);
    const double rf_g = rf <= kRateGuard ? rf + kRateGuard : rf;
    const auto qa_of = [&](double rd_, double sigma_, double rho_) {
        return rd_ * q * rho_ * sigma_ * sigma_x / rf_g;
    };
    const double qa = qa_of(rd, sigma, rho);
    const auto eg = [&](double s, double k, double r_, double q_, double v, int selector) {
        return euro_greeks(s, k, T, r_, q_, v, opt_type, selector);
    };
    switch (qtype) {
        case kQuantoForeign: {
            const auto g = [&](int sel) { return eg(S, K, rf, q, sigma, sel); };
            switch (ret) {
                case kValue: return X * g(kEuroValue);
                case kDeltaS: return X * g(kEuroDelta);
                case kDeltaX: return g(kEuroValue);
                case kGammaS: return X * g(kEuroGamma);
                case kCrossGamma: return g(kEuroDelta);
                case kVega: return X * g(kEuroVega);
                case kTheta: return X * g(kEuroTheta);
                case kForeignRho: return X * g(kEuroRho);
                default: return kUnprovided;
            }
        }
        case kQuantoProduct: {
            const auto g = [&](int sel) { return eg(S * X, K, rd, q, sigma_c, sel); };
            switch (ret) {
                case kValue: return g(kEuroValue);
                case kDeltaS: return X * g(kEuroDelta);
                case kDeltaX: return S * g(kEuroDelta);
                case kGammaS: return X * X * g(kEuroGamma);
                case kGammaX: return S * S * g(kEuroGamma);
                case kCrossGamma: return g(kEuroDelta) + X * S * g(kEuroGamma);
                case kVega: return g(kEuroVega) * (rho * sigma_x + sigma) / sigma_c;
                case kFxVega: return g(kEuroVega) * (rho * sigma + sigma_x) / sigma_c;
                case kTheta: return g(kEuroTheta);
                case kDomesticRho: return g(kEuroRho);
                case kCorrelSensitivity: return g(kEuroVega) * sigma_x * sigma / sigma_c;
                default: return kUnprovided;
            }
        }
        case kQuantoProductForeignStrike: {
            const auto g = [&](int sel) { return eg(S * X, K * X, rd, qa, sigma, sel); };
            // The value with one of rd, sigma, rho replaced, qa following it.
            const auto value_at = [&](double rd_, double sigma_, double rho_) {
                return eg(S * X, K * X, rd_, qa_of(rd_, sigma_, rho_), sigma_, kEuroValue);
            };
            switch (ret) {
                case kValue: return g(kEuroValue);
                case kDeltaS: return X * g(kEuroDelta);
                // The value is X times a function of S: its second derivative in S carries X^2.
                case kGammaS: return X * X * g(kEuroGamma);
                case kVega:
                    return three_point_slope([&](double p) { return value_at(rd, p, rho); }, sigma);
                case kTheta: return g(kEuroTheta);
                case kDomesticRho:
                    return three_point_slope([&](double p) { return value_at(p, sigma, rho); }, rd);
                case kCorrelSensitivity:
                    return three_point_slope([&](double p) { return value_at(rd, sigma, p); }, rho);
                default: return kUnprovided;
            }
        }
        case kQuantoRateScaled: {
            // The rate argument is qa and the yield q.
            const auto g = [&](int sel) { return eg(X, K, qa, q, sigma_x, sel); };
            switch (ret) {
                case kValue: return S * g(kEuroValue);
                case kDeltaS: return g(kEuroValue);
                case kDeltaX: return S * g(kEuroDelta);
                case kGammaX: return S * g(kEuroGamma);
                case kCrossGamma: return g(kEuroDelta);
                // The rest move qa = rd q rho sigma sigma_x / rf: rho of the rate argument times
                // the derivative of qa.
                case kVega: return S * g(kEuroRho) * (rd * q * rho * sigma_x / rf_g);
                case kFxVega:
                    return S * g(kEuroRho) * (rd * q * rho * sigma / rf_g) + S * g(kEuroVega);
                case kTheta: return S * g(kEuroTheta);
                case kDomesticRho: return S * g(kEuroRho) * (q * rho * sigma * sigma_x / rf_g);
                case kForeignRho:
                    return S * g(kEuroRho) * (-rd * q * rho * sigma * sigma_x / (rf_g * rf_g));
                case kCorrelSensitivity: return S * g(kEuroRho) * (rd * q * sigma * sigma_x / rf_g);
                default: return kUnprovided;
            }
        }
        default: return kUnprovided;
    }
}
