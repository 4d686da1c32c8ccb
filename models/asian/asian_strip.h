// Asian options on a strip of monthly contracts: the average of the daily settlements over all
// months, each month with its own forward, volatility and fixing window, priced by matching the
// variance of the average to one lognormal and applying the European formula to the average
// forward. Sensitivities by bumping and revaluing. A volume-weighted variant weighs each day by
// its month's daily volume. Times are in years throughout.
#pragma once

// Outputs of the strip models, by RetType. Per-month outputs fill out[0..n-1], scalar ones out[0].
enum AsianStripRetType {
    kAsianStripPrice = 0,
    kAsianStripDelta = 1,       // per month: forward k raised by h = 0.0001 x the mean forward
    kAsianStripGamma = 2,       // per month, under a parallel raise of all forwards by h
    kAsianStripVega = 3,        // per month: volatility k times 1.0001, per unit of volatility
    kAsianStripRate = 4,        // rate + 0.0001
    kAsianStripTheta = 5,       // one day less, rolling one fixing once averaging is under way
    kAsianStripThetaNoRoll = 6, // one day less, no fixing rolled
    kAsianStripZeros = 7,       // per month: zeros
    kAsianStripCorrel = 8,      // correlation + 0.0001
    kAsianStripVegaCross = 9,   // per month: change of vega k under a parallel raise of all forwards
    kAsianStripRetTypes = 10,
};

// Most months a strip model accepts: the work of one call grows with the cube of the count.
constexpr int kAsianStripMaxMonths = 256;

// True for the RetTypes whose output is one per month (read at RetMonth - 1).
inline bool strip_output_per_month(int ret) {
    return ret == kAsianStripDelta || ret == kAsianStripGamma || ret == kAsianStripVega ||
           ret == kAsianStripZeros || ret == kAsianStripVegaCross;
}

// Arguments shared by the strip routines (arrays of n entries, never written):
//   F forwards, sigma volatilities, settles settlement days of each month (truncated to
//   integers; each must be at least 1), t1 years to each month's first remaining fixing, T years
//   to its last; set_days fixings taken over the whole strip, averaging set_price; K strike, r
//   rate, rho correlation between months, to_exp years to payment; opttype: units digit 0 a
//   put, any other a call.

// True when the months can be priced: n within 1..kAsianStripMaxMonths and every month with at
// least one settlement day (a month without one has no average).
bool strip_months_valid(const double* settles, int n);

// Value of the strip. Regimes: set_days < 0 prices 0; every fixing taken, or every window over
// (largest T <= 0), pays the settled average (fixings missing count at the last forward),
// discounted when to_exp >= 0; no fixing taken, moment matching with a month's t1 < 0 read as 0;
// fixings taken, the months still fixing at the adjusted strike, or the discounted expected
// payoff (0 once paid, to_exp < 0) when that strike is negative. NaN when the months cannot be
// priced, and where the moments have none (a negative variance from windows ending before
// they start, or correlations no strip can have).
double asian_strip_value(const double* F, double K, double r, const double* sigma, double rho,
                         double set_price, const double* settles, int set_days, const double* t1,
                         const double* T, double to_exp, int opttype, int n);

// Strip model: the output of RetType ret into out[0..n-1] (the price in out[0] first, then the
// output asked for). False, with nothing written, when the months cannot be priced or ret is
// outside 0..9.
bool asian_strip(const double* F, double K, double r, const double* sigma, double rho,
                 double set_price, const double* settles, int set_days, double to_exp,
                 const double* t1, const double* T, int opttype, int n, int ret, double* out);

// The volume-weighted strip: daily_volume[k], the volume traded on each settlement day of month
// k, weighs that month's days in the average. Fixings taken fold in as for the plain strip; a
// strip over with fixings missing counts them at the last forward times its daily volume, over
// months of 30 days.
double asian_strip_volume_value(const double* F, double K, double r, const double* sigma,
                                const double* daily_volume, double rho, double set_price,
                                const double* settles, int set_days, const double* t1,
                                const double* T, double to_exp, int opttype, int n);
bool asian_strip_volume(const double* F, double K, double r, const double* sigma,
                        const double* daily_volume, double rho, double set_price,
                        const double* settles, int set_days, double to_exp, const double* t1,
                        const double* T, int opttype, int n, int ret, double* out);

// The two-month strip of AdjASTRIP2m, adjusted for the difference between contract volatility
// (vol) and the volatility seen during averaging (sig). Reads next[2], end[2], vol[2], sig[2];
// writes the adjusted windows and volatilities into next_adj, end_adj, vol_adj. With
// end[0] > 0 the second month's variance is re-spread over a longer window and the first
// month's start moved (kept within 0..end[0]); otherwise only the second window's end is
// raised to its start.
void adj_strip_window(const double* next, const double* end, const double* vol, const double* sig,
                      double* next_adj, double* end_adj, double* vol_adj);

// Where a caller reads the output of RetType ret: out[0] for the scalar outputs, out[month - 1]
// for the per-month ones, month being ret_month truncated. -1 when a per-month output is asked
// for a month outside 1..n (ret_month is checked before truncation, so no conversion overflows).
int strip_output_index(int ret, double ret_month, int n);
