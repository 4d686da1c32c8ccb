// Lattices with early exercise. The American option on a binomial lattice of equal log steps
// with drift-matched probabilities (Trigeorgis 1991), sensitivities from the lattice and from
// bumped lattices; the diluting warrant (Bermudan after vesting) on a 240-step trinomial lattice
// with the diluted share price found by fixed-point iteration.
#include "models/vanilla/binomial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "models/vanilla/european.h"
#include "numerics/offset_arrays.h"

namespace {

constexpr double kBump = 0.0001;  // absolute bump of sigma, r and q
// Node values below this are taken as 0: far from the strike they would otherwise decay into
// subnormal numbers, whose arithmetic slows a large lattice tenfold, and they change no price.
constexpr double kNegligible = 1e-250;

// dvector(lo, hi), released on every path out.
class LatticeVector {
public:
    LatticeVector(int lo, int hi) : v_(dvector(lo, hi)), lo_(lo), hi_(hi) {}
    ~LatticeVector() { dvector_free(v_, lo_, hi_); }
    LatticeVector(const LatticeVector&) = delete;
    LatticeVector& operator=(const LatticeVector&) = delete;
    double& operator[](int i) { return v_[i]; }

private:
    double* v_;
    int lo_, hi_;
};

double payoff(double sign, double price, double strike) { return std::max(sign * (price - strike), 0.0); }

// Price and delta, and in full mode gamma, theta and delta decay from the same lattice.
void binomial_lattice(double S, double K, double T, double r, double q, double sigma, double sign,
                      double* out, bool full, int n) {
    const double dt = T / n;
    const double nu = r - q - sigma * sigma / 2;
    const double dx = std::sqrt(sigma * sigma * dt + nu * nu * dt * dt);
    if (!(dx > 0)) throw std::domain_error("binomial lattice without a step");
    const double p = (1 + nu * dt / dx) / 2;
    const double discount = std::exp(-r * dt);
    const double u = std::exp(dx);

    LatticeVector price(-n, n), value(-n, n);
    const double log_s = std::log(S);
    for (int i = -n; i <= n; ++i) price[i] = std::exp(log_s + i * dx);
    for (int i = -n; i <= n; i += 2) value[i] = payoff(sign, price[i], K);
    // Node i of level j sits at log offset i; it rolls back from nodes i - 1 and i + 1 of level j + 1.
    const auto delta_at_level = [&] { return (value[1] - value[-1]) / S / (u - 1 / u); };
    double delta3 = 0;  // delta two levels on, from level 3 (none below 3 steps)
    for (int j = n - 1; j >= 1; --j) {
        for (int i = -j; i <= j; i += 2) {
            double hold = (p * value[i + 1] + (1 - p) * value[i - 1]) * discount;
            if (hold < kNegligible) hold = 0;
            const double exercise = sign * (price[i] - K);
            value[i] = exercise <= hold ? hold : exercise;
        }
        if (j == 2 && n >= 3) delta3 = delta_at_level();  // value[+-1] still hold level 3
    }
    // No exercise test at the root.
    out[kBinomialPrice] = (p * value[1] + (1 - p) * value[-1]) * discount;
    out[kBinomialDelta] = delta_at_level();
    if (!full) return;
    const double u2 = u * u;
    out[kBinomialGamma] = ((value[2] - value[0]) / S / (u2 - 1) - (value[0] - value[-2]) / S / (1 - 1 / u2)) /
                          ((u2 - 1 / u2) * S / 2);
    out[kBinomialTheta] = (value[0] - out[kBinomialPrice]) / 2 / dt;
    out[kBinomialDeltaDecay] = (delta3 - out[kBinomialDelta]) / (2 * dt);
}

}  // namespace

void binomial_american(double S, double K, double T, double r, double q, double sigma, int call,
                       double* out, int mode, int n) {
    const bool full = mode != kBinomialPriceOnly;
    // Gamma reads level 2; beyond the largest lattice the work is unbounded.
    if (n < (full ? 2 : 1) || n > kBinomialMaxSteps) throw std::domain_error("binomial step count");
    const double sign = call != 0 ? 1.0 : -1.0;
    // At expiry: no lattice, as the European closed forms do it.
    if (T <= 0) {
        out[kBinomialPrice] = payoff(sign, S, K);
        std::fill(out + kBinomialDelta, out + kBinomialOutputs, 0.0);
        return;
    }
    binomial_lattice(S, K, T, r, q, sigma, sign, out, full, n);
    if (!full) return;
    const double price = out[kBinomialPrice], delta = out[kBinomialDelta];
    std::array<double, kBinomialOutputs + 1> bumped;
    const auto rerun = [&](double rr, double qq, double vol) {
        binomial_lattice(S, K, T, rr, qq, vol, sign, bumped.data(), false, n);
        return bumped[kBinomialPrice];
    };
    out[kBinomialVega] = (rerun(r, q, sigma + kBump) - price) / kBump;
    out[kBinomialDeltaVol] = (bumped[kBinomialDelta] - delta) / kBump;
    out[kBinomialRates] = (rerun(r + kBump, q + kBump, sigma) - price) / kBump;
    out[kBinomialRate] = (rerun(r + kBump, q, sigma) - price) / kBump;
}

double binomial_price(int code, double S, double K, double T, double sigma, double r, double q,
                      int n) {
    constexpr int kPutPlusCall = 2;
    double out[kBinomialOutputs];
    const auto price = [&](int call) {
        binomial_american(S, K, T, r, q, sigma, call, out, kBinomialPriceOnly, n);
        return out[kBinomialPrice];
    };
    if (code == kPutPlusCall) return price(0) + price(1);
    return price(code);
}

