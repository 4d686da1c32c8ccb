// Average price option by geometric conditioning: the log fixings and their geometric average are
// jointly normal, so the conditional expectation of each fixing given the geometric average is in
// closed form; the call is the expectation over the geometric average above a critical point
// where the arithmetic average is taken to cross the strike.
#include "models/asian/geometric_conditioning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/asian/average_price.h"
#include "models/day_count.h"
#include "models/path/relative_bump.h"
#include "numerics/normal.h"

namespace {

constexpr double kFixingStep = 1.0 / kDaysPerYear;  // one fixing per calendar day, in years
constexpr double kCriticalFloor = 1e-16;            // keeps the critical point's logarithm finite
constexpr RelativeBump kBump = {1.001, 0.999, 0.001};
constexpr double kNoOutput = std::numeric_limits<double>::quiet_NaN();

struct Market {
    double S, K, set_price, r, q, sigma1, sigma2;
    int avg_end, avg_start, call;
};

// Fixings from avg_start to avg_end, both included; beyond int for the widest int pair.
long long window_of(const Market& m) {
    return static_cast<long long>(m.avg_end) - m.avg_start + 1;
}

bool valid_window(const Market& m) {
    const long long w = window_of(m);
    return w >= 1 && w <= kGeometricMaxWindowDays;
}

// The fixings still to come: n of them, the first t0 years from now.
struct Remaining {
    int n;
    double t0;
};

// Expected average of the n fixings from t0 on, each fixing's forward S·e^((r-q)t).
double expected_average(double S, double carry, double t0, int n) {
    if (carry == 0) return S;
    return S * std::exp(carry * t0) * std::expm1(carry * n * kFixingStep) /
           (std::expm1(carry * kFixingStep) * n);
}

// Undiscounted call on the average of the remaining fixings struck at strike > 0, by
// conditioning on their geometric average.
double conditioned_call(const Market& m, const Remaining& f, double strike, double forward) {
    const double carry = m.r - m.q;
    const double v1 = m.sigma1 * m.sigma1;
    const double v2 = m.sigma2 * m.sigma2;
    const int n = f.n;
    const double t0 = f.t0;
    const double log_S = std::log(m.S);
    const double mu = log_S + carry * (t0 + (n - 1) * kFixingStep / 2) - v1 * t0 / 2 -
                      v2 * (n - 1) * kFixingStep / 4;
    const double s2 = v1 * t0 + v2 * kFixingStep * (n - 1) * (2.0 * n - 1) / (6.0 * n);
    // No variance left: the average is its expectation.
    if (s2 <= 0) return std::max(forward - strike, 0.0);
    const double s = std::sqrt(s2);
    const double log_strike = std::log(strike);

    // Log mean, variance and covariance with the log geometric average of fixing i (1-based).
    const auto mean = [&](int i) {
        return log_S + carry * (t0 + (i - 1) * kFixingStep) - v1 * t0 / 2 -
               v2 * (i - 1) * kFixingStep / 2;
    };
    const auto variance = [&](int i) { return v1 * t0 + v2 * (i - 1) * kFixingStep; };
    const auto covariance = [&](int i) {
        return v1 * t0 + v2 * kFixingStep * ((i - 1) - i * (i - 1.0) / (2.0 * n));
    };

    double conditional_sum = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double c = covariance(i);
        conditional_sum +=
            std::exp(mean(i) + c * (log_strike - mu) / s2 + (variance(i) - c * c / s2) / 2);
    }
    double critical = 2 * strike - conditional_sum / n;
    if (critical <= 0) critical = kCriticalFloor;
    const double delta = mu - std::log(critical);

    double above = 0.0;
    for (int i = 1; i <= n; ++i) {
        above += std::exp(mean(i) + variance(i) / 2) * norm_cdf((delta + covariance(i)) / s);
    }
    return above / n - strike * norm_cdf(delta / s);
}

