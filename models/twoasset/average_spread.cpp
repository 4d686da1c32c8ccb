// Spread option on average prices: the first two moments of each average of daily fixings, summed
// in closed form over the fixings still to come, give a lognormal for each; the spread option of
// the two lognormals is the spread option's quadrature at their forwards.
#include "models/twoasset/average_spread.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "models/day_count.h"
#include "models/twoasset/spread_option.h"

namespace {

constexpr double kFixingStep = 1.0 / kDaysPerYear;  // one fixing per calendar day, in years
constexpr double kNoDrift = 1e-10;                   // a drift this small sums as none
constexpr double kStep = 0.000030517578125;          // 2^-15, every bump
constexpr double kTwoSteps = 2 * kStep;              // 2^-14, the central differences' divisor
constexpr double kStepSquared = kStep * kStep;       // 2^-30
constexpr double kTwoDays = 2 / kDaysPerYear;        // theta's central difference, in years
constexpr double kNoOutput = std::numeric_limits<double>::quiet_NaN();

// Both routines in one record: ASNSPRD is the case of one period (mA = mB), no drift (qA = qB =
// r) and one volatility per asset (sigAf = sigA, sigBf = sigB).
struct Spread {
    double A, B, K, r, qA, qB, sigAf, sigBf, sigA, sigB, rho, SA, SB;
    int n, mA, mB, opt;
    bool one_period;  // ASNSPRD: values through sprdopt, vegas by relative central differences
};

// One average: its fixings in all (N), those still to come (Nr), the years to its first fixing
// still to come (t0) and those already made (known).
struct Period {
    long long N, Nr, known;
    double t0;
};

Period period_of(int n, int m) {
    const long long N = static_cast<long long>(n) - m + 1;
    if (m < 0) return {N, N + m, -static_cast<long long>(m), 0.0};
    return {N, N, 0, m * kFixingStep};
}

// Sum of e^(rate·k·dt) over k = 0..count-1, as expm1 ratios: no cancellation for small rates.
double geometric_sum(double rate, long long count) {
    if (rate == 0) return static_cast<double>(count);
    return std::expm1(rate * kFixingStep * count) / std::expm1(rate * kFixingStep);
}

// The lognormal matched to one average: its first moment and the log of its second moment over
// the square of its first, ln(M2/M1^2), computed without the price so that differences in the
// price see no rounding from it.
struct Matched {
    double M1, log_ratio;
};

Matched match_average(double S, double drift, double sigma, double sigma_f, const Period& p) {
    const double Nr = static_cast<double>(p.Nr);
    const double S1 = std::fabs(drift) <= kNoDrift ? Nr : geometric_sum(drift, p.Nr);
    const double X = geometric_sum(sigma * sigma + 2 * drift, p.Nr);
    const double one_minus_Y = -std::expm1((sigma * sigma + drift) * kFixingStep);
    const double Xb = X + 2 * (S1 - X) / one_minus_Y;
    return {std::exp(drift * p.t0) * S * S1 / Nr,
            sigma_f * sigma_f * p.t0 + std::log(Xb / (S1 * S1))};
}

bool within_days(const Spread& s) {
    for (int d : {s.n, s.mA, s.mB}) {
        if (std::abs(static_cast<long long>(d)) > kAverageSpreadMaxDays) return false;
    }
    return true;
}

double value(const Spread& s) {
    if (s.n < 0) return 0.0;
    if (s.n == 0) return spread_intrinsic(s.SA, s.SB, s.K, s.opt);
    const Period a = period_of(s.n, s.mA), b = period_of(s.n, s.mB);
    if (a.N <= 0 || b.N <= 0 || !within_days(s)) return kNoOutput;
    const double weight_a = static_cast<double>(a.Nr) / a.N;
    const double weight_b = static_cast<double>(b.Nr) / b.N;
    // The fixings made come out of the strike; the option is weight_a of one on A's average to
    // come less B's, that scaled to A's weight.
    const double strike =
        (s.K - a.known * s.SA / a.N + b.known * s.SB / b.N) / weight_a;
    const Matched ma = match_average(s.A, s.r - s.qA, s.sigA, s.sigAf, a);
    const Matched mb = match_average(s.B, s.r - s.qB, s.sigB, s.sigBf, b);
    const double T = s.n * kFixingStep;
    const double vol_a = std::sqrt(ma.log_ratio / T), vol_b = std::sqrt(mb.log_ratio / T);
    const double M1B = mb.M1 * weight_b / weight_a;
    // The first moments are the forwards of the matched lognormals: no carry on top of them.
    const double v =
        s.one_period
            ? sprdopt(ma.M1, M1B, strike, s.r, vol_a, vol_b, s.rho, T, s.opt, kSpreadValue)
            : sprdopt_carry(ma.M1, M1B, strike, s.r, s.r, s.r, vol_a, vol_b, s.rho, T, s.opt,
                            kSpreadValue);
    return v * weight_a;
}

// Past the last fixing: the settled value and its price slopes, as stated for each output.
double expired(const Spread& s, int ret) {
    if (s.n < 0) return 0.0;
    const double spread = s.SA - s.SB;
    const bool in_the_money = s.opt ? spread - s.K > 0 : s.K - spread > 0;
    const double sign = s.opt ? 1.0 : -1.0;
    switch (ret) {
        case kSpreadValue: return spread_intrinsic(s.SA, s.SB, s.K, s.opt);
        case kSpreadDeltaA: return in_the_money ? sign : 0.0;
        case kSpreadDeltaB: return in_the_money ? -sign : 0.0;
        default: return 0.0;
    }
}

// The valuation with one member moved to x.
Spread with(const Spread& s, double Spread::*member, double x) {
    Spread moved = s;
    moved.*member = x;
    return moved;
}

double central(const Spread& s, double Spread::*member) {
    return (value(with(s, member, s.*member + kStep)) - value(with(s, member, s.*member - kStep))) /
           kTwoSteps;
}

double curvature(const Spread& s, double Spread::*member, double v0) {
    return (value(with(s, member, s.*member + kStep)) + value(with(s, member, s.*member - kStep)) -
            2 * v0) /
           kStepSquared;
}

// Volatility sensitivity of one asset: both of its volatilities move together.
double vega(const Spread& s, double Spread::*before, double Spread::*during, double v0) {
    const auto raised = [&](double up) {
        Spread moved = s;
        if (s.one_period) {
            moved.*during = s.*during * (1 + up);
            moved.*before = moved.*during;
        } else {
            moved.*before = s.*before + up;
            moved.*during = s.*during + up;
        }
        return value(moved);
    };
    if (s.one_period) return (raised(kStep) - raised(-kStep)) / (2 * s.*during * kStep);
    return (4 * raised(kStep) - raised(2 * kStep) - 3 * v0) / kTwoSteps;
}

double correlation_slope(const Spread& s, double v0) {
    const bool up = s.rho + kStep < 1, down = s.rho - kStep > -1;
    const auto at = [&](double rho) { return value(with(s, &Spread::rho, rho)); };
    if (up && down) return (at(s.rho + kStep) - at(s.rho - kStep)) / kTwoSteps;
    if (up) return (at(s.rho + kStep) - v0) / kStep;
    return (v0 - at(s.rho - kStep)) / kStep;
}

// Every rate moved by `by`; the carries too when carries is set.
double rates_slope(const Spread& s, bool carries) {
    const auto at = [&](double by) {
        Spread moved = s;
        moved.r += by;
        if (carries) {
            moved.qA += by;
            moved.qB += by;
        }
        return value(moved);
    };
    return (at(kStep) - at(-kStep)) / kTwoSteps;
}

// A day later (sooner = true) or earlier. A day later, an average starting today has its first
// fixing made at today's price.
Spread shifted(const Spread& s, bool sooner) {
    const int by = sooner ? -1 : 1;
    Spread moved = s;
    moved.n += by;
    moved.mA += by;
    moved.mB += by;
    if (sooner && s.mA == 0) moved.SA = s.A;
    if (sooner && s.mB == 0) moved.SB = s.B;
    return moved;
}

// Change per year of calendar time of f over the valuation, by a central difference of one day.
template <class Output>
double decay(const Spread& s, Output f) {
    return (f(shifted(s, true)) - f(shifted(s, false))) / kTwoDays;
}

double sensitivity(const Spread& s, int ret, int last_ret) {
    if (ret < 0 || ret > last_ret) return kSpreadUnknownOutput;
    if (!within_days(s)) return kNoOutput;
    if (s.n <= 0) return expired(s, ret);
    const double v0 = value(s);
    if (std::isnan(v0)) return kNoOutput;
    switch (ret) {
        case kSpreadValue: return v0;
        case kSpreadDeltaA: return central(s, &Spread::A);
        case kSpreadDeltaB: return central(s, &Spread::B);
        case kSpreadGammaA: return curvature(s, &Spread::A, v0);
        case kSpreadGammaB: return curvature(s, &Spread::B, v0);
        case kSpreadVegaA: return vega(s, &Spread::sigAf, &Spread::sigA, v0);
        case kSpreadVegaB: return vega(s, &Spread::sigBf, &Spread::sigB, v0);
        case kSpreadCorrelation: return correlation_slope(s, v0);
        case kSpreadRate: return rates_slope(s, true);
        case kSpreadTheta: return decay(s, value);
        case kSpreadCharmA:
            return decay(s, [](const Spread& x) { return central(x, &Spread::A); });
        case kSpreadCharmB:
            return decay(s, [](const Spread& x) { return central(x, &Spread::B); });
        case kSpreadCrossGamma: {
            const Spread a_up = with(s, &Spread::A, s.A + kStep);
            return (value(with(a_up, &Spread::B, s.B + kStep)) - value(a_up) -
                    value(with(s, &Spread::B, s.B + kStep)) + v0) /
                   kStepSquared;
        }
        case kAverageSpreadRateAlone: return rates_slope(s, false);
        default: return kSpreadUnknownOutput;
    }
}

Spread one_period(double A, double B, double K, double r, double sigA, double sigB, double rho,
                  double SA, double SB, int n, int m, int OptType) {
    return {A, B, K, r, r, r, sigA, sigB, sigA, sigB, rho, SA, SB, n, m, m, OptType, true};
}

}  // namespace

