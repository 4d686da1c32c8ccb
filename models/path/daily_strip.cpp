// Strips of daily options on a forward price: Black's formula per day, averaged; forward-start
// days by ten-point Gauss-Hermite quadrature over the lognormal price at the setting date.
#include "models/path/daily_strip.h"

#include <cmath>

#include "models/day_count.h"
#include "numerics/normal.h"

namespace {

constexpr double kSqrt2Pi = 2.506628275;  // ten digits, as the strip has always used
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kInvSqrtPi = 0.5641895835176811;

// The ten-point Gauss-Hermite rule for weight exp(−x²), six significant digits as stored.
constexpr int kHermiteNodes = 10;
constexpr double kHermiteNode[kHermiteNodes] = {3.43616,   2.53273,   1.75668,  1.03661,  0.342901,
                                                -0.342901, -1.03661,  -1.75668, -2.53273, -3.43616};
constexpr double kHermiteWeight[kHermiteNodes] = {7.64043e-06, 0.00134365, 0.0338744, 0.240139,
                                                  0.610863,    0.610863,   0.240139,  0.0338744,
                                                  0.00134365,  7.64043e-06};

// The forward-start delta and gamma: the price at setting scaled up and down by 0.1 %.
constexpr double kPriceBump = 0.001;
constexpr double kPriceUp = 1.001;
constexpr double kPriceDown = 0.999;
constexpr double kTinyStrikeFraction = 1e-6;  // a call whose set strike is not positive
constexpr double kSettingDayAfter = 0.00002;  // years: a day on the setting date expires at once
constexpr double kInputBump = 0.001;          // absolute, for ostrip2's volatility and offset

// The inputs of one strip valuation, in the routine's argument order.
struct StripInputs {
    double S, K, now_to_set, beg, end, flag, r, vol_before, vol_after, pct, basis;
    int opt_type;
};

// Where a fixed-price strip counts its days from: today, or the setting date.
enum class DayOrigin { today, setting_date };

void clear(double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = 0.0;
}

void add_into(double* out, const double* part, int n) {
    for (int i = 0; i < n; ++i) out[i] += part[i];
}

void fixed_price_strip(const StripInputs& in, DayOrigin origin, double* out) {
    clear(out, kOstripOutputs);
    const double offset = origin == DayOrigin::setting_date ? in.now_to_set : 0.0;
    const double vb2 = in.vol_before * in.vol_before;
    const double va2 = in.vol_after * in.vol_after;
    const int count = for_each_strip_day(in.beg, in.end, [&](double day) {
        const double days_to_expiry = offset + day;
        const double sigma =
            std::sqrt(((offset + in.beg) * vb2 + (day - in.beg) * va2) / days_to_expiry);
        black_accumulate(1.0, in.S, in.K, days_to_expiry / kDaysPerYear, in.r, sigma, in.opt_type,
                         out);
    });
    for (int i = 0; i < kDailyStripTheta + 1; ++i) out[i] /= count;
    out[kDailyStripDeltaFixedStrike] = out[kDailyStripDelta];
}

// A day on or before the setting date whose strike is already known: its intrinsic value, and a
// delta of one (a half at the money).
void add_set_day(const StripInputs& in, double* out) {
    const double X = in.basis + in.S * in.pct;
    const double sign = in.opt_type != 0 ? 1.0 : -1.0;
    const double payoff = sign * (in.S - X);
    if (payoff > 0) {
        out[kDailyStripValue] += payoff;
        out[kDailyStripDeltaFixedStrike] += sign;
    } else if (in.S == X) {
        out[kDailyStripDeltaFixedStrike] += sign * 0.5;
    }
}

void forward_start_strip(const StripInputs& in, double* out) {
    clear(out, kOstripOutputs);
    const double t_set = in.now_to_set / kDaysPerYear;
    int count = 0;
    double day = in.beg;
    // Days on or before the setting date, from the first day up.
    for (int i = 0; i <= static_cast<int>(kDailyStripMaxDays) + 1; ++i) {
        day = in.beg + i;
        if (!(day <= 0 && day <= in.end)) break;
        if (in.pct != 1 && in.now_to_set > 0) {
            double one[kOstripOutputs];
            forward_start_value(in.S, in.basis, in.pct, in.r, in.vol_before, in.vol_after, t_set,
                                kSettingDayAfter, t_set, in.opt_type, one);
            add_into(out, one, kOstripOutputs);
        } else {
            add_set_day(in, out);
        }
        ++count;
    }
    // The remaining days, from the last one down to the first after the setting date.
    if (in.basis != 0 && in.now_to_set > 0) {
        count += for_each_strip_day(day, in.end, [&](double j) {
            double one[kOstripOutputs];
            forward_start_value(in.S, in.basis, in.pct, in.r, in.vol_before, in.vol_after, t_set,
                                j / kDaysPerYear, (in.now_to_set + j) / kDaysPerYear,
                                in.opt_type, one);
            add_into(out, one, kOstripOutputs);
        });
    } else {
        // The strike is proportional to the price at setting: each option is worth the price
        // then times a fixed option on a unit price, so today's value is the same option on S,
        // discounted to the setting date. Gamma is zero.
        const bool before_setting = in.now_to_set > 0;
        const double D = before_setting ? std::exp(-in.now_to_set * in.r / kDaysPerYear) : 1.0;
        const double t_to_set = before_setting ? t_set : 0.0;
        double acc[kDailyStripTheta + 1];
        clear(acc, kDailyStripTheta + 1);
        const int days = for_each_strip_day(day, in.end, [&](double j) {
            black_accumulate(1.0, in.S, in.S * in.pct, j / kDaysPerYear, in.r, in.vol_after,
                             in.opt_type, acc);
        });
        if (days > 0) {
            out[kDailyStripValue] += D * acc[kDailyStripValue];
            out[kDailyStripDelta] += D * acc[kDailyStripValue] / in.S;
            out[kDailyStripVega] += D * acc[kDailyStripVega];
            out[kDailyStripRho] += -t_to_set * D * acc[kDailyStripValue] + D * acc[kDailyStripRho];
            out[kDailyStripTheta] += in.r * D * acc[kDailyStripValue];
            out[kDailyStripDeltaFixedStrike] += D * acc[kDailyStripDelta];
        }
        count += days;
    }
    if (count > 0) {
        for (int i = 0; i < kOstripOutputs; ++i) out[i] /= count;
    }
}

void strip_unchecked(const StripInputs& in, DayOrigin origin, double* out) {
    if (in.flag > 0) {
        forward_start_strip(in, out);
    } else {
        fixed_price_strip(in, origin, out);
    }
}

bool strip_accepted(const StripInputs& in) {
    if (!strip_days_in_bounds(in.now_to_set, in.beg, in.end)) return false;
    return in.flag > 0 || in.end >= in.beg;  // a fixed-price strip needs at least one day
}

bool checked_strip(const StripInputs& in, DayOrigin origin, double* out) {
    if (!strip_accepted(in)) return false;
    strip_unchecked(in, origin, out);
    return true;
}

}  // namespace

