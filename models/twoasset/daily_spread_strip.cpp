// Strip of daily spread options: each day's option is the spread option at volatilities and a
// correlation blended by time from the monthly and daily regimes; the strip is the average.
#include "models/twoasset/daily_spread_strip.h"

#include <algorithm>
#include <cmath>

#include "models/day_count.h"
#include "models/path/daily_strip.h"
#include "models/twoasset/spread_option.h"

namespace {

// A volatility bump is relative: vol 0.3 moves to 0.30003, a step of 0.3 * kVolBump = 0.00003,
// which vol_slope divides by.
constexpr double kVolUp = 1.0001;  // a regime volatility scaled up by kVolBump
constexpr double kVolBump = 0.0001;
// Correlations at or below 0.9999 step up by 0.0001. Above it they step down, so the moved value
// stays at most 1: 0.99995 moves to 0.99985.
constexpr double kCorrelBump = 0.0001;  // absolute, downwards above kCorrelBumpTop
constexpr double kCorrelBumpTop = 0.9999;

// The spread output each RetType reads directly; the bumped ones (5..10, 12) read the value.
constexpr int kSelector[kSpreadStripLast + 1] = {0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14};

// The two regimes, the inputs the bumps move.
struct Regimes {
    // vol_slope and correl_slope each copy this and move exactly one member through a pointer to
    // member.
    double vol1m, vol1d, vol2m, vol2d, correl_m, correl_d;
};

struct SpreadDay {
    double price1, price2, strike, r;
    int opt_type;
};

// Days of t that lie in the monthly regime.
double monthly_days(double s, double t) { return std::clamp(s, 0.0, t); }

// Blends for one day whose life of t days has s in the monthly regime. Expiry goes to sprdopt in
// years, t / kDaysPerYear.
double day_output(const SpreadDay& d, const Regimes& g, double s, double t, int selector) {
    const double vol1 = blend_vol(s, t, g.vol1m, g.vol1d);
    const double vol2 = blend_vol(s, t, g.vol2m, g.vol2d);
    const double rho =
        blend_corr(s, t, g.vol1m, g.vol1d, g.vol2m, g.vol2d, g.correl_m, g.correl_d);
    return sprdopt(d.price1, d.price2, d.strike, d.r, vol1, vol2, rho, t / kDaysPerYear,
                   d.opt_type, selector);
}

// One live day's contribution to RetType ret.
double live_day(const SpreadDay& d, const Regimes& g, double s, double t, int ret) {
    // Undiscounted-by-strip value of this day under a given regime set, the base every bumped
    // output differences against.
    const auto value = [&](const Regimes& moved) { return day_output(d, moved, s, t, kSpreadValue); };
    const auto vol_slope = [&](double Regimes::*vol) {
        // A regime volatility of 0 enters the blends squared: the slope there is 0.
        if (g.*vol == 0) return 0.0;
        Regimes up = g;
        up.*vol *= kVolUp;
        // One-sided forward difference; the divisor equals up.*vol - g.*vol.
        return (value(up) - value(g)) / (g.*vol * kVolBump);
    };
    const auto correl_slope = [&](double Regimes::*correl) {
        // Divides by the signed step, so a downward bump near 1 still gives the slope, not its
        // negative.
        const double step = g.*correl <= kCorrelBumpTop ? kCorrelBump : -kCorrelBump;
        Regimes moved = g;
        moved.*correl += step;
        return (value(moved) - value(g)) / step;
    };
    switch (ret) {
        case kSpreadStripVol1m: return vol_slope(&Regimes::vol1m);
        case kSpreadStripVol1d: return vol_slope(&Regimes::vol1d);
        case kSpreadStripVol2m: return vol_slope(&Regimes::vol2m);
        case kSpreadStripVol2d: return vol_slope(&Regimes::vol2d);
        case kSpreadStripCorrelm: return correl_slope(&Regimes::correl_m);
        case kSpreadStripCorreld: return correl_slope(&Regimes::correl_d);
        case kSpreadStripTheta:
            // Both s and t grow by one day, a day further from expiry with one more monthly day.
            // The one-day change times kDaysPerYear, negated, is per year.
            return -(day_output(d, g, s + 1, t + 1, kSpreadValue) - value(g)) * kDaysPerYear;
        // ret is within 0..kSpreadStripLast here, checked by ostripsprd_fixed, so kSelector is
        // read in bounds.
        default: return day_output(d, g, s, t, kSelector[ret]);
    }
}

}  // namespace

