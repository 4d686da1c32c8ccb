// Crude average price option on two contracts: the window split into two months, adjusted for
// averaging volatility, priced by the strip model, with a theta of its own that rolls the window.
#include "models/asian/crude_average_price.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/asian/asian_strip.h"

namespace {

// The theta step: one calendar day on a year of 365.25 days, unlike the 256-day trading year that
// splits the window.
constexpr double kOneDay = 1.0 / 365.25;
// The floor keeps the first month's volatility positive, because the start shift in
// crude_window_adjust divides by its square.
constexpr double kVol1Floor = 0.000001;
constexpr int kMonths = 2;

// Strip price on the windows after adjustment.
double adjusted_value(const double* F, double K, double r, const double* vol, const double* sig,
                      double rho, double set_price, const double* settles, int set_days,
                      double to_exp, const double* next, const double* end, int opttype) {
    // Each call adjusts its own windows, so theta's shifted windows are adjusted afresh rather
    // than shifted after adjustment.
    double next_adj[kMonths], end_adj[kMonths], vol_adj[kMonths];
    crude_window_adjust(next, end, vol, sig, next_adj, end_adj, vol_adj);
    return asian_strip_value(F, K, r, vol_adj, rho, set_price, settles, set_days, next_adj,
                             end_adj, to_exp, opttype, kMonths);
}

// A month whose next fixing is due now or earlier counts as having begun averaging.
bool started(double next) { return next <= 0; }

}  // namespace

// Example: avg_start 0.1, avg_end 0.2 and 11 settlement days each give next = (0.1, 0.2 - 10/256 =
// 0.1609375) and end = (0.1 + 10/256 = 0.1390625, 0.2).
void crude_windows(double avg_start, double avg_end, double settle1, double settle2, double* next,
                   double* end) {
    next[0] = avg_start;
    next[1] = avg_end - (settle2 - 1) / kCrudeTradingDays;
    end[0] = avg_start + (settle1 - 1) / kCrudeTradingDays;
    end[1] = avg_end;
}

void crude_window_adjust(const double* next, const double* end, const double* vol,
                         const double* sig, double* next_adj, double* end_adj, double* vol_adj) {
    // The outputs start as copies, so when end[0] <= 0 they equal the inputs, apart from the
    // volatility floor and the final clamp on end_adj[1].
    std::copy(next, next + kMonths, next_adj);
    std::copy(end, end + kMonths, end_adj);
    std::copy(vol, vol + kMonths, vol_adj);
    // Written as a negated comparison so that a NaN volatility is floored as well.
    if (!(vol_adj[0] > kVol1Floor)) vol_adj[0] = kVol1Floor;
    if (end[0] > 0) {
        // Variance left for the second month per year of end[0]. When s2 is not positive, s is 0
        // and the fallback branch below is taken.
        const double s2 = (vol[1] * vol[1] * (end[0] + 1.0 / 12) - sig[1] * sig[1] / 12) / end[0];
        const double s = s2 > 0 ? std::sqrt(s2) : 0.0;
        // An averaging volatility above the contract volatility moves the start earlier. With next
        // 0.1, end 0.1390625, sig 0.35 and vol 0.3: 0.0390625 * (1.3611 - 1) = 0.0141, so the
        // start becomes about 0.0859. The result is then kept within 0..end[0].
        if (next[0] >= 0) {
            next_adj[0] = next[0] - (end[0] - next[0]) * (sig[0] * sig[0] / (vol_adj[0] * vol_adj[0]) - 1);
            next_adj[0] = std::min(std::max(next_adj[0], 0.0), end[0]);
        }
        // The second month takes s as its volatility, and its window end is stretched by the ratio
        // of the averaging variance to s squared, less one.
        if (s != 0) {
            vol_adj[1] = s;
            end_adj[1] = end[1] + (end[1] - next[1]) * (sig[1] * sig[1] / (s * s) - 1);
        } else {
            // With no variance left, the window keeps its end and the averaging volatility is
            // scaled by the root of the window's share of end[1].
            vol_adj[1] = sig[1] * std::sqrt((end[1] - next[1]) / end[1]);
        }
    }
    // Applies in every branch, including end[0] <= 0, so a shortening adjustment never leaves the
    // second window ending before it starts.
    end_adj[1] = std::max(end_adj[1], next[1]);
}

bool crude_average_price(const double* F, double K, double r, const double* vol,
                         const double* sig, double rho, double set_price, const double* settles,
                         int set_days, double to_exp, const double* next, const double* end,
                         int opttype, int ret, double* out) {
    // Checked before any pricing, so every ret from here on is a valid strip output.
    if (!strip_months_valid(settles, kMonths) || ret < 0 || ret >= kAsianStripRetTypes) return false;
    // Every output except theta is the strip model's own, on the adjusted windows.
    if (ret != kAsianStripTheta) {
        double next_adj[kMonths], end_adj[kMonths], vol_adj[kMonths];
        crude_window_adjust(next, end, vol, sig, next_adj, end_adj, vol_adj);
        return asian_strip(F, K, r, vol_adj, rho, set_price, settles, set_days, to_exp, next_adj,
                           end_adj, opttype, kMonths, ret, out);
    }
    // Theta fills only out[0]. out[1] is zeroed so a per-month read of it returns 0.
    out[1] = 0.0;
    if (to_exp <= 0) {
        out[0] = 0.0;
        return true;
    }
    const double u = adjusted_value(F, K, r, vol, sig, rho, set_price, settles, set_days, to_exp,
                                    next, end, opttype);
    // The step is one day, or all of a shorter remaining life, so the shifted expiry below never
    // goes negative by more than rounding, and the max clamps it to 0.
    const double dt = to_exp >= kOneDay ? kOneDay : to_exp;
    double next_shifted[kMonths], end_shifted[kMonths];
    for (int k = 0; k < kMonths; ++k) {
        next_shifted[k] = next[k] - dt;
        end_shifted[k] = end[k] - dt;
    }
    const double to_exp_shifted = std::max(to_exp - dt, 0.0);
    // A fixing is taken within the step once the shifted window has begun.
    const long long taken = next_shifted[0] >= 0 ? set_days : set_days + 1LL;
    double set_price_shifted = set_price;
    if (started(next[0]) != started(next_shifted[0])) {
        set_price_shifted = F[0];  // averaging starts within the step, at the first forward
    } else if (started(next[0])) {
        // Refuses a negative set_days that would make the divisor zero or negative.
        if (taken < 1) return false;
        const double fixing = set_days >= std::trunc(settles[0]) ? F[1] : F[0];
        set_price_shifted = (set_days * set_price + fixing) / static_cast<double>(taken);
    }
    if (taken > std::numeric_limits<int>::max()) return false;
    const double u_shifted = adjusted_value(F, K, r, vol, sig, rho, set_price_shifted, settles,
                                            static_cast<int>(taken), to_exp_shifted,
                                            next_shifted, end_shifted, opttype);
    // A forward difference over dt, giving a change per year.
    out[0] = (u_shifted - u) / dt;
    return true;
}
