// European options: Black-Scholes-Merton with a continuous yield (Merton 1973), Black's
// formula on a forward (Black 1976), and a pricer on the three-term normal approximation.
#include "models/vanilla/european.h"

#include <cmath>

#include "numerics/normal.h"
#include "numerics/report.h"
#include "models/day_count.h"

namespace {

// Every closed form divides by sigma * sqrt(T) and the change of delta with volatility also
// divides by sigma, so euro_greeks prices any sigma of 0 or less at this floor to keep the results
// finite.
constexpr double kSigmaFloor = 0.00001;
constexpr double kSqrt2Pi = 2.5066282746310002;  // full precision: the densities here
constexpr double kBreakevenTolerance = 0.0001;
// The tolerance is on the price gap |target - price|, not on the width of the forward bracket; the
// step count is the cap before breakeven falls back to a bound of its bracket.
constexpr int kBreakevenMaxSteps = 10001;

// Standard normal density; gamma, vega, theta and both delta changes read it at d1, so the price
// alone never computes it.
double phi(double x) { return std::exp(-x * x / 2.0) / kSqrt2Pi; }

// The quantities every closed form here shares.
struct Terms {
    // sqrt_t = sqrt(T), s_t = sigma sqrt(T), w = r - q + sigma^2 / 2, and disc_q and disc_r are
    // the discount factors exp(-qT) and exp(-rT). Example: S = K = 100, T = 1, r = 0.05, q = 0.02,
    // sigma = 0.2 give w = 0.05, d1 = 0.05 / 0.2 = 0.25 and d2 = 0.05.
    double sqrt_t, s_t, d1, d2, disc_q, disc_r, w;
};

// Needs T > 0 and sigma > 0, or s_t is 0 and d1 is infinite or NaN; a negative S or K makes log(S
// / K) NaN, and the NaN carries into every output.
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

// N(d1), N(d2) for a call; N(-d1), N(-d2) for a put, with -d1 computed directly.
struct Probabilities {
    double n1, n2;
};

// The put side sets x = -d1, so n1 = N(-d1) and n2 = N(s_t - d1) = N(-d2).
Probabilities probabilities(const Terms& m, bool call) {
    if (call) return {norm_cdf(m.d1), norm_cdf(m.d2)};
    const double x = -m.d1;
    return {norm_cdf(x), norm_cdf(m.s_t + x)};
}

// p must come from probabilities() with the same call flag, because the put formula expects N(-d1)
// and N(-d2) in n1 and n2.
double value_of(const Terms& m, double S, double K, bool call, const Probabilities& p) {
    return call ? m.disc_q * S * p.n1 - m.disc_r * K * p.n2 : m.disc_r * K * p.n2 - m.disc_q * S * p.n1;
}

// One closed-form output (selectors 0..8); no floors, no expiry branch. Only what the selector
// needs is computed: the price alone costs two normal probabilities and no density.
double euro_output(double S, double K, double T, double r, double q, double sigma, bool call,
                   int selector) {
    const Terms m = terms(S, K, T, r, q, sigma);
    // Delta, rho and delta-decay change sign between call and put; gamma, vega and the change of
    // delta with sigma are the same for both and take no sign.
    const double sign = call ? 1.0 : -1.0;
    switch (selector) {
        case kEuroValue: return value_of(m, S, K, call, probabilities(m, call));
        case kEuroMinusTValue: return -T * value_of(m, S, K, call, probabilities(m, call));
        case kEuroDelta: return sign * m.disc_q * probabilities(m, call).n1;
        case kEuroRho: return sign * K * T * m.disc_r * probabilities(m, call).n2;
        case kEuroGamma: return m.disc_q * phi(m.d1) / (S * m.s_t);
        case kEuroVega: return m.sqrt_t * S * m.disc_q * phi(m.d1);
        // sqrt_t - d1 / sigma equals -d2 / sigma, so this is -exp(-qT) phi(d1) d2 / sigma.
        case kEuroDeltaVol: return (m.sqrt_t - m.d1 / sigma) * m.disc_q * phi(m.d1);
        // Value lost per year as time to expiry shrinks: the shared volatility decay plus the
        // yield and rate terms, with their signs flipped for a put.
        case kEuroTheta: {
            const Probabilities p = probabilities(m, call);
            const double decay = m.disc_q * S * phi(m.d1) * sigma / (2 * m.sqrt_t);
            return call ? -decay + q * S * m.disc_q * p.n1 - r * K * m.disc_r * p.n2
                        : r * K * m.disc_r * p.n2 - decay - q * S * m.disc_q * p.n1;
        }
        case kEuroDeltaDecay: {
            const double drift = phi(m.d1) * (m.w - std::log(S / K) / T) / (2 * m.s_t);
            return -m.disc_q * (drift - sign * q * probabilities(m, call).n1);
        }
        // A selector outside 0..8 gets the marker 99, not an error; FOREXCH's RetType 8 arrives
        // here as selector 9.
        default: return kEuroUnknownSelector;
    }
}

// Converts days to years but has neither the expiry branch nor the sigma floor of euro_greeks, so
// days and sigma must be positive. Each output rebuilds its own Terms, and out must hold seven
// doubles.
double greeks_into(double S, double K, double days, double r, double q, double sigma, bool call,
                   double* out) {
    const double T = days / kDaysPerYear;
    // The order the callers read: delta, gamma, vega, rho, theta, -T*value, change of delta.
    constexpr int kOrder[7] = {kEuroDelta, kEuroGamma, kEuroVega, kEuroRho,
                               kEuroTheta, kEuroMinusTValue, kEuroDeltaVol};
    for (int i = 0; i < 7; ++i) out[i] = euro_output(S, K, T, r, q, sigma, call, kOrder[i]);
    return euro_output(S, K, T, r, q, sigma, call, kEuroValue);
}

template <class Price, class Rising>
double breakeven(Price price_at, Rising price_rises_with_forward, double target, double lo,
                 double hi) {
    // The original bounds are kept for the fallback at the end.
    const double lo0 = lo, hi0 = hi;
    double mid = (lo + hi) / 2;
    for (int step = 0; step < kBreakevenMaxSteps; ++step) {
        const double price = price_at(mid);
        // If the price rises with the forward and the price at mid is above the target, the root
        // lies below mid, so hi moves down; a falling price reverses the test. When the price
        // equals the target, neither bound moves.
        const bool move_hi_down = price_rises_with_forward ? price > target : price < target;
        const bool move_lo_up = price_rises_with_forward ? price < target : price > target;
        if (move_hi_down) {
            hi = mid;
        } else if (move_lo_up) {
            lo = mid;
        }
        // The mid returned is the one just priced, not the midpoint of the narrowed bracket.
        if (std::fabs(target - price) < kBreakevenTolerance) return mid;
        mid = (lo + hi) / 2;
    }
    // If lo never moved, every price sat on the hi side of the target, so lo0 is returned; if lo
    // moved even once, hi0 is returned. Example: for a call whose target is above every price in
    // the bracket, lo rises at each step and the result is hi0.
    return lo == lo0 ? lo0 : hi0;
}

}  // namespace

