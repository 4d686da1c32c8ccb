// Payoff variants of the European option, all on the Black-Scholes-Merton model with a
// continuous yield: cash-or-nothing digitals (Reiner and Rubinstein 1991), cash-on-delivery
// (contingent premium) options, Boston options and combinations of two European options.
#include "models/path/payoff_variants.h"

#include <cmath>

#include "models/path/relative_bump.h"
#include "models/vanilla/european.h"
#include "numerics/normal.h"
#include "models/day_count.h"

namespace {

constexpr double kOneDayInYears = 1.0 / kDaysPerYear;  // 0.0027378507871321013
constexpr double kOneDay = 1.0;
constexpr RelativeBump kDigitalBump = {1.0001, 0.9999, 0.0001};
constexpr RelativeBump kCodBump = {1.00001, 0.99999, 0.00001};
constexpr double kDigitalUnknownOutput = 0.0;

constexpr double kBostLowStrike = 0.01;   // bracket of the strike, in multiples of the price
constexpr double kBostHighStrike = 10.0;
constexpr double kBostTolerance = 0.0001;
constexpr int kBostMaxSteps = 10000;

// COMBOPT's OptType bits.
constexpr int kCombAIsCallShift = 2;
constexpr int kCombAddBShift = 1;
constexpr int kCombBIsCallShift = 0;

struct D12 {
    double d1, d2;
};

// d1 = (ln(S/K) + (r − q + σ²/2)·T)/(σ·√T), d2 = d1 − σ·√T.
D12 d12(double S, double K, double T, double r, double q, double sigma) {
    const double s = sigma * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r - q + sigma * sigma / 2) * T) / s;
    return {d1, d1 - s};
}

int bit(int code, int shift) { return (code >> shift) & 1; }

}  // namespace

double digital_value(double S, double K, double T, double r, double q, double sigma, int is_call) {
    if (!(T > 0)) return 0.0;
    const double n2 = norm_cdf(d12(S, K, T, r, q, sigma).d2);
    return std::exp(-r * T) * (is_call ? n2 : 1 - n2);
}

double digital(double cash, double S, double K, double T, double r, double q, double sigma,
               int opt_type, int ret_type) {
    auto value = [&](double s, double t, double rr, double qq, double v) {
        return digital_value(s, K, t, rr, qq, v, opt_type);
    };
    const double v0 = value(S, T, r, q, sigma);
    const auto at_price = [&](double s) { return value(s, T, r, q, sigma); };
    double per_unit;
    switch (ret_type) {
        case 0: per_unit = v0; break;
        case 1: per_unit = bumped_slope(at_price, S, v0, kDigitalBump); break;
        case 2: per_unit = bumped_curvature(at_price, S, v0, kDigitalBump); break;
        case 3:
            per_unit = bumped_slope([&](double v) { return value(S, T, r, q, v); }, sigma, v0,
                                    kDigitalBump);
            break;
        case 4:
            per_unit = bumped_rate_slope([&](double rr, double qq) { return value(S, T, rr, qq, sigma); },
                                         r, q, v0, r, kDigitalBump);
            break;
        case 5:
            // With less than a day left the earlier value is that of an expired digital, 0.
            per_unit = (value(S, T - kOneDayInYears, r, q, sigma) - v0) / kOneDayInYears;
            break;
        default: return kDigitalUnknownOutput;
    }
    return cash * per_unit;
}

double cod_value(double S, double K, double r, double q, double sigma, double days, double premium,
                 int is_call) {
    const double T = days / kDaysPerYear;
    const D12 d = d12(S, K, T, r, q, sigma);
    const double disc_q = std::exp(-q * T), disc_r = std::exp(-r * T);
    if (is_call) return S * disc_q * norm_cdf(d.d1) - disc_r * norm_cdf(d.d2) * (K + premium);
    return S * disc_q * (norm_cdf(d.d1) - 1) - disc_r * (K - premium) * (norm_cdf(d.d2) - 1);
}

void cod(double premium, double S, double K, double r, double q, double sigma, double days,
         int opt_type, PricingResult& out) {
    auto value = [&](double s, double rr, double qq, double v, double d) {
        return cod_value(s, K, rr, qq, v, d, premium, opt_type);
    };
    const double v0 = fill_value_and_bumps(value, S, r, q, sigma, days, kCodBump, out);
    out[5] = (value(S, r, q, sigma, days - kOneDay) - v0) / kOneDayInYears;
}

double codprem(double S, double K, double r, double q, double sigma, double days, int opt_type) {
    const double T = days / kDaysPerYear;
    const double growth = std::exp((r - q) * T);
    const D12 d = d12(S, K, T, r, q, sigma);
    if (opt_type != 0) return growth * S * norm_cdf(d.d1) / norm_cdf(d.d2) - K;
    return K + S * growth * (norm_cdf(d.d1) - 1) / (1 - norm_cdf(d.d2));
}

double bost(double breakeven, double S, double T, double r, double q, double sigma, int opt_type) {
    const int call = opt_type != 0;
    // Paid at expiry: no discounting, the carry r − q kept.
    auto premium = [&](double X) { return euro_greeks(S, X, T, 0.0, q - r, sigma, call, kEuroValue); };
    // Strike plus (call) or minus (put) premium rises with the strike: bisect on it.
    double lo = kBostLowStrike * S, hi = kBostHighStrike * S, X = S;
    for (int step = 0; step < kBostMaxSteps; ++step) {
        const double v = premium(X);
        const double total = call ? X + v : X - v;
        if (total > breakeven) {
            hi = X;
        } else if (total < breakeven) {
            lo = X;
        }
        if (std::fabs(total - breakeven) < kBostTolerance) return v;
        const double next = (lo + hi) / 2;
        // The bracket has closed: every later step would repeat this one.
        if (next == X) break;
        X = next;
    }
    return kBostNoStrike;
}

double combopt(double S, double KA, double KB, double T, double r, double q, double sigma_a,
               double sigma_b, int opt_type, int ret_type) {
    const double a = euro_greeks(S, KA, T, r, q, sigma_a, bit(opt_type, kCombAIsCallShift), ret_type);
    const double b = euro_greeks(S, KB, T, r, q, sigma_b, bit(opt_type, kCombBIsCallShift), ret_type);
    return bit(opt_type, kCombAddBShift) ? a + b : a - b;
}
