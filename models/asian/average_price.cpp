// Average price option on calendar time: Black-Scholes on the forward at a volatility reduced
// for arithmetic averaging (the variance of the average matched over the window), plus for
// calls a correction read from a stored grid; fixings already taken fold into the strike.
#include "models/asian/average_price.h"

#include <cmath>
#include <limits>

#include "models/asian/correction_grid.h"
#include "models/vanilla/european.h"
#include "models/day_count.h"

namespace {

constexpr double kOneDay = 1.0 / kDaysPerYear;  // the theta revaluation step, in years
constexpr double kCallFloor = 1e-7;             // calls worth less than this share of S price 0
constexpr double kNegligible = 1e-20;
// A coordinate at or beyond the top of its axis reads this far into the last cell.
constexpr double kTopFraction = 0.99;

// Order in which bs_call_greeks / bs_put_greeks write their sensitivities.
enum KernelOutput {
    kKernelDelta = 0,
    kKernelGamma = 1,
    kKernelVega = 2,
    kKernelTheta = 4,
    kKernelMinusTValue = 5,
    kKernelDeltaVol = 6,
    kKernelOutputs = 7,
};

// Logarithms of the grid's axis constants, computed once (thread-safe initialisation).
struct GridLogs {
    double vol_low, vol_step, share_step, money_low, money_step;
};

const GridLogs& grid_logs() {
    static const GridLogs logs = {std::log(kGridVolLow), std::log(kGridVolSpan) / (kGridVols - 1),
                                  std::log(kGridShareBase) / kGridShareSteps,
                                  std::log(kGridMoneyLow), std::log(kGridMoneyStep)};
    return logs;
}

// Where a fractional grid coordinate reads on an axis of `nodes` points: a centre with a
// neighbour on each side, the direction of the coordinate from it and the fraction of a step.
// Below the first node (NaN included) the axis reads its first node; at or beyond the last,
// kTopFraction into the last cell. Every node read stays inside the axis.
struct AxisPoint {
    int centre, dir;
    double frac;
};

AxisPoint axis_point(double coord, int nodes) {
    const int top = nodes - 1;
    int i = 0;
    double f = 0.0;
    if (coord >= top) {
        i = top - 1;
        f = kTopFraction;
    } else if (coord > 0) {
        i = static_cast<int>(coord);
        f = coord - i;
    }
    if (i == 0) return {1, -1, 1 - f};
    return {i, 1, f};
}

// A value certain from here on, discounted over T years: the rate and time sensitivities of the
// discount, none once nothing is discounted.
void discounted_certain(double price, double delta, double r, double T, PricingResult& out) {
    average_price_certain(price, delta, T > 0 ? -T * price : 0.0, T > 0 ? r * price : 0.0, out);
}

// Theta of an option with k of n fixings taken (sum A) whose slot-0 price is `price`: revalued
// one day later with today's price S as the next fixing, (value then - price) per year.
double theta_one_day_on(double S, double K, double r, double sigma, double A, int n, int k,
                        double t1, double T, int call, double price) {
    const double T_next = T - kOneDay;
    const double set_next = (A + S) / (k + 1);  // the average after tomorrow's fixing
    const int left = n - k - 1;                 // fixings still to come after it
    if (left == 0) {
        return (std::exp(-r * T_next) * average_payoff(set_next, K, call) - price) * kDaysPerYear;
    }
    const double strike_next = (K * n - (k + 1) * set_next) / left;
    if (strike_next >= 0) {
        const double later =
            average_price_value(S, strike_next, r, sigma, set_next, left, 0, t1, T_next, call);
        return (double(left) / n * later - price) * kDaysPerYear;
    }
    // Certain to finish in the money from tomorrow: the call only accretes its discount on the
    // expected payoff, the put is worthless.
    const double expected = call ? ((k + 1) * set_next + left * S) / n - K : 0.0;
    return r * expected * std::exp(-r * T_next);
}

}  // namespace

void average_price_certain(double price, double delta, double rate, double theta,
                           PricingResult& out) {
    out[kAveragePrice] = price;
    out[kAverageDelta] = delta;
    out[kAverageGamma] = 0.0;
    out[kAverageVega] = 0.0;
    out[kAverageRate] = rate;
    out[kAverageTheta] = theta;
    out[kAverageDeltaVol] = 0.0;
}

void average_price_weigh(double weight, PricingResult& out) {
    for (int s : {kAveragePrice, kAverageDelta, kAverageGamma, kAverageVega, kAverageRate,
                  kAverageDeltaVol}) {
        out[s] *= weight;
    }
}

void average_price_refuse(PricingResult& out) {
    for (int s = 0; s < kAverageSlots; ++s) out[s] = std::numeric_limits<double>::quiet_NaN();
}

void average_price_clear_small(PricingResult& out) {
    for (int s = 0; s < kAverageSlots; ++s) {
        if (std::fabs(out[s]) < kNegligible) out[s] = 0.0;
    }
}

