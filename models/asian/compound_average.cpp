// Compound option on an average price option: a recombining binomial lattice on the log of the
// factor by which the first contract's price level moves up to the compound expiry (no drift,
// the price being a forward); the average price option valued at every terminal node, the
// compound call on it rolled back without early exercise.
#include "models/asian/compound_average.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "models/asian/average_price.h"
#include "models/asian/geometric_conditioning.h"
#include "models/day_count.h"
#include "models/path/relative_bump.h"

namespace {

constexpr double kNoOutput = std::numeric_limits<double>::quiet_NaN();
constexpr RelativeBump kBump = {1.001, 0.999, 0.001};
constexpr double kConditioningVol = 0.01;  // from this volatility during averaging on
constexpr double kOneDay = 1.0 / kDaysPerYear;
constexpr double kShortStep = 1e-6;   // theta's step, in years, within a day of the expiry
constexpr double kMaxDayCount = 2e9;  // day counts handed to the model stay inside int
constexpr int kUnvaluedContracts = kCompoundAverageContractDelta + 1;

// The first contract, the one valued.
struct Leg {
    double price, rate, vol1, vol2, set_price;
    int tot_days, set_days;
    double to_next, expiry;
};

struct Compound {
    Leg leg;
    double cmp_vol, comp_strike, asn_strike, tc, cmp_rate;
    int steps, call;
};

Leg first_of(const AverageContracts& c) {
    return {c.price[0],    c.rate[0],     c.vol1[0],    c.vol2[0],  c.set_price[0],
            c.tot_days[0], c.set_days[0], c.to_next[0], c.expiry[0]};
}

bool valid(const Compound& c) {
    const Leg& leg = c.leg;
    return c.steps >= 1 && c.steps <= kCompoundAverageMaxSteps && c.tc > 0 && c.cmp_vol > 0 &&
           c.tc < leg.expiry && leg.to_next <= leg.expiry &&
           (leg.expiry - leg.to_next) * kDaysPerYear <= kCompoundAverageMaxWindowDays &&
           std::fabs(leg.expiry * kDaysPerYear) < kMaxDayCount &&
           std::fabs(leg.to_next * kDaysPerYear) < kMaxDayCount;
}

int nearest_day(double years) { return static_cast<int>(std::lround(years * kDaysPerYear)); }

double inner(const Leg& leg, double factor, double tc, double asn_strike, double cmp_rate,
             int call) {
    const double T = leg.expiry - tc;
    const double t1 = leg.to_next - tc;
    const double forward_rate = (leg.rate * leg.expiry - cmp_rate * tc) / T;
    const double S = factor * leg.price;
    if (leg.vol2 >= kConditioningVol) {
        return geometric_conditioning_value(S, asn_strike, leg.set_price, forward_rate,
                                            forward_rate, leg.vol1, leg.vol2, nearest_day(T),
                                            nearest_day(t1), call);
    }
    return average_price_value(S, asn_strike, forward_rate, leg.vol1, leg.set_price, leg.tot_days,
                               leg.set_days, t1, T, call);
}

double lattice(const Compound& c) {
    const int n = c.steps;
    const double dt = c.tc / n;
    const double variance = c.cmp_vol * c.cmp_vol;
    const double drift = -variance / 2;
    const double dx = std::sqrt(variance * dt + drift * drift * dt * dt);
    const double p = (1 + drift * dt / dx) / 2;
    const double discount = std::exp(-c.cmp_rate * dt);
    // v[k] holds node j = 2k - level of the current level.
    std::vector<double> v(n + 1);
    for (int k = 0; k <= n; ++k) {
        const double factor = std::exp((2 * k - n) * dx);
        v[k] = std::max(inner(c.leg, factor, c.tc, c.asn_strike, c.cmp_rate, c.call) -
                            c.comp_strike,
                        0.0);
    }
    for (int level = n - 1; level >= 0; --level) {
        for (int k = 0; k <= level; ++k) v[k] = (p * v[k + 1] + (1 - p) * v[k]) * discount;
    }
    return v[0];
}

// The value as a function of one member, the rest held.
auto along(const Compound& c, double Compound::*member) {
    return [&c, member](double x) {
        Compound moved = c;
        moved.*member = x;
        return lattice(moved);
    };
}

auto along_price(const Compound& c) {
    return [&c](double price) {
        Compound moved = c;
        moved.leg.price = price;
        return lattice(moved);
    };
}

// A step of calendar time: the compound expiry, the next fixing and the expiry all nearer. One
// day while more than a day is left, else a millionth of a year.
double theta(const Compound& c, double v0) {
    if (c.tc <= kShortStep) return 0.0;
    const double step = c.tc > kOneDay ? kOneDay : kShortStep;
    Compound later = c;
    later.tc -= step;
    later.leg.to_next -= step;
    later.leg.expiry -= step;
    return (lattice(later) - v0) / step;
}

double mean_price(const AverageContracts& contracts) {
    double sum = 0;
    for (int i = 0; i < contracts.count; ++i) sum += contracts.price[i];
    return sum / contracts.count;
}

}  // namespace

double compound_average_inner(double factor, const AverageContracts& contracts, double tc,
                              double asn_strike, double cmp_rate, int call) {
    if (contracts.count < 1) return kNoOutput;
    return inner(first_of(contracts), factor, tc, asn_strike, cmp_rate, call);
}

double compound_average(const AverageContracts& contracts, double cmp_vol, double comp_strike,
                        double asn_strike, double tc, double cmp_rate, int steps,
                        int cmp_opt_type, int ret) {
    if (ret < kCompoundAverageValue || (ret > kCompoundAverageTheta && ret < kCompoundAverageContractDelta)) {
        return kNoOutput;
    }
    if (contracts.count < 1) return kNoOutput;
    const Compound c{first_of(contracts), cmp_vol, comp_strike, asn_strike, tc,
                     cmp_rate,            steps,   cmp_opt_type < 3 ? 1 : 0};
    if (!valid(c)) return kNoOutput;
    // Only the first contract is valued: the others' prices move nothing.
    if (ret >= kUnvaluedContracts) return 0.0;
    const double v0 = lattice(c);
    switch (ret) {
        case kCompoundAverageValue: return v0;
        case kCompoundAverageDelta: {
            const double h = kBump.step * mean_price(contracts);
            return (along_price(c)(c.leg.price + h) - v0) / h;
        }
        case kCompoundAverageGamma: {
            const double h = kBump.step * mean_price(contracts);
            const auto at = along_price(c);
            return (at(c.leg.price + h) + at(c.leg.price - h) - 2 * v0) / (h * h);
        }
        case kCompoundAverageVega:
            return bumped_slope(along(c, &Compound::cmp_vol), cmp_vol, v0, kBump);
        case kCompoundAverageRate:
            if (cmp_rate == 0) return 0.0;
            return bumped_slope(along(c, &Compound::cmp_rate), cmp_rate, v0, kBump);
        case kCompoundAverageTheta: return theta(c, v0);
        case kCompoundAverageContractDelta:
            return bumped_slope(along_price(c), c.leg.price, v0, kBump);
        default: return kNoOutput;
    }
}

double compound_average_value(const AverageContracts& contracts, double cmp_vol,
                              double comp_strike, double asn_strike, double tc, double cmp_rate,
                              int steps, int cmp_opt_type) {
    return compound_average(contracts, cmp_vol, comp_strike, asn_strike, tc, cmp_rate, steps,
                            cmp_opt_type, kCompoundAverageValue);
}
