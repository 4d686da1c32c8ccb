// Strip of daily European spread options, one expiring on each day of a period, valued as the
// average per day: each day is the spread option with volatilities and correlation blended from
// a monthly regime (before the setting date) and a daily one (after it).
#pragma once

// Outputs of the strip by RetType: the day's spread output for 0..4, 11, 13..17; bumped blends for
// 5..10 (each regime's volatility relatively by 0.0001, each correlation by ±0.0001); and theta,
// the strip one day further away, for 12.
enum SpreadStripOutput {
    kSpreadStripValue = 0,
    kSpreadStripVol1m = 5,
    kSpreadStripVol1d = 6,
    kSpreadStripVol2m = 7,
    kSpreadStripVol2d = 8,
    kSpreadStripCorrelm = 9,
    kSpreadStripCorreld = 10,
    kSpreadStripRate = 11,
    kSpreadStripTheta = 12,
    kSpreadStripLast = 17,
};

// Volatility over t days of which the first max(s, 0) (never more than t) lie in the monthly
// regime and the rest in the daily one: sqrt((σm²·a + σd²·(t − a)) / t). For t >= s this is
// sqrt((σm²·max(s, 0) + σd²·min(t, t − s)) / t); an option expiring before the setting date
// (t < s) lives wholly in the monthly regime.
double blend_vol(double s_days, double t_days, double vol_monthly, double vol_daily);

// Correlation of the two blended log-returns over the same split of t days:
// (ρm·σ1m·σ2m·a + ρd·σ1d·σ2d·b) / (w1·w2), w_i = sqrt(σid²·b + σim²·a), a the monthly days and
// b = t − a; 0.0 when w1 or w2 is 0.
double blend_corr(double s_days, double t_days, double vol1_monthly, double vol1_daily,
                  double vol2_monthly, double vol2_daily, double correl_monthly,
                  double correl_daily);

// The fixed-price strip, days day = end_days, end_days − 1, ... >= beg_days counted from the
// setting date now_to_set days ahead; each option expires now_to_set + day days from today. A day
// already expired adds its intrinsic value to RetType 0 and nothing to the others, and still
// counts in the average. Writes the average into *result and returns true, or returns false
// without writing it when the day counts are out of bounds (as for the daily strips) or
// beg_days > end_days. pct_index and basis_offset are not used. Not re-entrant (the spread
// option's state). A RetType outside 0..17 gives the spread marker kSpreadUnknownOutput.
bool ostripsprd_fixed(double price1, double price2, double vol1m, double vol1d, double vol2m,
                      double vol2d, double correl_m, double correl_d, double strike,
                      double now_to_set_days, double beg_days, double end_days, double r,
                      double pct_index, double basis_offset, int fwd_st_flag, int opt_type,
                      int ret_type, double* result);

// The strip: a forward-start strip (fwd_st_flag > 0) is not valued and gives 0.0 whatever the
// other inputs; otherwise ostripsprd_fixed.
bool ostripsprd(double price1, double price2, double vol1m, double vol1d, double vol2m,
                double vol2d, double correl_m, double correl_d, double strike,
                double now_to_set_days, double beg_days, double end_days, double r,
                double pct_index, double basis_offset, int fwd_st_flag, int opt_type,
                int ret_type, double* result);
