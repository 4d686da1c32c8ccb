// European options: Black-Scholes-Merton with a continuous yield (Merton 1973), Black's
// formula on a forward (Black 1976), and a pricer on the three-term normal approximation.
#include "models/vanilla/european.h"

#include <cmath>

#include "numerics/normal.h"
#include "numerics/report.h"

namespace {

constexpr double kDaysPerYear = 365.25;
constexpr double kSigmaFloor = 0.00001;
constexpr double kSqrt2Pi = 2.5066282746310002;  // full precision: the densities here
constexpr double kBreakevenTolerance = 0.0001;
constexpr int kBreakevenMaxSteps = 10001;

double phi(double x) { return std::exp(-x * x / 2.0) / kSqrt2Pi; }

// The quantities every closed form here shares.
struct Terms {
    double sqrt_t, s_t, d1, d2, disc_q, disc_r, w;
};

Terms terms(double S, double K, double T, double r, double q, double sigma) {
    Terms m;
    m.sqrt_t = std::sqrt(T);
    m.s_t = m.sqrt_t * sigma;
    m.w = r - q + sigma * sigma / 2;
    m.d1 = (std::log(S / K) + m.w * T) / m.s_t;
    m.d2 = m.d1 - m.s_t;
    m.disc_q = std::exp(-q * T);
    m.disc_r = std::exp(-r * T);
    return m;
}

// Value and every closed-form sensitivity; no floors, no expiry branch.
struct EuroOutputs {
    double value, delta, gamma, vega, theta, rho, delta_vol, delta_decay;
};

EuroOutputs euro_outputs(double S, double K, double T, double r, double q, double sigma,
                         bool call) {
    const Terms m = terms(S, K, T, r, q, sigma);
    const double pd1 = phi(m.d1);
    EuroOutputs o;
    // For a call n1, n2 are N(d1), N(d2); for a put N(-d1), N(-d2), with -d1 computed directly.
    double n1, n2;
    if (call) {
        n1 = norm_cdf(m.d1);
        n2 = norm_cdf(m.d2);
        o.value = m.disc_q * S * n1 - m.disc_r * K * n2;
    } else {
        const double x = (std::log(S / K) + m.w * T) / (-m.s_t);
        n1 = norm_cdf(x);
        n2 = norm_cdf(m.s_t + x);
        o.value = m.disc_r * K * n2 - m.disc_q * S * n1;
    }
    const double sign = call ? 1.0 : -1.0;
    const double decay = m.disc_q * S * pd1 * sigma / (2 * m.sqrt_t);
    const double delta_drift = pd1 * (m.w - std::log(S / K) / T) / (2 * m.s_t);
    o.delta = sign * m.disc_q * n1;
    o.gamma = m.disc_q * pd1 / (S * m.s_t);
    o.vega = m.sqrt_t * S * m.disc_q * pd1;
    o.theta = call ? -decay + q * S * m.disc_q * n1 - r * K * m.disc_r * n2
                   : r * K * m.disc_r * n2 - decay - q * S * m.disc_q * n1;
    o.rho = sign * K * T * m.disc_r * n2;
    o.delta_vol = (m.sqrt_t - m.d1 / sigma) * m.disc_q * pd1;
    o.delta_decay = -m.disc_q * (delta_drift - sign * q * n1);
    return o;
}

double greeks_into(double S, double K, double days, double r, double q, double sigma, bool call,
                   double* out) {
    const double T = days / kDaysPerYear;
    const EuroOutputs o = euro_outputs(S, K, T, r, q, sigma, call);
    out[0] = o.delta;
    out[1] = o.gamma;
    out[2] = o.vega;
    out[3] = o.rho;
    out[4] = o.theta;
    out[5] = -T * o.value;
    out[6] = o.delta_vol;
    return o.value;
}

template <class Price, class Rising>
double breakeven(Price price_at, Rising price_rises_with_forward, double target, double lo,
                 double hi) {
    const double lo0 = lo, hi0 = hi;
    double mid = (lo + hi) / 2;
    for (int step = 0; step < kBreakevenMaxSteps; ++step) {
        const double price = price_at(mid);
        const bool move_hi_down = price_rises_with_forward ? price > target : price < target;
        const bool move_lo_up = price_rises_with_forward ? price < target : price > target;
        if (move_hi_down) {
            hi = mid;
        } else if (move_lo_up) {
            lo = mid;
        }
        if (std::fabs(target - price) < kBreakevenTolerance) return mid;
        mid = (lo + hi) / 2;
    }
    return lo == lo0 ? lo0 : hi0;
}

}  // namespace