double asnsprd_value(double A, double B, double K, double r, double sigA, double sigB,
                     double rho, double SA, double SB, int n, int m, int OptType) {
    return value(one_period(A, B, K, r, sigA, sigB, rho, SA, SB, n, m, OptType));
}

double asnsprd(double A, double B, double K, double r, double sigA, double sigB, double rho,
               double SA, double SB, int n, int m, int OptType, int RetType) {
    return sensitivity(one_period(A, B, K, r, sigA, sigB, rho, SA, SB, n, m, OptType), RetType,
                       kSpreadCrossGamma);
}

double asnsprd2_value(double A, double B, double K, double r, double q1, double q2, double sigAf,
                      double sigBf, double sigA, double sigB, double rho, double SA, double SB,
                      int n, int mA, int mB, int OptType) {
    return value({A, B, K, r, q1, q2, sigAf, sigBf, sigA, sigB, rho, SA, SB, n, mA, mB, OptType,
                  false});
}

double asnsprd2(double A, double B, double K, double r, double q1, double q2, double sigAf,
                double sigBf, double sigA, double sigB, double rho, double SA, double SB, int n,
                int mA, int mB, int OptType, int RetType) {
    return sensitivity(
        {A, B, K, r, q1, q2, sigAf, sigBf, sigA, sigB, rho, SA, SB, n, mA, mB, OptType, false},
        RetType, kAverageSpreadRateAlone);
}
