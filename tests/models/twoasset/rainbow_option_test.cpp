// Rainbow options: the closed forms against an independent valuation (the payoff integrated
// over B's law, A's conditional law in closed form with the exact normal), the parity
// identities, the expiry and zero-strike branches, and the bumped sensitivities against
// derivatives of the value.
#include "models/twoasset/rainbow_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "models/vanilla/european.h"
#include "tests/models/twoasset/differences.h"

namespace {

struct Market {
    const char* note;
    double A, B, K, r, qA, qB, T, sA, sB, rho;
};

const Market kMarkets[] = {
    {"A below B, positive correlation", 100, 105, 98, 0.05, 0.02, 0.03, 0.5, 0.2, 0.3, 0.5},
    {"A above B, negative correlation", 110, 95, 100, 0.03, 0.0, 0.05, 1.2, 0.35, 0.25, -0.6},
    {"uncorrelated, strike far out", 50, 52, 80, 0.07, 0.01, 0.01, 2.0, 0.4, 0.3, 0.0},
    {"high correlation, short expiry", 100, 100, 95, 0.02, 0.04, 0.0, 0.1, 0.15, 0.2, 0.9},
    {"deep in the money, negative rates", 40, 45, 10, -0.01, -0.02, 0.0, 0.75, 0.3, 0.5, 0.2},
};

// N(x) to full precision, independent of the library's polynomial.
double exact_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Undiscounted E[(Y - c)^+] for lognormal Y with forward f and total deviation w.
double forward_call(double f, double c, double w) {
    if (c <= 0) return f - c;
    const double d1 = (std::log(f / c) + w * w / 2) / w;
    return f * exact_cdf(d1) - c * exact_cdf(d1 - w);
}

// The claim's present value by integrating over z, B_T = B exp(mu_B + sB sqrt(T) z), with A_T
// given z lognormal: Simpson's rule on each side of the point where B_T = K.
double integrated_value(const Market& m, int type) {
    const double sqrt_t = std::sqrt(m.T);
    const double w = m.sA * std::sqrt((1 - m.rho * m.rho) * m.T);
    const auto b_at = [&](double z) {
        return m.B * std::exp((m.r - m.qB - m.sB * m.sB / 2) * m.T + m.sB * sqrt_t * z);
    };
    const auto fa_at = [&](double z) {
        return m.A * std::exp((m.r - m.qA - m.sA * m.sA / 2) * m.T + m.rho * m.sA * sqrt_t * z + w * w / 2);
    };
    const auto payoff_given = [&](double z) {
        const double b = b_at(z), f = fa_at(z), K = m.K;
        const auto call = [&](double c) { return forward_call(f, c, w); };
        const auto put = [&](double c) { return call(c) - f + c; };
        switch (type) {
            case kRainbowCallOnMax: return std::max(b, K) - K + call(std::max(b, K));
            case kRainbowCallOnMin: return b <= K ? 0.0 : call(K) - call(b);
            case kRainbowPutOnMax: return b >= K ? 0.0 : put(K) - put(b);
            case kRainbowPutOnMin: return K - std::min(b, K) + put(std::min(b, K));
            case kRainbowExchange: return call(b);
            default: return std::max(b, K) + call(std::max(b, K));
        }
    };
    const auto simpson = [&](double lo, double hi) {
        const int n = 2000;
        const double h = (hi - lo) / n;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const double z = lo + i * h;
            const double weight = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            sum += weight * payoff_given(z) * std::exp(-z * z / 2);
        }
        return sum * h / 3 / std::sqrt(2 * std::numbers::pi);
    };
    const double z_strike =
        (std::log(m.K / m.B) - (m.r - m.qB - m.sB * m.sB / 2) * m.T) / (m.sB * sqrt_t);
    const double lo = -12, hi = 12, kink = std::clamp(z_strike, lo, hi);
    return std::exp(-m.r * m.T) * (simpson(lo, kink) + simpson(kink, hi));
}

double value(const Market& m, int type, double K) {
    return rbow_value(m.A, m.B, K, m.r, m.qA, m.qB, m.T, m.sA, m.sB, m.rho, type);
}

