// Compound options (Geske 1979, Rubinstein 1991) with the bivariate normal distribution; the
// critical price at the first expiry comes from the under option's value with rate and yield,
// solved by bisection on Black's formula over its forward. Sensitivities by bumping one input
// and revaluing.
#include "models/path/compound_option.h"

#include <cmath>

#include "models/path/relative_bump.h"
#include "models/vanilla/european.h"
#include "numerics/normal.h"
#include "models/day_count.h"

namespace {

constexpr RelativeBump kBump = {1.001, 0.999, 0.001};
constexpr double kCriticalLow = 1e-12;  // bracket of the critical price
constexpr double kCriticalHigh = 1e8;
constexpr double kThetaStepDays = 0.001;
constexpr double kShortThetaStepDays = 1e-6;  // when the first expiry is closer than one step
constexpr double kUnknownOutput = 0.0;

enum CompoundType { kCallOnCall = 1, kPutOnCall = 2, kCallOnPut = 3, kPutOnPut = 4 };

}  // namespace

double cmpdv_value(double S, double K1, double K2, double time_over, double time_under, double r,
                   double q, double sigma_fwd, double sigma, int opt_type) {
    const double T1 = time_over / kDaysPerYear;
    const double T2 = time_under / kDaysPerYear;
    const double variance = (sigma * sigma * T2 - sigma_fwd * sigma_fwd * (T2 - T1)) / T1;
    if (variance < 0) return kCompoundNegativeVariance;
    const double sigma1 = std::sqrt(variance);
    if (opt_type == kCompoundFirstPeriodVol) return sigma1;
    if (opt_type < kCallOnCall || opt_type > kPutOnPut) return kCompoundUnknownType;

    // The price at the first expiry at which the under option is worth K1. With rate r and
    // yield q the under option's Black-Scholes value at a price x is Black's value at the forward
    // x e^((r - q) tau), so the forward that breaks even is brought back to a price: the same
    // scale as S in a1 below.
    const double days_between = time_under - time_over;
    const double critical_forward =
        opt_type < kCallOnPut
            ? black_call_breakeven(K1, K2, days_between, r, sigma_fwd, kCriticalLow, kCriticalHigh)
            : black_put_breakeven(K1, K2, days_between, r, sigma_fwd, kCriticalLow, kCriticalHigh);
    const double critical = critical_forward * std::exp(-(r - q) * days_between / kDaysPerYear);

    const double s1 = sigma1 * std::sqrt(T1);
    const double s2 = sigma * std::sqrt(T2);
    const double a1 = (std::log(S / critical) + T1 * (r - q + sigma1 * sigma1 / 2)) / s1;
    const double a2 = a1 - s1;
    const double b1 = (std::log(S / K2) + T2 * (r - q + sigma * sigma / 2)) / s2;
    const double b2 = b1 - s2;
    const double rho = sigma1 * std::sqrt(T1 / T2) / sigma;
    const double dq2 = std::exp(-q * T2), dr2 = std::exp(-r * T2), dr1 = std::exp(-r * T1);
    switch (opt_type) {
        case kCallOnCall:
            return S * dq2 * binorm(a1, b1, rho) - K2 * dr2 * binorm(a2, b2, rho) - K1 * dr1 * norm_cdf(a2);
        case kPutOnCall:
            return K2 * dr2 * binorm(-a2, b2, -rho) - S * dq2 * binorm(-a1, b1, -rho) + K1 * dr1 * norm_cdf(-a2);
        case kCallOnPut:
            return K2 * dr2 * binorm(-a2, -b2, rho) - S * dq2 * binorm(-a1, -b1, rho) - K1 * dr1 * norm_cdf(-a2);
        default:
            return S * dq2 * binorm(a1, -b1, -rho) - K2 * dr2 * binorm(a2, -b2, -rho) + K1 * dr1 * norm_cdf(a2);
    }
}

double cmpdv(double S, double K1, double K2, double time_over, double time_under, double r,
             double q, double sigma_fwd, double sigma, int opt_type, int ret_type) {
    if (ret_type < 0 || ret_type > 5) return kUnknownOutput;
    auto value = [&](double s, double t1, double t2, double rr, double qq, double vf, double v) {
        return cmpdv_value(s, K1, K2, t1, t2, rr, qq, vf, v, opt_type);
    };
    const double v0 = value(S, time_over, time_under, r, q, sigma_fwd, sigma);
    const auto at_price = [&](double s) { return value(s, time_over, time_under, r, q, sigma_fwd, sigma); };
    switch (ret_type) {
        case 0: return v0;
        case 1: return bumped_slope(at_price, S, v0, kBump);
        case 2: return bumped_curvature(at_price, S, v0, kBump);
        case 3: {
            // Both volatilities scaled; the step is measured on Vol alone.
            const auto at_vol = [&](double v) {
                return value(S, time_over, time_under, r, q, sigma_fwd * kBump.up, v);
            };
            return bumped_slope(at_vol, sigma, v0, kBump);
        }
        case 4: {
            const auto at_rates = [&](double rr, double qq) {
                return value(S, time_over, time_under, rr, qq, sigma_fwd, sigma);
            };
            return bumped_rate_slope(at_rates, r, q, v0, r, kBump);
        }
        default: {
            const double h = time_over > kThetaStepDays ? kThetaStepDays : kShortThetaStepDays;
            return (value(S, time_over - h, time_under - h, r, q, sigma_fwd, sigma) - v0) / h * kDaysPerYear;
        }
    }
}
