// Average price option over one averaging window spanning two contract months: the window split
// into a first-month part at its start and a second-month part at its end (256 trading days a
// year), both adjusted for the difference between contract and averaging volatility, and priced
// as a two-month strip. Times in years.
#pragma once

// Trading days in the year on which the window is split.
constexpr double kCrudeTradingDays = 256.0;

// The two months' fixing windows of an averaging window from avg_start to avg_end (years), the
// first month fixing on settle1 days at its start, the second on settle2 days at its end:
// next = (avg_start, avg_end - (settle2 - 1)/256), end = (avg_start + (settle1 - 1)/256, avg_end).
void crude_windows(double avg_start, double avg_end, double settle1, double settle2, double* next,
                   double* end);

// Window adjustment: reads next[2], end[2], vol[2] (contract volatilities), sig[2] (averaging
// volatilities); writes the adjusted windows and volatilities into next_adj, end_adj, vol_adj.
// The first volatility is floored at 0.000001; with end[0] > 0 the first month's start is moved
// (kept within 0..end[0]) and the second month's variance re-spread over a longer window (or, when
// no positive variance is left, its volatility scaled down to the window); the second window's
// end is never below its start.
void crude_window_adjust(const double* next, const double* end, const double* vol,
                         const double* sig, double* next_adj, double* end_adj, double* vol_adj);

// Crude average price model: F[2] forwards, K strike, r rate, vol[2] and sig[2] contract and
// averaging volatilities, rho correlation, set_price the average of the set_days fixings taken,
// settles[2] settlement days of each month, to_exp years to payment, next[2] and end[2] the
// unadjusted windows, opttype as the strip model. Fills out[0..1] as the strip model's RetType
// ret (the price first in out[0]), except theta (RetType 5): one day less (or all of a shorter
// to_exp), the unadjusted windows shifted and adjusted again, a fixing rolled at the month's
// forward once averaging has started (next[0] <= 0 counts as started); 0 when to_exp <= 0.
// False, with nothing reliable in out, when the strip cannot be priced, ret is outside 0..9, or
// theta would roll a fixing into a running average of fewer than one fixing.
bool crude_average_price(const double* F, double K, double r, const double* vol,
                         const double* sig, double rho, double set_price, const double* settles,
                         int set_days, double to_exp, const double* next, const double* end,
                         int opttype, int ret, double* out);