double euro_greeks(double S, double K, double T, double r, double q, double sigma, int call,
                   int selector) {
    // At or after expiry the value is the intrinsic payoff, e.g. a put with K = 100 and S = 90
    // gives 10, and every sensitivity is 0.
    if (T <= 0) {
        if (selector != kEuroValue) return 0.0;
        const double diff = call ? S - K : K - S;
        return diff > 0 ? diff : 0.0;
    }
    if (sigma <= 0) sigma = kSigmaFloor;
    return euro_output(S, K, T, r, q, sigma, call != 0, selector);
}

// No floor and no expiry branch: T and sigma must be positive.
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

// F is already a forward, so d1 holds no rate term and r only discounts the payoff.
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
    // x is -d1, so s_t + x is -d2, the same form that probabilities() uses for a put.
    const double x = (std::log(F / K) + sigma * sigma / 2 * T) / (-s_t);
    return std::exp(-r * T) * (K * norm_cdf(s_t + x) - F * norm_cdf(x));
}

// The call price rises with F, so a target above the price at mid moves lo up; [lo, hi] must
// bracket the root, or breakeven returns a bound.
double black_call_breakeven(double target, double K, double days, double r, double sigma,
                            double lo, double hi) {
    return breakeven([&](double f) { return black_call(f, K, days, r, sigma); }, true, target,
                     lo, hi);
}

// The put price falls as F rises, hence false.
double black_put_breakeven(double target, double K, double days, double r, double sigma,
                           double lo, double hi) {
    return breakeven([&](double f) { return black_put(f, K, days, r, sigma); }, false, target,
                     lo, hi);
}

double bseuro(int type, double S, double K, double mult, double T, double sigma, double r,
              double q) {
    // norm_cdf3 on norm_poly3 replaces norm_cdf, so values can differ slightly from bs_call and
    // bs_put.
    const auto n3 = [](double x) { return norm_cdf3(x, norm_poly3(x)); };
    // sigma sqrt(T) = 0 makes d1 and x1 divide by zero; european_value in the implied-volatility
    // code catches that case before calling here.
    const double s_t = sigma * std::sqrt(T);
    const double d1 = (std::log(S / K) + (r - q + sigma * sigma / 2) * T) / s_t;
    const double d2 = d1 - s_t;
    const double call = std::exp(-q * T) * S * n3(d1) - std::exp(-r * T) * K * n3(d2);
    // x1 is -d1 and x2 is -d2. Both the call and the put are priced whatever the type, since the
    // straddle needs both.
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
