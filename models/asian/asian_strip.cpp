// Asian options on strips of monthly contracts: moment matching of the strip average to one
// lognormal (Turnbull-Wakeman style, months correlated through their overlap in time), fixings
// already taken folded into an adjusted strike, sensitivities by bumping copies of the inputs.
#include "models/asian/asian_strip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "models/vanilla/european.h"

namespace {

constexpr double kOneDay = 1.0 / 365.25;     // theta step, in years
constexpr double kPriceBump = 0.0001;        // forwards move by this share of their mean
constexpr double kVolBump = 1.0001;          // volatilities are scaled by this...
constexpr double kVolBumpShare = 0.0001;     // ...a move of this share of the volatility
constexpr double kAbsoluteBump = 0.0001;     // rate and correlation move by this
constexpr double kDaysPerVolumeMonth = 30.0; // the volume-weighted settled average counts months of 30 days

double nan() { return std::numeric_limits<double>::quiet_NaN(); }

// A strip with its own copies of every array, so that bumps and the t1 clamp never touch the
// caller's inputs. An empty volume means the plain (equally weighted) strip.
struct Strip {
    std::vector<double> F, sigma, volume, d, t1, T;
    double K, r, rho, set_price, s, to_exp;
    bool call;
    int n() const { return static_cast<int>(F.size()); }
    bool weighted() const { return !volume.empty(); }
};

std::vector<double> copy_of(const double* a, int n) {
    return a == nullptr ? std::vector<double>() : std::vector<double>(a, a + n);
}

Strip make_strip(const double* F, double K, double r, const double* sigma, const double* volume,
                 double rho, double set_price, const double* settles, int set_days,
                 const double* t1, const double* T, double to_exp, int opttype, int n) {
    std::vector<double> days(n);
    for (int k = 0; k < n; ++k) days[k] = std::trunc(settles[k]);
    return {copy_of(F, n), copy_of(sigma, n), copy_of(volume, n), std::move(days), copy_of(t1, n),
            copy_of(T, n), K, r, rho, set_price, static_cast<double>(set_days), to_exp,
            opttype % 10 != 0};
}

double payoff(double average, double K, bool call) {
    return std::max(call ? average - K : K - average, 0.0);
}

// Moment matching, no fixing taken: t1 already clamped at 0 for the months to come.
double matched_value(const Strip& st) {
    const int n = st.n();
    std::vector<double> Q(n), root_T(n);
    double W = 0, weight_total = 0, Tmax = st.T[0];
    for (int k = 0; k < n; ++k) {
        root_T[k] = std::sqrt(st.T[k]);
        const double d = st.d[k], v = st.weighted() ? st.volume[k] : 1.0;
        const double variance_time = st.t1[k] + (st.T[k] - st.t1[k]) * ((d - 0.5) / d) / 3;
        Q[k] = std::sqrt(variance_time) * d * st.F[k] * st.sigma[k] * v;
        W += d * st.F[k] * v;
        weight_total += d * v;
        Tmax = std::max(Tmax, st.T[k]);
    }
    double V2 = 0;
    for (int k = 0; k < n; ++k) {
        V2 += Q[k] * Q[k];
        for (int l = 0; l < k; ++l) {
            // sqrt(min(T) / max(T)), one square root per month rather than per pair
            const double overlap = std::min(root_T[k], root_T[l]) / std::max(root_T[k], root_T[l]);
            V2 += 2 * Q[k] * Q[l] * st.rho * overlap;
        }
    }
    const double Fa = W / weight_total;
    const double sigma_a = std::sqrt(V2 / Tmax) / W;
    double price = euro_greeks(Fa, st.K, Tmax, st.r, st.r, sigma_a, st.call, kEuroValue);
    if (st.to_exp != Tmax) price *= std::exp(-st.r * (st.to_exp - Tmax));
    return price;
}

double strip_value(const Strip& in) {
    if (in.s < 0) return 0.0;
    const int n = in.n();
    Strip st = in;  // the t1 clamp works on a copy
    double cumulative = 0, Tmax = st.T[0];
    for (int k = 0; k < n; ++k) {
        cumulative += st.d[k];
        if (cumulative > st.s && st.t1[k] < 0) st.t1[k] = 0;
        Tmax = std::max(Tmax, st.T[k]);
    }
    const double D = cumulative, C = D - st.s;

    if (Tmax <= 0 || C <= 0) {  // finished or fully fixed: the settled average, paid at to_exp
        const double still = std::max(C, 0.0), taken = std::min(st.s, D);
        const double last = st.F[n - 1] * (st.weighted() ? st.volume[n - 1] / kDaysPerVolumeMonth : 1.0);
        const double average = (taken * st.set_price + still * last) / D;
        const double paid = payoff(average, st.K, st.call);
        return st.to_exp >= 0 ? paid * std::exp(-st.r * st.to_exp) : paid;
    }
    if (st.s == 0) return matched_value(st);

    // Averaging under way: the months still fixing, the first of them with its remaining days.
    Strip rest = st;
    rest.F.clear(), rest.sigma.clear(), rest.volume.clear(), rest.d.clear(), rest.t1.clear(), rest.T.clear();
    double R = 0;
    cumulative = 0;
    for (int k = 0; k < n; ++k) {
        const double before = cumulative;
        cumulative += st.d[k];
        if (cumulative <= st.s) continue;
        const double days = cumulative - std::max(before, st.s);
        rest.F.push_back(st.F[k]);
        rest.sigma.push_back(st.sigma[k]);
        if (st.weighted()) rest.volume.push_back(st.volume[k]);
        rest.d.push_back(days);
        rest.t1.push_back(st.t1[k]);
        rest.T.push_back(st.T[k]);
        R += days * st.F[k];
    }
    const double K_adjusted = (st.K * D - st.s * st.set_price) / C;
    if (K_adjusted >= 0) {
        rest.K = K_adjusted;
        rest.s = 0;
        return C / D * strip_value(rest);
    }
    // The option is sure to be exercised (call) or worthless (put): its expected payoff.
    if (st.to_exp < 0) return 0.0;
    const double average = (st.s * st.set_price + R) / D;
    return payoff(average, st.K, st.call) * std::exp(-st.r * st.to_exp);
}

// The sensitivity of RetType ret into out, the price u in out[0] first. Each bump works on one
// copy of the strip and puts back the original value by assignment.
void strip_model(const Strip& base, int ret, double* out) {
    const int n = base.n();
    const double u = strip_value(base);
    out[0] = u;
    double mean = 0;
    for (double f : base.F) mean += f;
    const double h = kPriceBump * mean / n;

    Strip b = base;
    const auto deltas = [&](double* into) {
        for (int k = 0; k < n; ++k) {
            b.F[k] = base.F[k] + h;
            into[k] = (strip_value(b) - u) / h;
            b.F[k] = base.F[k];
        }
    };
    const auto vegas = [&](const Strip& from, double from_value, double* into) {
        for (int k = 0; k < n; ++k) {
            b.sigma[k] = from.sigma[k] * kVolBump;
            into[k] = (strip_value(b) - from_value) / (from.sigma[k] * kVolBumpShare);
            b.sigma[k] = from.sigma[k];
        }
    };
    const auto raise_all = [&]() {
        for (int k = 0; k < n; ++k) b.F[k] = base.F[k] + h;
    };

    switch (ret) {
        case kAsianStripDelta: deltas(out); break;
        case kAsianStripGamma: {
            std::vector<double> delta(n);
            deltas(delta.data());
            raise_all();
            const double v = strip_value(b);
            const Strip up = b;
            for (int k = 0; k < n; ++k) {
                b.F[k] = up.F[k] + h;
                out[k] = ((strip_value(b) - v) / h - delta[k]) / h;
                b.F[k] = up.F[k];
            }
            break;
        }
        case kAsianStripVega: vegas(base, u, out); break;
        case kAsianStripRate:
            b.r = base.r + kAbsoluteBump;
            out[0] = (strip_value(b) - u) / kAbsoluteBump;
            break;
        case kAsianStripCorrel:
            b.rho = base.rho + kAbsoluteBump;
            out[0] = (strip_value(b) - u) / kAbsoluteBump;
            break;
        case kAsianStripTheta:
        case kAsianStripThetaNoRoll: {
            for (int k = 0; k < n; ++k) {
                b.t1[k] = base.t1[k] - kOneDay;
                b.T[k] = base.T[k] - kOneDay;
            }
            b.to_exp = base.to_exp - kOneDay;
            // Averaging under way over the day: the next fixing is taken at its month's forward.
            if (ret == kAsianStripTheta && base.s >= 0 && b.t1[0] <= 0 && b.T[n - 1] >= 0) {
                double cumulative = 0;
                for (int j = 0; j < n; ++j) {
                    cumulative += base.d[j];
                    if (cumulative > base.s) {
                        b.set_price = (base.s * base.set_price + base.F[j]) / (base.s + 1);
                        b.s = base.s + 1;
                        break;
                    }
                }
            }
            out[0] = (strip_value(b) - u) / kOneDay;
            break;
        }
        case kAsianStripZeros: std::fill(out, out + n, 0.0); break;
        case kAsianStripVegaCross: {
            std::vector<double> vega(n);
            vegas(base, u, vega.data());
            raise_all();
            const Strip up = b;
            const double A = strip_value(up);
            vegas(up, A, out);
            for (int k = 0; k < n; ++k) out[k] = (out[k] - vega[k]) / h;
            break;
        }
        default: break;
    }
}

bool strip_ret_valid(int ret) { return ret >= 0 && ret < kAsianStripRetTypes; }

}  // namespace