double average_price_call_correction(double S, double K, double sigma, double t1_days,
                                     double T_days) {
    const double v = sigma * std::sqrt(T_days / kDaysPerYear);
    const double moneyness = S / K, share = t1_days / T_days;
    if (!(v > 0) || !(moneyness > 0) || !(share >= 0)) return 0.0;
    const GridLogs& g = grid_logs();
    const AxisPoint x = axis_point((std::log(v) - g.vol_low) / g.vol_step, kGridVols);
    const AxisPoint y = axis_point(std::log(1 + share) / g.share_step, kGridShares);
    const AxisPoint z =
        axis_point((std::log(moneyness) - g.money_low) / g.money_step, kGridMoneyness);
    // F(p, q, s): the node p, q, s steps from the centre in each axis's direction.
    const auto F = [&](int p, int q, int s) {
        return kCallCorrectionGrid[x.centre + p * x.dir][y.centre + q * y.dir]
                                  [z.centre + s * z.dir];
    };
    const double X = x.frac, Y = y.frac, Z = z.frac, f0 = F(0, 0, 0);
    const double fx = F(1, 0, 0), fy = F(0, 1, 0), fz = F(0, 0, 1);
    const double bx = F(-1, 0, 0), by = F(0, -1, 0), bz = F(0, 0, -1);
    const double fxy = F(1, 1, 0), fxz = F(1, 0, 1), fyz = F(0, 1, 1);
    // Quadratic along each axis through the centre and both neighbours, bilinear and trilinear
    // cross terms towards the coordinate.
    const double slope = X * (fx - bx) + Y * (fy - by) + Z * (fz - bz);
    const double curvature =
        X * X * (fx + bx - 2 * f0) + Y * Y * (fy + by - 2 * f0) + Z * Z * (fz + bz - 2 * f0);
    const double cross = X * Y * (fxy - fx - fy + f0) + X * Z * (fxz - fx - fz + f0) +
                         Y * Z * (fyz - fy - fz + f0) +
                         X * Y * Z * (F(1, 1, 1) - fxy - fxz - fyz + fx + fy + fz - f0);
    const double G = f0 + 0.5 * slope + 0.5 * curvature + cross;
    return S * G / 2;
}

void average_price_approximation(double S, double K, double r, double sigma, double R, double t1,
                                 double T, int call, PricingResult& out) {
    double g[kKernelOutputs];
    const double days = T * kDaysPerYear;
    double price = call ? bs_call_greeks(S, K, days, r, r, sigma * R, g)
                        : bs_put_greeks(S, K, days, r, r, sigma * R, g);
    if (call) {
        price += average_price_call_correction(S, K, sigma, t1 * kDaysPerYear, days);
        if (price / S < kCallFloor) price = 0.0;
    }
    out[kAveragePrice] = price;
    out[kAverageDelta] = g[kKernelDelta];
    out[kAverageGamma] = g[kKernelGamma];
    out[kAverageVega] = R * g[kKernelVega];
    out[kAverageRate] = g[kKernelMinusTValue];
    // R rises towards 1 as the averaging window draws nearer: d(sigma*R)/dt = sigma(R - 1/R)/2T.
    out[kAverageTheta] = sigma * g[kKernelVega] * (R - 1 / R) / (2 * T) + g[kKernelTheta];
    out[kAverageDeltaVol] = R * g[kKernelDeltaVol];
}

void average_price(double S, double K, double r, double sigma, double set_price, int n, int k,
                   double t1, double T, int call, PricingResult& out) {
    const double discount = T > 0 ? std::exp(-r * T) : 1.0;
    if (n < 0 || k < 0) {
        average_price_refuse(out);
    } else if (k >= n) {
        discounted_certain(discount * average_payoff(set_price, K, call), 0.0, r, T, out);
    } else if (k > 0) {
        const double A = set_price * k;
        const int m = n - k;
        const double weight = double(m) / n;
        const double strike = (K * n - A) / m;
        if (strike >= 0) {
            average_price(S, strike, r, sigma, set_price, m, 0, t1, T, call, out);
            average_price_weigh(weight, out);
            // A refused option (no time left, a negative volatility) has no theta either, even
            // where tomorrow's value would be certain.
            out[kAverageTheta] =
                std::isnan(out[kAveragePrice])
                    ? std::numeric_limits<double>::quiet_NaN()
                    : theta_one_day_on(S, K, r, sigma, A, n, k, t1, T, call, out[kAveragePrice]);
        } else if (call) {
            // Certain to finish in the money: the discounted expected average less the strike.
            const double price = ((A + m * S) / n - K) * discount;
            discounted_certain(price, weight * discount, r, T, out);
        } else {
            average_price_certain(0.0, 0.0, 0.0, 0.0, out);
        }
    } else if (!(T > 0) || sigma < 0) {
        average_price_refuse(out);
    } else {
        // Variance of the average over the window [t1, T] as a share of sigma^2 T.
        const double R = std::sqrt((t1 + (T - t1) * ((n - 0.5) / n) / 3) / T);
        average_price_approximation(S, K, r, sigma, R, t1, T, call, out);
    }
    average_price_clear_small(out);
}

double average_price_value(double S, double K, double r, double sigma, double set_price, int n,
                           int k, double t1, double T, int call) {
    PricingResult out;
    average_price(S, K, r, sigma, set_price, n, k, t1, T, call, out);
    return out[kAveragePrice];
}