double euro_greeks(double S, double K, double T, double r, double q, double sigma, int call,
                   int selector) {
    if (T <= 0) {
        if (selector != kEuroValue) return 0.0;
        const double diff = call ? S - K : K - S;
        return diff > 0 ? diff : 0.0;
    }
    if (sigma <= 0) sigma = kSigmaFloor;
    if (selector < kEuroValue || selector > kEuroDeltaDecay) return kEuroUnknownSelector;
    const EuroOutputs o = euro_outputs(S, K, T, r, q, sigma, call != 0);
    switch (selector) {
        case kEuroValue: return o.value;
        case kEuroDelta: return o.delta;
        case kEuroGamma: return o.gamma;
        case kEuroVega: return o.vega;
        case kEuroMinusTValue: return -T * o.value;
        case kEuroTheta: return o.theta;
        case kEuroRho: return o.rho;
        case kEuroDeltaVol: return o.delta_vol;
        default: return o.delta_decay;
    }
}

double bs_call(double S, double K, double T, double r, double q, double sigma) {
    const Terms m = terms(S, K, T, r, q, sigma);
    return m.disc_q * S * norm_cdf(m.d1) - m.disc_r * K * norm_cdf(m.d2);
}

double bs_put(double S, double K, double T, double r, double q, double sigma) {
    const Terms m = terms(S, K, T, r, q, sigma);
    return m.disc_r * K * norm_cdf(-m.d2) - m.disc_q * S * norm_cdf(-m.d1);
}

double bs_call_greeks(double S, double K, double days, double r, double q, double sigma,
                      double* out) {
    return greeks_into(S, K, days, r, q, sigma, true, out);
}

double bs_put_greeks(double S, double K, double days, double r, double q, double sigma,
                     double* out) {
    return greeks_into(S, K, days, r, q, sigma, false, out);
}

double black_call(double F, double K, double days, double r, double sigma) {
    const double T = days / kDaysPerYear;
    const double s_t = std::sqrt(T) * sigma;
    const double d1 = (std::log(F / K) + sigma * sigma / 2 * T) / s_t;
    const double d2 = d1 - s_t;
    return std::exp(-r * T) * (F * norm_cdf(d1) - K * norm_cdf(d2));
}

double black_put(double F, double K, double days, double r, double sigma) {
    const double T = days / kDaysPerYear;
    const double s_t = std::sqrt(T) * sigma;
    const double x = (std::log(F / K) + sigma * sigma / 2 * T) / (-s_t);
    return std::exp(-r * T) * (K * norm_cdf(s_t + x) - F * norm_cdf(x));
}

double black_call_breakeven(double target, double K, double days, double r, double sigma,
                            double lo, double hi) {
    return breakeven([&](double f) { return black_call(f, K, days, r, sigma); }, true, target,
                     lo, hi);
}

double black_put_breakeven(double target, double K, double days, double r, double sigma,
                           double lo, double hi) {
    return breakeven([&](double f) { return black_put(f, K, days, r, sigma); }, false, target,
                     lo, hi);
}

double bseuro(int type, double S, double K, double mult, double T, double sigma, double r,
              double q) {
    const auto n3 = [](double x) { return norm_cdf3(x, norm_poly3(x)); };
    const double s_t = sigma * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r - q + sigma * sigma / 2) * T) / s_t;
    const double d2 = d1 - s_t;
    const double call = std::exp(-q * T) * S * n3(d1) - std::exp(-r * T) * K * n3(d2);
    const double x1 = (std::log(S / K) + (r - q + sigma * sigma / 2) * T) / (-sigma * std::sqrt(T));
    const double x2 = sigma * std::sqrt(T) + x1;
    const double put = std::exp(-r * T) * K * n3(x2) - std::exp(-q * T) * S * n3(x1);
    switch (type) {
        case 1: return mult * call;
        case 0: return mult * put;
        case 2: return mult * (call + put);
        default: report_error_text("Error in bseuro\n"); return 0.0;
    }
}