bool strip_months_valid(const double* settles, int n) {
    if (n < 1 || n > kAsianStripMaxMonths) return false;
    for (int k = 0; k < n; ++k) {
        if (!(settles[k] >= 1)) return false;  // truncates to no settlement day (or is NaN)
    }
    return true;
}

int strip_output_index(int ret, double ret_month, int n) {
    if (!strip_output_per_month(ret)) return 0;
    if (!(ret_month >= 1 && ret_month < n + 1.0)) return -1;
    return static_cast<int>(ret_month) - 1;
}

double asian_strip_value(const double* F, double K, double r, const double* sigma, double rho,
                         double set_price, const double* settles, int set_days, const double* t1,
                         const double* T, double to_exp, int opttype, int n) {
    if (!strip_months_valid(settles, n)) return nan();
    return strip_value(make_strip(F, K, r, sigma, nullptr, rho, set_price, settles, set_days, t1,
                                  T, to_exp, opttype, n));
}

bool asian_strip(const double* F, double K, double r, const double* sigma, double rho,
                 double set_price, const double* settles, int set_days, double to_exp,
                 const double* t1, const double* T, int opttype, int n, int ret, double* out) {
    if (!strip_months_valid(settles, n) || !strip_ret_valid(ret)) return false;
    strip_model(make_strip(F, K, r, sigma, nullptr, rho, set_price, settles, set_days, t1, T,
                           to_exp, opttype, n),
                ret, out);
    return true;
}