double price(const Market& m) {
    if (!valid_window(m)) return kNoOutput;
    if (m.avg_end < 1) return average_payoff(m.set_price, m.K, m.call);
    const int window = static_cast<int>(window_of(m));
    Remaining f{window, m.avg_start * kFixingStep};
    double strike = m.K;
    int taken = 0;
    if (m.avg_start < 0) {
        taken = -m.avg_start;
        f = {window - taken, 0.0};
        strike = (window * m.K - taken * m.set_price) / f.n;
    }
    const double last = f.t0 + (f.n - 1) * kFixingStep;
    const double discount = std::exp(-m.r * last);
    const double forward = expected_average(m.S, m.r - m.q, f.t0, f.n);
    double call = 0.0;
    double put = 0.0;
    if (strike <= 0) {
        // The fixings taken already carry the average above the strike: the call is certain.
        call = discount * (forward - strike);
    } else {
        call = discount * conditioned_call(m, f, strike, forward);
        put = call - (forward - strike) * discount;
    }
    const double weight = static_cast<double>(f.n) / window;
    return (m.call ? call : put) * weight;
}

// The price as a function of one member of the market, the rest held.
auto along(const Market& m, double Market::*member) {
    return [&m, member](double x) {
        Market moved = m;
        moved.*member = x;
        return price(moved);
    };
}

double delta_of(const Market& m, double v0) {
    return bumped_slope(along(m, &Market::S), m.S, v0, kBump);
}

// The change of delta with the volatility `member`.
double delta_vol(const Market& m, double Market::*member, double v0) {
    const auto delta_at = [&m, member](double sigma) {
        Market moved = m;
        moved.*member = sigma;
        return delta_of(moved, price(moved));
    };
    return bumped_slope(delta_at, m.*member, delta_of(m, v0), kBump);
}

// One day later: both ends a day nearer, and today's fixing, if averaging has begun by then,
// taken at today's price.
double theta_of(const Market& m, double v0) {
    Market later = m;
    later.avg_end = m.avg_end - 1;
    later.avg_start = m.avg_start - 1;
    if (m.avg_start <= 0) {
        const double taken = -m.avg_start;
        later.set_price = (taken * m.set_price + m.S) / (taken + 1);
    }
    return (price(later) - v0) * kDaysPerYear;
}

}  // namespace

double geometric_conditioning_value(double S, double K, double set_price, double r, double q,
                                    double sigma1, double sigma2, int avg_end, int avg_start,
                                    int call) {
    return price({S, K, set_price, r, q, sigma1, sigma2, avg_end, avg_start, call});
}

double geometric_conditioning(double S, double K, double set_price, double r, double q,
                              double sigma1, double sigma2, int avg_end, int avg_start, int call,
                              int ret) {
    const Market m{S, K, set_price, r, q, sigma1, sigma2, avg_end, avg_start, call};
    if (!valid_window(m)) return kNoOutput;
    if (avg_end < 1) return ret == kGeometricPrice ? price(m) : 0.0;
    if (ret < 0 || ret >= kGeometricOutputs) return kGeometricUnknownOutput;
    const double v0 = price(m);
    switch (ret) {
        case kGeometricPrice: return v0;
        case kGeometricDelta: return delta_of(m, v0);
        case kGeometricGamma: return bumped_curvature(along(m, &Market::S), S, v0, kBump);
        case kGeometricVega1: return bumped_slope(along(m, &Market::sigma1), sigma1, v0, kBump);
        case kGeometricRate: {
            const auto at_rates = [&m](double rr, double qq) {
                Market moved = m;
                moved.r = rr;
                moved.q = qq;
                return price(moved);
            };
            return bumped_rate_slope(at_rates, r, q, v0, r, kBump);
        }
        case kGeometricTheta: return theta_of(m, v0);
        case kGeometricDeltaVol1: return delta_vol(m, &Market::sigma1, v0);
        case kGeometricVega2: return bumped_slope(along(m, &Market::sigma2), sigma2, v0, kBump);
        case kGeometricDeltaVol2: return delta_vol(m, &Market::sigma2, v0);
        default: return kGeometricUnknownOutput;
    }
}