// True mathematics: the closed forms are exact up to the polynomial normal and Drezner's
// four-point bivariate normal, a few parts in a million of the prices involved.
TEST(Rainbow, ValuesAgreeWithIntegration) {
    for (const Market& m : kMarkets) {
        const double scale = std::max(m.A, m.B) + m.K;
        for (int type = kRainbowCallOnMax; type <= kRainbowBestOfCash; ++type) {
            EXPECT_NEAR(value(m, type, m.K), integrated_value(m, type), 2e-6 * scale)
                << m.note << ", OptType " << type;
        }
    }
}

// At a correlation of +-1 both prices are functions of one normal z, A_T = a exp(alpha z),
// B_T = b exp(beta z), and max(A_T, B_T, K) integrates exactly piece by piece between the points
// where two of the three are equal. Volatility pairs where rounding once put the correlations of
// the prices with their ratio outside [-1, 1], and so gave no value.
TEST(Rainbow, PerfectCorrelationAgreesWithExactIntegration) {
    struct Row {
        const char* note;
        double A, B, K, r, qA, qB, T, sA, sB, rho;
    };
    const Row rows[] = {
        {"moving together, A the calmer", 100, 105, 98, 0.05, 0.05, 0.05, 0.5, 0.15, 0.45, 1},
        {"moving together, A the calmer, far from the money", 100, 105, 98, 0.05, 0.05, 0.05, 0.5, 0.02, 0.13, 1},
        {"moving together, A the wilder", 100, 95, 120, 0.03, 0.01, 0.02, 2.0, 0.4, 0.1, 1},
        {"moving apart", 100, 105, 98, 0.05, 0.05, 0.05, 0.5, 0.01, 0.37, -1},
        {"moving apart, carry rates distinct", 110, 95, 100, 0.03, 0.0, 0.05, 1.2, 0.35, 0.25, -1},
    };
    for (const Row& m : rows) {
        const double sqrt_t = std::sqrt(m.T);
        const double a = m.A * std::exp((m.r - m.qA - m.sA * m.sA / 2) * m.T), alpha = m.sA * sqrt_t;
        const double b = m.B * std::exp((m.r - m.qB - m.sB * m.sB / 2) * m.T), beta = m.rho * m.sB * sqrt_t;
        // Each leg c exp(gamma z); E[c exp(gamma z); z1 < z < z2] = c exp(gamma^2/2) (N(z2 - gamma) - N(z1 - gamma)).
        const double legs[3][2] = {{a, alpha}, {b, beta}, {m.K, 0.0}};
        std::vector<double> cuts = {-40.0, 40.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                if (legs[i][1] != legs[j][1]) {
                    cuts.push_back(std::clamp(std::log(legs[j][0] / legs[i][0]) / (legs[i][1] - legs[j][1]), -40.0, 40.0));
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        double integral = 0;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double z1 = cuts[k], z2 = cuts[k + 1], mid = (z1 + z2) / 2;
            int best = 0;
            for (int i = 1; i < 3; ++i) {
                if (legs[i][0] * std::exp(legs[i][1] * mid) > legs[best][0] * std::exp(legs[best][1] * mid)) best = i;
            }
            const double c = legs[best][0], gamma = legs[best][1];
            integral += c * std::exp(gamma * gamma / 2) * (exact_cdf(z2 - gamma) - exact_cdf(z1 - gamma));
        }
        const double want = std::exp(-m.r * m.T) * integral;
        const double got = rbow_value(m.A, m.B, m.K, m.r, m.qA, m.qB, m.T, m.sA, m.sB, m.rho, kRainbowBestOfCash);
        EXPECT_NEAR(got, want, 2e-6 * (std::max(m.A, m.B) + m.K)) << m.note;
        for (int type = kRainbowCallOnMax; type <= kRainbowBestOfCash; ++type) {
            EXPECT_TRUE(std::isfinite(rbow_value(m.A, m.B, m.K, m.r, m.qA, m.qB, m.T, m.sA, m.sB, m.rho, type)))
                << m.note << ", OptType " << type;
        }
    }
}

// Two identical assets (equal prices and volatilities, correlation 1) are one: a claim on the
// better or the worse is the vanilla on that asset, the exchange option is worthless, the best of
// the two and cash is the call plus the discounted cash. With different carry rates the one
// whose discounted price is ahead stays ahead; without a strike the claim on the better is it.
TEST(Rainbow, IdenticalAssetsAreOne) {
    struct Row {
        const char* note;
        double A, B, K, qA, qB;
    };
    const Row rows[] = {
        {"equal prices", 100, 100, 95, 0.05, 0.05},
        {"unequal prices", 100, 90, 95, 0.05, 0.05},
        {"equal prices, B's carry ahead", 100, 100, 95, 0.05, 0.02},
        {"equal prices, no strike", 100, 100, 0, 0.05, 0.05},
    };
    const double r = 0.05, T = 200 / 365.25, sigma = 0.3;
    for (const Row& m : rows) {
        const double DA = m.A * std::exp(-m.qA * T), DB = m.B * std::exp(-m.qB * T), DK = m.K * std::exp(-r * T);
        const bool a_ahead = DA >= DB;
        const double best = a_ahead ? m.A : m.B, worst = a_ahead ? m.B : m.A;
        const double q_best = a_ahead ? m.qA : m.qB, q_worst = a_ahead ? m.qB : m.qA;
        const auto vanilla = [&](double S, double q, int call) { return euro_greeks(S, m.K, T, r, q, sigma, call, kEuroValue); };
        const double want[] = {vanilla(best, q_best, 1),   vanilla(worst, q_worst, 1),
                               vanilla(best, q_best, 0),   vanilla(worst, q_worst, 0),
                               std::max(DA - DB, 0.0),     vanilla(best, q_best, 1) + DK};
        for (int type = kRainbowCallOnMax; type <= kRainbowBestOfCash; ++type) {
            EXPECT_NEAR(rbow_value(m.A, m.B, m.K, r, m.qA, m.qB, T, sigma, sigma, 1, type), want[type - 1], 1e-9)
                << m.note << ", OptType " << type;
            for (int ret = 0; ret <= 10; ++ret) {
                EXPECT_TRUE(std::isfinite(rbow(m.A, m.B, m.K, r, m.qA, m.qB, 200, sigma, sigma, 1, type, ret)))
                    << m.note << ", OptType " << type << ", RetType " << ret;
            }
        }
    }
}

// Towards correlation 1 the values run into the one-asset values: the claims on the better and
// the worse differ from the vanilla by no more than the exchange option, the price of swapping
// one asset for the other, which shrinks like the ratio's volatility, sqrt(1 - rho) (the
// four-point bivariate normal adds a few 1e-6).
TEST(Rainbow, CorrelationRunsIntoOne) {
    const double A = 100, K = 95, r = 0.05, T = 200 / 365.25, sigma = 0.3;
    const double call = euro_greeks(A, K, T, r, r, sigma, 1, kEuroValue);
    double previous = 1;
    for (double rho : {0.9999, 0.999999, 0.9999999, 0.99999999}) {
        const auto value = [&](int type) { return rbow_value(A, A, K, r, r, r, T, sigma, sigma, rho, type); };
        const double exchange = value(kRainbowExchange);
        const double ratio_deviation = sigma * std::sqrt(2 * (1 - rho) * T);
        EXPECT_NEAR(exchange, A * std::exp(-r * T) * (2 * exact_cdf(ratio_deviation / 2) - 1), 1e-6) << rho;
        EXPECT_NEAR(value(kRainbowCallOnMax), call, exchange + 1e-5) << rho;
        EXPECT_NEAR(value(kRainbowCallOnMin), call, exchange + 1e-5) << rho;
        EXPECT_LT(exchange, previous / 3) << rho;  // a hundredth of 1 - rho, a tenth of the value
        previous = exchange;
    }
}

// Identities between the claims: the strike-free branch (K = 0) against the general one.
TEST(Rainbow, ParityAndStrikeIdentities) {
    for (const Market& m : kMarkets) {
        const double T = m.T;
        const double DA = m.A * std::exp(-m.qA * T), DB = m.B * std::exp(-m.qB * T);
        const double DK = m.K * std::exp(-m.r * T);
        const double tol = 1e-10 * (m.A + m.B + m.K);
        const double on_max = value(m, kRainbowBestOfCash, 0);  // max(A_T, B_T)
        const double on_min = DA + DB - on_max;
        // K = 0: the call on the maximum and the best-of-cash claim are the claim on the maximum,
        // the put on the maximum is worthless.
        EXPECT_NEAR(value(m, kRainbowCallOnMax, 0), on_max, tol) << m.note;
        EXPECT_NEAR(value(m, kRainbowPutOnMax, 0), 0.0, tol) << m.note;
        // Calls less puts are the forwards on the maximum and on the minimum.
        EXPECT_NEAR(value(m, kRainbowCallOnMax, m.K) - value(m, kRainbowPutOnMax, m.K), on_max - DK, tol) << m.note;
        EXPECT_NEAR(value(m, kRainbowCallOnMin, m.K) - value(m, kRainbowPutOnMin, m.K), on_min - DK, tol) << m.note;
        // The call on the maximum and on the minimum together are the two single calls.
        EXPECT_NEAR(value(m, kRainbowCallOnMax, m.K) + value(m, kRainbowCallOnMin, m.K),
                    euro_greeks(m.A, m.K, T, m.r, m.qA, m.sA, 1, kEuroValue) +
                        euro_greeks(m.B, m.K, T, m.r, m.qB, m.sB, 1, kEuroValue),
                    tol) << m.note;
        EXPECT_NEAR(value(m, kRainbowBestOfCash, m.K), value(m, kRainbowCallOnMax, m.K) + DK, tol) << m.note;
        // The exchange option ignores the strike, and max(A, B) = B + (A - B)^+.
        const double exchange = value(m, kRainbowExchange, m.K);
        EXPECT_EQ(value(m, kRainbowExchange, 0), exchange) << m.note;
        EXPECT_EQ(value(m, kRainbowExchange, 1e6), exchange) << m.note;
        EXPECT_NEAR(on_max, DB + exchange, tol) << m.note;
    }
}

TEST(Rainbow, ExpiryAndUnknownType) {
    struct Row {
        const char* note;
        double A, B, K, days;
        double want[6];  // OptType 1..6
    };
    const Row rows[] = {
        {"expired today, B best", 100, 105, 98, 0, {7, 2, 0, 0, 0, 105}},
        {"expired yesterday, strike above both", 100, 95, 120, -1, {0, 0, 20, 25, 5, 120}},
    };
    for (const Row& row : rows) {
        for (int type = 1; type <= 6; ++type) {
            EXPECT_EQ(rbow(row.A, row.B, row.K, 0.05, 0.05, 0.05, row.days, 0.2, 0.3, 0.5, type, 0),
                      row.want[type - 1]) << row.note << ", OptType " << type;
            for (int ret = 1; ret <= 10; ++ret) {
                EXPECT_EQ(rbow(row.A, row.B, row.K, 0.05, 0.05, 0.05, row.days, 0.2, 0.3, 0.5, type, ret), 0.0)
                    << row.note << ", RetType " << ret;
            }
        }
    }
    for (int type : {0, 7, -1}) {
        EXPECT_EQ(rbow_value(100, 105, 98, 0.05, 0.05, 0.05, 0.5, 0.2, 0.3, 0.5, type), kRainbowUnknownType);
    }
    EXPECT_EQ(rbow(100, 105, 98, 0.05, 0.05, 0.05, 100, 0.2, 0.3, 0.5, 1, 11), 0.0);
    EXPECT_EQ(rbow(100, 105, 98, 0.05, 0.05, 0.05, 100, 0.2, 0.3, 0.5, 1, -1), 0.0);
}

// The bumped outputs against derivatives of the value. A one-sided bump of 0.1 % is the
// derivative halfway along the bump, to second order; the two-sided ones are derivatives at the
// inputs. Both within a few parts in ten thousand.
TEST(Rainbow, SensitivitiesAgreeWithDerivatives) {
    for (const Market& m : kMarkets) {
        const double days = m.T * 365.25;
        for (int type = kRainbowCallOnMax; type <= kRainbowBestOfCash; ++type) {
            const auto at = [&](Market x) { return value(x, type, x.K); };
            const auto along = [&](double Market::*p) {
                return [&, p](double v) {
                    Market x = m;
                    x.*p = v;
                    return at(x);
                };
            };
            const auto shifted_rates = [&](double h) {
                Market x = m;
                x.r += h;
                x.qA += h;
                x.qB += h;
                return at(x);
            };
            const auto cross = [&](double a, double b) {
                Market x = m;
                x.A = a;
                x.B = b;
                return at(x);
            };
            // Halfway along a relative bump up (or, for the correlation, down toward zero).
            const auto mid = [](double p) { return p * 1.0005; };
            const double rho_mid = m.rho != 0 ? m.rho * 0.9995 : 0.0005;
            const double hA = 2e-4 * m.A, hB = 2e-4 * m.B;
            const std::pair<int, double> checks[] = {
                {1, central_slope(along(&Market::A), mid(m.A), 1e-4 * m.A)},
                {2, central_slope(along(&Market::B), mid(m.B), 1e-4 * m.B)},
                {3, central_curvature(along(&Market::A), m.A, hA)},
                {4, central_curvature(along(&Market::B), m.B, hB)},
                {5, (cross(m.A + hA, m.B + hB) - cross(m.A + hA, m.B - hB) - cross(m.A - hA, m.B + hB) +
                     cross(m.A - hA, m.B - hB)) / (4 * hA * hB)},
                {6, central_slope(along(&Market::sA), mid(m.sA), 1e-5)},
                {7, central_slope(along(&Market::sB), mid(m.sB), 1e-5)},
                {8, central_slope(along(&Market::rho), rho_mid, 1e-5)},
                {9, central_slope(shifted_rates, m.r * 0.0005, 1e-6)},
                {10, -central_slope(along(&Market::T), mid(m.T), 1e-6)},
            };
            for (const auto& [ret, want] : checks) {
                // From a correlation of exactly zero the bump crosses a branch of the bivariate
                // normal, whose four-point rule jumps there by some 1e-6: BumpBranches covers it.
                if (ret == 8 && m.rho == 0) continue;
                const double got = rbow(m.A, m.B, m.K, m.r, m.qA, m.qB, days, m.sA, m.sB, m.rho, type, ret);
                EXPECT_TRUE(close(got, want, 1e-5, 5e-4))
                    << m.note << ", OptType " << type << ", RetType " << ret << ": " << got << " vs " << want;
            }
        }
    }
}

// Branch points of the bumps: a zero correlation moves to 0.001, a zero rate has no rate
// sensitivity; on either side the general rule.
TEST(Rainbow, BumpBranches) {
    const double A = 100, B = 105, K = 98, r = 0.05, days = 182.625, T = days / 365.25;
    const auto f = [&](double rr, double rho) { return rbow_value(A, B, K, rr, rr, rr, T, 0.2, 0.3, rho, 1); };
    EXPECT_NEAR(rbow(A, B, K, r, r, r, days, 0.2, 0.3, 0.0, 1, 8), (f(r, 0.001) - f(r, 0.0)) / 0.001, 1e-9);
    EXPECT_NEAR(rbow(A, B, K, r, r, r, days, 0.2, 0.3, 0.5, 1, 8), (f(r, 0.4995) - f(r, 0.5)) / -0.0005, 1e-9);
    EXPECT_NEAR(rbow(A, B, K, r, r, r, days, 0.2, 0.3, -0.5, 1, 8), (f(r, -0.4995) - f(r, -0.5)) / 0.0005, 1e-9);
    EXPECT_EQ(rbow(A, B, K, 0.0, 0.0, 0.0, days, 0.2, 0.3, 0.5, 1, 9), 0.0);
    EXPECT_NEAR(rbow(A, B, K, 1e-4, 1e-4, 1e-4, days, 0.2, 0.3, 0.5, 1, 9),
                (f(1.001e-4, 0.5) - f(1e-4, 0.5)) / 1e-7, 1e-6);
}

}  // namespace
