// Strips of daily European options on a forward price, one option per day of a period, valued as
// the average per day: fixed-price strips (Black's formula with a volatility that changes when the
// strip begins) and forward-start strips (strikes set on a setting date as a percentage of the
// price then plus an offset, valued by ten-point Gauss-Hermite quadrature or, with no offset, by
// scaling).
#pragma once

// Outputs of ostrip (slots 0..6) and ostrip2 (slots 0..10), each an average per day of the strip.
enum DailyStripOutput {
    kDailyStripValue = 0,
    kDailyStripDelta = 1,
    kDailyStripGamma = 2,
    kDailyStripVega = 3,
    kDailyStripRho = 4,
    kDailyStripTheta = 5,
    kDailyStripDeltaFixedStrike = 6,  // delta with the strike held fixed
    kDailyStripVolBefore = 7,         // sensitivity to the volatility before the strip begins
    kDailyStripVolAfter = 8,          // sensitivity to the volatility after it begins
    kDailyStripDeltaRoll = 9,         // change of delta per year as the strip moves one day closer
    kDailyStripBasisOffset = 10,      // sensitivity to the forward-start offset
};
constexpr int kOstripOutputs = 7;
constexpr int kOstrip2Outputs = 11;

// Every day loop is bounded: |NowToSet|, |BegDays| and |EndDays| at most this many days (a
// hundred years), and EndDays − BegDays at most this many too. Beyond it a strip is refused.
constexpr double kDailyStripMaxDays = 36600.0;

// True when the three day counts are finite and within kDailyStripMaxDays, and the span
// end_days − beg_days is at most kDailyStripMaxDays.
bool strip_days_in_bounds(double now_to_set_days, double beg_days, double end_days);

// Calls visit(day) for day = end_days, end_days − 1, ... while day >= beg_days, counting the
// days on an integer so that the loop always ends (at most kDailyStripMaxDays + 1 days). Returns
// the number of days visited.
template <class Visit>
int for_each_strip_day(double beg_days, double end_days, Visit visit) {
    int count = 0;
    for (; count <= static_cast<int>(kDailyStripMaxDays); ++count) {
        const double day = end_days - count;
        if (!(day >= beg_days)) break;
        visit(day);
    }
    return count;
}

// Adds w times the value and five sensitivities of one option on a forward F struck at X, T years
// to expiry, discounted at r, into acc[0..5]: value, delta, gamma, vega, rho (−T·value), theta.
// With T <= 0 or sigma <= 0 (or NaN) only the intrinsic value is added (discounted when T > 0),
// and its delta when T > 0.
void black_accumulate(double w, double F, double X, double t_years, double r, double sigma,
                      int is_call, double* acc);

// One forward-start option into out[0..6]: its strike is basis_offset + pct_index times the price
// t_set years from today, it expires t_after years after that and is discounted over t_total
// years. Ten-point Gauss-Hermite quadrature over the price at setting (volatility vol_before),
// the option itself at vol_after; delta and gamma by relative 0.1 % bumps of S. Theta is r·value:
// the strip's days are fixed relative to the setting date, so only the discounting to it moves
// (exact when basis_offset is 0).
void forward_start_value(double S, double basis_offset, double pct_index, double r,
                         double vol_before, double vol_after, double t_set_years,
                         double t_after_years, double t_total_years, int opt_type, double* out);

// The strip: writes out[0..6] and returns true, or returns false without writing anything when
// the day counts are out of bounds (strip_days_in_bounds) or a fixed-price strip has no day
// (end_days < beg_days). fwd_st_flag > 0 selects forward-start mode (Strike unused), otherwise
// fixed price (now_to_set, pct_index and basis_offset unused) with the days counted from today.
// A fixed-price day at or before 0 adds its intrinsic value. An empty forward-start strip is 0.
// Forward-start theta is r·value (exact when basis_offset is 0, see forward_start_value).
// opt_type 0 put, other call; day counts in days; rates and volatilities per year.
bool ostrip(double S, double K, double now_to_set_days, double beg_days, double end_days,
            double fwd_st_flag, double r, double vol_before, double vol_after, double pct_index,
            double basis_offset, int opt_type, double* out);

// The direct-call library's strip: as ostrip, except that a fixed-price strip counts its days
// from the setting date (expiry now_to_set + day days from today, the volatility before the strip
// running from today to now_to_set + beg_days).
bool ostrip_from_setting(double S, double K, double now_to_set_days, double beg_days,
                         double end_days, double fwd_st_flag, double r, double vol_before,
                         double vol_after, double pct_index, double basis_offset, int opt_type,
                         double* out);

// ostrip's seven outputs and, by revaluing, four more into out[7..10] (DailyStripOutput); the same
// refusals as ostrip, and then nothing is written.
bool ostrip2(double S, double K, double now_to_set_days, double beg_days, double end_days,
             double fwd_st_flag, double r, double vol_before, double vol_after, double pct_index,
             double basis_offset, int opt_type, double* out);