bool strip_days_in_bounds(double now_to_set_days, double beg_days, double end_days) {
    return std::fabs(now_to_set_days) <= kDailyStripMaxDays &&
           std::fabs(beg_days) <= kDailyStripMaxDays &&
           std::fabs(end_days) <= kDailyStripMaxDays && end_days - beg_days <= kDailyStripMaxDays;
}

void black_accumulate(double w, double F, double X, double t_years, double r, double sigma,
                      int is_call, double* acc) {
    const double df = std::exp(-r * t_years);
    if (t_years > 0 && sigma > 0) {
        const double root_t = std::sqrt(t_years);
        const double sd = sigma * root_t;
        const double d1 = (std::log(F / X) + sigma * sigma * t_years / 2) / sd;
        const double d2 = d1 - sd;
        const double n = std::exp(-d1 * d1 / 2) / kSqrt2Pi;
        const double decay = -sigma * F * n / (2 * root_t);
        double value, delta, theta;
        if (is_call) {
            const double forward_value = F * norm_cdf(d1) - X * norm_cdf(d2);
            value = df * forward_value;
            delta = df * norm_cdf(d1);
            theta = df * (decay + r * forward_value);
        } else {
            value = df * (X * norm_cdf(-d2) - F * norm_cdf(-d1));
            delta = -df * norm_cdf(-d1);
            theta = df * (decay - r * F * norm_cdf(-d1) + r * X * norm_cdf(-d2));
        }
        acc[kDailyStripValue] += w * value;
        acc[kDailyStripDelta] += w * delta;
        acc[kDailyStripGamma] += w * df * n / (F * sd);
        acc[kDailyStripVega] += w * root_t * F * df * n;
        acc[kDailyStripRho] += w * (-t_years * value);
        acc[kDailyStripTheta] += w * theta;
        return;
    }
    const double D = t_years > 0 ? df : 1.0;
    if (is_call && F > X) {
        acc[kDailyStripValue] += w * D * (F - X);
        if (t_years > 0) acc[kDailyStripDelta] += w * D;
    } else if (!is_call && X > F) {
        acc[kDailyStripValue] += w * D * (X - F);
        if (t_years > 0) acc[kDailyStripDelta] -= w * D;
    }
}