namespace {

constexpr int kWarrantSteps = 240;
constexpr double kStretch = 1.2;  // trinomial spacing: 1.2 sigma sqrt(dt)
constexpr int kMaxPasses = 20;
constexpr double kConverged = 0.0001;  // relative change of the value that ends the iteration
constexpr int kEuropeanType = 1;
constexpr double kRelativeBump = 0.001;
constexpr double kZeroRateBump = 0.000001;  // the rate bump when the rate is 0
constexpr double kThetaStep = 0.001;        // years
constexpr double kShortThetaStep = 0.0001;  // years, for vesting within kThetaStep

// The diluted European call: W = E(S + lambda W) / (1 + lambda).
double diluted_european(double S, double K, double r, double sigma, double te, double lambda) {
    const auto call = [&](double x) { return euro_greeks(x, K, te, r, 0.0, sigma, 1, kEuroValue); };
    double w = call(S) / (1 + lambda);
    double change = 1;
    for (int pass = 0; pass < kMaxPasses && change > kConverged; ++pass) {
        const double next = call(S + lambda * w) / (1 + lambda);
        change = std::fabs(next / w - 1);
        w = next;
    }
    return w;
}

// Bermudan value on the trinomial lattice, exercisable at levels from tv on, for each adjusted
// share price X = S + lambda W until W settles.
double diluted_lattice(double S, double K, double r, double q, double sigma, double tv, double te,
                       double lambda, double sign) {
    tv = std::max(tv, 0.0);
    const double dt = te / kWarrantSteps;
    const double stretch = kStretch * sigma * std::sqrt(dt);
    const double u = std::exp(stretch);
    const double nu = r - q - sigma * sigma / 2;
    const double drift = nu * dt / stretch;  // nu sqrt(dt) / (1.2 sigma)
    const double spread = 1 / (kStretch * kStretch);
    const double pu = (drift + spread) / 2, pm = 1 - spread, pd = (spread - drift) / 2;
    const double discount = std::exp(-r * dt);

    // growth[k + 240] = u^k, the node price over X at log offset k.
    std::array<double, 2 * kWarrantSteps + 1> growth, v;
    for (int k = -kWarrantSteps; k <= kWarrantSteps; ++k) growth[k + kWarrantSteps] = std::pow(u, k);
    double x = S, previous = 1, change = 1, w = 0;
    for (int pass = 0; pass < kMaxPasses && change > kConverged; ++pass) {
        for (int i = 0; i <= 2 * kWarrantSteps; ++i) v[i] = payoff(sign, x * growth[i], K);
        for (int m = kWarrantSteps - 1; m >= 0; --m) {
            const bool exercisable = m * dt >= tv;
            for (int i = 0; i <= 2 * m; ++i) {
                v[i] = (pu * v[i + 2] + pm * v[i + 1] + pd * v[i]) * discount;
                if (exercisable) {
                    const double exercise = payoff(sign, x * growth[i - m + kWarrantSteps], K);
                    if (exercise > v[i]) v[i] = exercise;
                }
            }
        }
        w = v[0] / (1 + lambda);
        x = S + lambda * w;
        change = std::fabs(w / previous - 1);
        previous = w;
    }
    return w;
}

}  // namespace

double warrant_value(double S, double K, double r, double q, double sigma, double tv, double te,
                     double n_war, double n_shr, int type) {
    const double lambda = n_war / n_shr;
    if (q == 0 && type == kEuropeanType) return diluted_european(S, K, r, sigma, te, lambda);
    const double sign = type != 0 ? 1.0 : -1.0;
    if (te <= 0) return payoff(sign, S, K) * n_shr / (n_shr + n_war);
    return diluted_lattice(S, K, r, q, sigma, tv, te, lambda, sign);
}

double warrant_sensitivity(double S, double K, double r, double q, double sigma, double tv,
                           double te, double n_war, double n_shr, int type, int ret) {
    const auto value = [&](double s, double rr, double vol, double vest, double expiry) {
        return warrant_value(s, K, rr, q, vol, vest, expiry, n_war, n_shr, type);
    };
    const double w = value(S, r, sigma, tv, te);
    // (W(moved input) - W) / h: one revaluation per sensitivity.
    const auto slope = [&](double moved, double h) { return (moved - w) / h; };
    const double dS = kRelativeBump * S;
    const auto at_price = [&](double s) { return value(s, r, sigma, tv, te); };
    switch (ret) {
        case 0: return w;
        case 1: return slope(at_price(S * (1 + kRelativeBump)), dS);
        case 2: return (at_price(S * (1 + kRelativeBump)) + at_price(S * (1 - kRelativeBump)) - 2 * w) / (dS * dS);
        case 3: return slope(value(S, r, sigma * (1 + kRelativeBump), tv, te), kRelativeBump * sigma);
        case 4:
            if (r == 0) return slope(value(S, kZeroRateBump, sigma, tv, te), kZeroRateBump);
            return slope(value(S, r * (1 + kRelativeBump), sigma, tv, te), kRelativeBump * r);
        case 5:
            if (tv == 0) return slope(value(S, r, sigma, tv, te - kThetaStep), kThetaStep);
            if (tv <= kThetaStep) {
                return slope(value(S, r, sigma, tv - kShortThetaStep, te - kShortThetaStep), kShortThetaStep);
            }
            return slope(value(S, r, sigma, tv - kThetaStep, te - kThetaStep), kThetaStep);
        default: return kWarrantUnknownOutput;
    }
}