double asian_strip_volume_value(const double* F, double K, double r, const double* sigma,
                                const double* daily_volume, double rho, double set_price,
                                const double* settles, int set_days, const double* t1,
                                const double* T, double to_exp, int opttype, int n) {
    if (!strip_months_valid(settles, n)) return nan();
    return strip_value(make_strip(F, K, r, sigma, daily_volume, rho, set_price, settles, set_days,
                                  t1, T, to_exp, opttype, n));
}

bool asian_strip_volume(const double* F, double K, double r, const double* sigma,
                        const double* daily_volume, double rho, double set_price,
                        const double* settles, int set_days, double to_exp, const double* t1,
                        const double* T, int opttype, int n, int ret, double* out) {
    if (!strip_months_valid(settles, n) || !strip_ret_valid(ret)) return false;
    strip_model(make_strip(F, K, r, sigma, daily_volume, rho, set_price, settles, set_days, t1, T,
                           to_exp, opttype, n),
                ret, out);
    return true;
}

void adj_strip_window(const double* next, const double* end, const double* vol, const double* sig,
                      double* next_adj, double* end_adj, double* vol_adj) {
    std::copy(next, next + 2, next_adj);
    std::copy(end, end + 2, end_adj);
    std::copy(vol, vol + 2, vol_adj);
    if (end[0] > 0) {
        // The second month's variance over its window plus a month, less a month at the
        // averaging volatility, spread over the first window.
        const double s2 = (vol[1] * vol[1] * (end[0] + 1.0 / 12) - sig[1] * sig[1] / 12) / end[0];
        const double s = s2 > 0 ? std::sqrt(s2) : 0.0;
        if (next[0] >= 0) {
            next_adj[0] = next[0] - (sig[0] * sig[0] / (vol[0] * vol[0]) - 1) * (end[0] - next[0]);
        }
        next_adj[0] = std::min(std::max(next_adj[0], 0.0), end[0]);
        if (next[1] >= 0 && s != 0) {
            vol_adj[1] = s;
            end_adj[1] = end[1] + (sig[1] * sig[1] / (s * s) - 1) * (end[1] - next[1]);
        }
    }
    end_adj[1] = std::max(end_adj[1], next[1]);
}