void forward_start_value(double S, double basis_offset, double pct_index, double r,
                         double vol_before, double vol_after, double t_set_years,
                         double t_after_years, double t_total_years, int opt_type, double* out) {
    double up[kOstripOutputs], down[kOstripOutputs];
    clear(out, kOstripOutputs);
    clear(up, kOstripOutputs);
    clear(down, kOstripOutputs);
    const double m = S * std::exp(-vol_before * vol_before * t_set_years / 2);
    const double s = vol_before * std::sqrt(t_set_years);
    for (int i = 0; i < kHermiteNodes; ++i) {
        const double f = std::exp(s * kSqrt2 * kHermiteNode[i]);
        const double prices[3] = {m * f, f * (m * kPriceUp), f * (m * kPriceDown)};
        double* targets[3] = {out, up, down};
        for (int k = 0; k < 3; ++k) {
            const double P = prices[k];
            const double X = basis_offset + pct_index * P;
            if (X > 0) {
                black_accumulate(kHermiteWeight[i], P, X, t_after_years, r, vol_after, opt_type,
                                 targets[k]);
            } else if (opt_type != 0) {
                // Struck at nothing: a call worth (nearly) the whole price.
                black_accumulate(kHermiteWeight[i], P, P * kTinyStrikeFraction, t_after_years, r,
                                 vol_after, opt_type, targets[k]);
            }
        }
    }
    // The quadrature's 1/sqrt(pi) and the discounting from the setting date to today.
    const double A = std::exp(-r * (t_total_years - t_after_years)) * kInvSqrtPi;
    const double dS = S * kPriceBump;
    out[kDailyStripDeltaFixedStrike] = A * out[kDailyStripDelta];
    out[kDailyStripDelta] = A * (up[kDailyStripValue] - out[kDailyStripValue]) / dS;
    out[kDailyStripGamma] =
        A * (up[kDailyStripValue] + down[kDailyStripValue] - 2 * out[kDailyStripValue]) / (dS * dS);
    const double V = A * out[kDailyStripValue];
    out[kDailyStripValue] = V;
    out[kDailyStripTheta] = r * V;
    out[kDailyStripVega] = A * out[kDailyStripVega];
    out[kDailyStripRho] = -(t_total_years - t_after_years) * V + A * out[kDailyStripRho];
}

bool ostrip(double S, double K, double now_to_set_days, double beg_days, double end_days,
            double fwd_st_flag, double r, double vol_before, double vol_after, double pct_index,
            double basis_offset, int opt_type, double* out) {
    return checked_strip({S, K, now_to_set_days, beg_days, end_days, fwd_st_flag, r, vol_before,
                          vol_after, pct_index, basis_offset, opt_type},
                         DayOrigin::today, out);
}

bool ostrip_from_setting(double S, double K, double now_to_set_days, double beg_days,
                         double end_days, double fwd_st_flag, double r, double vol_before,
                         double vol_after, double pct_index, double basis_offset, int opt_type,
                         double* out) {
    return checked_strip({S, K, now_to_set_days, beg_days, end_days, fwd_st_flag, r, vol_before,
                          vol_after, pct_index, basis_offset, opt_type},
                         DayOrigin::setting_date, out);
}

bool ostrip2(double S, double K, double now_to_set_days, double beg_days, double end_days,
             double fwd_st_flag, double r, double vol_before, double vol_after, double pct_index,
             double basis_offset, int opt_type, double* out) {
    const StripInputs in{S,         K,         now_to_set_days, beg_days,  end_days,     fwd_st_flag,
                         r,         vol_before, vol_after,      pct_index, basis_offset, opt_type};
    if (!strip_accepted(in)) return false;
    strip_unchecked(in, DayOrigin::today, out);
    // Slot `slot` of the strip with one input changed.
    const auto revalued = [](StripInputs changed, int slot) {
        double o[kOstripOutputs];
        strip_unchecked(changed, DayOrigin::today, o);
        return o[slot];
    };
    const auto central = [&](double StripInputs::*input) {
        StripInputs up = in, down = in;
        up.*input += kInputBump;
        down.*input -= kInputBump;
        return (revalued(up, kDailyStripValue) - revalued(down, kDailyStripValue)) / (2 * kInputBump);
    };
    if (in.flag > 0 && in.basis == 0) {
        // Scaled forward-start days see only the volatility after setting, through vega.
        out[kDailyStripVolBefore] = 0.0;
        out[kDailyStripVolAfter] = out[kDailyStripVega];
    } else {
        out[kDailyStripVolBefore] = central(&StripInputs::vol_before);
        out[kDailyStripVolAfter] = central(&StripInputs::vol_after);
    }
    StripInputs closer = in;
    closer.beg -= 1;
    closer.end -= 1;
    out[kDailyStripDeltaRoll] =
        (revalued(closer, kDailyStripDelta) - out[kDailyStripDelta]) * kDaysPerYear;
    out[kDailyStripBasisOffset] = central(&StripInputs::basis);
    return true;
}