// Variance-weighted blend: a monthly days at vol_monthly, the remaining t - a at vol_daily. s =
// 10, t = 30, 0.2 and 0.4 give sqrt((0.04*10 + 0.16*20)/30) = sqrt(0.12) ≈ 0.346. The strip calls
// it only with t > 0.
double blend_vol(double s_days, double t_days, double vol_monthly, double vol_daily) {
    const double a = monthly_days(s_days, t_days);
    return std::sqrt((vol_monthly * vol_monthly * a + vol_daily * vol_daily * (t_days - a)) /
                     t_days);
}

double blend_corr(double s_days, double t_days, double vol1_monthly, double vol1_daily,
                  double vol2_monthly, double vol2_daily, double correl_monthly,
                  double correl_daily) {
    // Covariance over the product of the two blended total volatilities; the division by t
    // cancels, so w1 and w2 omit it.
    const double a = monthly_days(s_days, t_days);
    const double b = t_days - a;
    const double w1 = std::sqrt(vol1_daily * vol1_daily * b + vol1_monthly * vol1_monthly * a);
    const double w2 = std::sqrt(vol2_daily * vol2_daily * b + vol2_monthly * vol2_monthly * a);
    // A leg with no variance in either regime has no defined correlation; 0 is returned instead of
    // dividing by zero.
    if (w1 == 0 || w2 == 0) return 0.0;
    return (correl_monthly * vol1_monthly * vol2_monthly * a +
            correl_daily * vol1_daily * vol2_daily * b) /
           (w1 * w2);
}

bool ostripsprd_fixed(double price1, double price2, double vol1m, double vol1d, double vol2m,
                      double vol2d, double correl_m, double correl_d, double strike,
                      double now_to_set_days, double beg_days, double end_days, double r,
                      double /*pct_index*/, double /*basis_offset*/, int /*fwd_st_flag*/,
                      int opt_type, int ret_type, double* result) {
    // On false, result is not written.
    if (!strip_days_in_bounds(now_to_set_days, beg_days, end_days) || beg_days > end_days) {
        return false;
    }
    // An unknown RetType is not an error: it succeeds with the marker value.
    if (ret_type < 0 || ret_type > kSpreadStripLast) {
        *result = kSpreadUnknownOutput;
        return true;
    }
    const SpreadDay d{price1, price2, strike, r, opt_type};
    const Regimes g{vol1m, vol1d, vol2m, vol2d, correl_m, correl_d};
    const double s = now_to_set_days;
    double sum = 0.0;
    // for_each_strip_day gives each day's offset and returns the day count. Day t of the strip is
    // s + day days from now.
    const int count = for_each_strip_day(beg_days, end_days, [&](double day) {
        const double t = s + day;
        // Only live days go through the spread formula. An expired day adds its intrinsic value to
        // the price and nothing to any sensitivity, yet still counts in the average.
        if (t > 0) {
            sum += live_day(d, g, s, t, ret_type);
        } else if (ret_type == kSpreadStripValue) {
            sum += spread_intrinsic(price1, price2, strike, opt_type);
        }
    });
    *result = sum / count;
    return true;
}

bool ostripsprd(double price1, double price2, double vol1m, double vol1d, double vol2m,
                double vol2d, double correl_m, double correl_d, double strike,
                double now_to_set_days, double beg_days, double end_days, double r,
                double pct_index, double basis_offset, int fwd_st_flag, int opt_type,
                int ret_type, double* result) {
    // A positive forward-start flag gives 0 without checking any other input.
    if (fwd_st_flag > 0) {
        *result = 0.0;
        return true;
    }
    return ostripsprd_fixed(price1, price2, vol1m, vol1d, vol2m, vol2d, correl_m, correl_d,
                            strike, now_to_set_days, beg_days, end_days, r, pct_index,
                            basis_offset, fwd_st_flag, opt_type, ret_type, result);
}
