// Writes models/asian/correction_grid.cpp, the stored call correction G of the average price
// option, to standard output, and its figures (residuals, extremes) to standard error.
// G = G_exact + residual: G_exact from an accurate price of the continuously averaged call
// (Vecer's one-state equation, J. Comp. Finance 5(4), 2002), the residual carrying the stored
// rows we were given over the grid. Run by tools/make_correction_grid.sh; see tools/README.md.
// With --check it instead compares the accurate price with a Monte Carlo at a few grid points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "models/asian/correction_grid.h"

namespace {

using Vec = std::vector<double>;

double vol_at(int a) { return kGridVolLow * std::pow(kGridVolSpan, a / double(kGridVols - 1)); }
double share_at(int b) { return std::pow(kGridShareBase, b / kGridShareSteps) - 1; }
double moneyness_at(int c) { return kGridMoneyLow * std::pow(kGridMoneyStep, c); }

double norm(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The stored rows: b = 0, a in kTellingVols, c in kTellingMoneyness.
constexpr int kTellingVols[] = {2, 5, 9};
constexpr int kTellingMoneyness[] = {0, 10, 12, 15, 20, 30, 40, 51};
constexpr double kTelling[3][8] = {
    {0, 0.000041, -0.000103, 0.000029, 0.000030, 0.000030, 0.000030, 0.000020},
    {0, 0.003013, -0.000053, -0.000924, 0.000820, 0.000830, 0.000830, 0.000820},
    {0.164644, 0.087138, 0.076020, 0.064690, 0.060520, 0.095330, 0.125620, 0.132180},
};

// The fast value per unit of S (no rate): Black-Scholes at the volatility reduced for continuous
// averaging over the window [beta, 1] of a unit time with total volatility v.
double fast_call(double moneyness, double v, double beta) {
    const double s = v * std::sqrt(beta + (1 - beta) / 3);
    const double d1 = (std::log(moneyness) + s * s / 2) / s;
    return norm(d1) - norm(d1 - s) / moneyness;
}

// Solver resolution at refine = 1: nodes between z = 1 and z = 0, and time steps.
constexpr int kNodesToStrike = 500;
constexpr int kTimeSteps = 1000;
constexpr int kImplicitStartSteps = 4;  // Rannacher start of each phase: damps the kink
constexpr double kStretch = 0.5;        // nodes z = 1 - kStretch * sinh(xi), xi uniform

// The continuously averaged call per unit of S (no rate), window [beta, 1] of a unit time with
// total volatility v, at each moneyness in m. Vecer: with q(t) the share of the average still
// to come, price/S = u(0, 1 - K/S) where u_t + v^2/2 (q(t) - z)^2 u_zz = 0, u(1, z) = max(z, 0).
// Crank-Nicolson on stretched nodes with z = 0 on a node; u = 1 at z = 1 (certain exercise)
// and 0 at the far end, where a move of seven standard deviations would still not reach 0.
Vec average_calls(double v, double beta, const Vec& m, int refine) {
    const int to_strike = kNodesToStrike * refine;
    const double dx = std::asinh(1 / kStretch) / to_strike;
    const double far = 3 * std::exp(7 * v + 1);
    const int nodes = static_cast<int>(std::ceil(std::asinh(far / kStretch) / dx)) + 1;
    Vec z(nodes), u(nodes), lower(nodes), diag(nodes), upper(nodes), rhs(nodes);
    for (int j = 0; j < nodes; ++j) {
        z[j] = 1 - kStretch * std::sinh(j * dx);
        u[j] = std::max(z[j], 0.0);
    }
    u[nodes - 1] = 0;
    const auto share_to_come = [&](double t) { return t <= beta ? 1.0 : (1 - t) / (1 - beta); };
    // Backwards from t_end to t_start in n steps.
    const auto march = [&](double t_end, double t_start, int n) {
        const double dt = (t_end - t_start) / n;
        for (int k = 0; k < n; ++k) {
            const double later = t_end - k * dt, earlier = later - dt;
            const double theta = k < kImplicitStartSteps ? 1.0 : 0.5;
            const double q_new = share_to_come(earlier), q_old = share_to_come(later);
            for (int j = 1; j < nodes - 1; ++j) {
                const double hm = z[j - 1] - z[j], hp = z[j] - z[j + 1];
                const double wm = 2 / (hm * (hm + hp)), wp = 2 / (hp * (hm + hp));
                const double d_new = v * v / 2 * (q_new - z[j]) * (q_new - z[j]);
                const double d_old = v * v / 2 * (q_old - z[j]) * (q_old - z[j]);
                const double lap = wm * u[j - 1] + wp * u[j + 1] - (wm + wp) * u[j];
                rhs[j] = u[j] + (1 - theta) * dt * d_old * lap;
                lower[j] = -theta * dt * d_new * wm;
                upper[j] = -theta * dt * d_new * wp;
                diag[j] = 1 + theta * dt * d_new * (wm + wp);
            }
            rhs[1] -= lower[1] * 1.0;  // u = 1 at z = 1; u = 0 at the far end
            for (int j = 2; j < nodes - 1; ++j) {
                const double f = lower[j] / diag[j - 1];
                diag[j] -= f * upper[j - 1];
                rhs[j] -= f * rhs[j - 1];
            }
            u[nodes - 2] = rhs[nodes - 2] / diag[nodes - 2];
            for (int j = nodes - 3; j >= 1; --j) u[j] = (rhs[j] - upper[j] * u[j + 1]) / diag[j];
        }
    };
    const int averaging_steps = std::max(8, static_cast<int>(std::lround(kTimeSteps * (1 - beta))));
    march(1, beta, averaging_steps * refine);
    if (beta > 0) {
        march(beta, 0, std::max(8, static_cast<int>(std::lround(kTimeSteps * beta))) * refine);
    }
    Vec out;
    for (double moneyness : m) {  // cubic Lagrange interpolation in xi
        const double xi = std::asinh(1 / moneyness / kStretch) / dx;
        const int i0 = std::max(0, static_cast<int>(xi) - 1);
        double value = 0;
        for (int p = 0; p < 4; ++p) {
            double weight = 1;
            for (int k = 0; k < 4; ++k) {
                if (k != p) weight *= (xi - i0 - k) / (p - k);
            }
            value += weight * u[i0 + p];
        }
        out.push_back(value);
    }
    return out;
}

// Both resolutions, extrapolated: the solver's error falls with the square of the step.
Vec accurate_calls(double v, double beta, const Vec& m) {
    const Vec coarse = average_calls(v, beta, m, 1), fine = average_calls(v, beta, m, 2);
    Vec out(m.size());
    for (size_t i = 0; i < m.size(); ++i) out[i] = (4 * fine[i] - coarse[i]) / 3;
    return out;
}

Vec grid_moneyness() {
    Vec m(kGridMoneyness);
    for (int c = 0; c < kGridMoneyness; ++c) m[c] = moneyness_at(c);
    return m;
}

// Columns where the exact correction is nearly zero: there the residual is the offset.
constexpr int kFlatColumnsFrom = 4;  // c = 20, 30, 40, 51

// Blend weight of the stored row above at volatility index a, between the stored rows a0 < a1
// (a0 = 0 for the rows below the first, where the residual falls to 0). The offset at the flat
// columns grows geometrically in a, a power of the total volatility, so the residual is carried
// in proportion to that growth; with linear_in_a it is carried linearly in a instead.
double blend_weight(const double (&at_stored)[3][8], int a, int a0, int a1, bool linear_in_a) {
    if (linear_in_a) return double(a - a0) / (a1 - a0);
    double offset[3];
    for (int t = 0; t < 3; ++t) {
        offset[t] = 0;
        for (int s = kFlatColumnsFrom; s < 8; ++s) {
            offset[t] += at_stored[t][s] / (8 - kFlatColumnsFrom);
        }
    }
    const int t = a1 <= kTellingVols[1] ? 0 : 1;  // the pair of rows that sets the growth
    const auto grown = [&](int at) {
        return offset[t] *
               std::pow(offset[t + 1] / offset[t],
                        double(at - kTellingVols[t]) / (kTellingVols[t + 1] - kTellingVols[t]));
    };
    return (grown(a) - grown(a0)) / (grown(a1) - grown(a0));
}

// The residual (stored minus exact) at b = 0: piecewise linear in c between the stored columns,
// blended in a between the stored rows, 0 at a = 0.
double residual(const double (&at_stored)[3][8], int a, int c, bool linear_in_a) {
    double row[3];
    for (int t = 0; t < 3; ++t) {
        int s = 0;
        while (s < 6 && c > kTellingMoneyness[s + 1]) ++s;
        const double c0 = kTellingMoneyness[s], c1 = kTellingMoneyness[s + 1];
        const double f = std::min(1.0, (c - c0) / (c1 - c0));
        row[t] = at_stored[t][s] + f * (at_stored[t][s + 1] - at_stored[t][s]);
    }
    if (a <= kTellingVols[0]) {
        return row[0] * blend_weight(at_stored, a, 0, kTellingVols[0], linear_in_a);
    }
    const int t = a <= kTellingVols[1] ? 0 : 1;
    return row[t] + blend_weight(at_stored, a, kTellingVols[t], kTellingVols[t + 1], linear_in_a) *
                        (row[t + 1] - row[t]);
}

double rounded(double x) { return std::round(x * 1e6) / 1e6; }

int write_grid(bool linear_in_a) {
    static double exact[kGridVols][kGridShares][kGridMoneyness];
    static double grid[kGridVols][kGridShares][kGridMoneyness];
    const Vec m = grid_moneyness();
    for (int a = 0; a < kGridVols; ++a) {
        for (int b = 0; b < kGridShares; ++b) {
            if (b == kGridShares - 1) continue;  // averaging the last price only: exact European
            const Vec calls = accurate_calls(vol_at(a), share_at(b), m);
            for (int c = 0; c < kGridMoneyness; ++c) {
                exact[a][b][c] = 2 * (calls[c] - fast_call(m[c], vol_at(a), share_at(b)));
            }
        }
    }
    double at_stored[3][8];
    std::fprintf(stderr, "residual = stored - exact at b = 0 (exact G in brackets)\n");
    for (int t = 0; t < 3; ++t) {
        std::fprintf(stderr, "a = %d:", kTellingVols[t]);
        for (int s = 0; s < 8; ++s) {
            const double g = exact[kTellingVols[t]][0][kTellingMoneyness[s]];
            at_stored[t][s] = kTelling[t][s] - g;
            std::fprintf(stderr, " c%d %+.6f (%+.6f)", kTellingMoneyness[s], at_stored[t][s], g);
        }
        std::fprintf(stderr, "\n");
    }
    std::fprintf(stderr, "residual at c = 30 carried to a = 0..9:");
    for (int a = 0; a < kGridVols; ++a) {
        std::fprintf(stderr, " %.6f", residual(at_stored, a, 30, linear_in_a));
    }
    std::fprintf(stderr, "\n");
    double lo = 1, hi = -1;
    int lo_at[3] = {}, hi_at[3] = {};
    for (int a = 0; a < kGridVols; ++a) {
        for (int b = 0; b < kGridShares; ++b) {
            const double still_averaging = 1 - share_at(b);
            for (int c = 0; c < kGridMoneyness; ++c) {
                const double g =
                    b == kGridShares - 1
                        ? 0.0
                        : rounded(exact[a][b][c] +
                                  residual(at_stored, a, c, linear_in_a) * still_averaging);
                grid[a][b][c] = g == 0 ? 0.0 : g;  // no negative zero
                if (g < lo) {
                    lo = g;
                    lo_at[0] = a, lo_at[1] = b, lo_at[2] = c;
                }
                if (g > hi) {
                    hi = g;
                    hi_at[0] = a, hi_at[1] = b, hi_at[2] = c;
                }
            }
        }
    }
    std::fprintf(stderr, "minimum %.6f at [%d][%d][%d], maximum %.6f at [%d][%d][%d]\n", lo,
                 lo_at[0], lo_at[1], lo_at[2], hi, hi_at[0], hi_at[1], hi_at[2]);
    int faults = 0;
    for (int t = 0; t < 3; ++t) {
        for (int s = 0; s < 8; ++s) {
            if (grid[kTellingVols[t]][0][kTellingMoneyness[s]] != kTelling[t][s]) ++faults;
        }
    }
    if (faults) std::fprintf(stderr, "%d stored values not reproduced\n", faults);

    std::printf(
        "// Generated by tools/make_correction_grid.sh: do not edit (tools/README.md says how it "
        "is made).\n"
        "// The call correction G of the average price option on its grid [a][b][c], six "
        "decimals.\n"
        "#include \"models/asian/correction_grid.h\"\n\n"
        "const double kCallCorrectionGrid[kGridVols][kGridShares][kGridMoneyness] = {\n");
    constexpr int kPerLine = 8;
    for (int a = 0; a < kGridVols; ++a) {
        std::printf("    {  // a = %d\n", a);
        for (int b = 0; b < kGridShares; ++b) {
            std::printf("        {  // b = %d\n", b);
            for (int c = 0; c < kGridMoneyness; ++c) {
                std::printf("%s%.6f,%s", c % kPerLine == 0 ? "            " : " ", grid[a][b][c],
                            c % kPerLine == kPerLine - 1 || c == kGridMoneyness - 1 ? "\n" : "");
            }
            std::printf("        },\n");
        }
        std::printf("    },\n");
    }
    std::printf("};\n");
    return faults ? 1 : 0;
}

// The accurate price against a Monte Carlo of the same option (daily-like steps, trapezoid
// average, the average itself as control variate). Every path draws its own normals (the sign
// only mirrors them), so the paths are independent and the standard error is the plain one.
int check() {
    constexpr int kPoints[][3] = {{9, 0, 12}, {9, 0, 40}, {9, 8, 15},
                                  {5, 0, 10}, {5, 4, 15}, {2, 0, 12}};
    constexpr long kPaths = 100000;
    constexpr int kSteps = 500;
    std::mt19937_64 rng(20240601);
    std::normal_distribution<double> gauss;
    for (const auto& p : kPoints) {
        const double v = vol_at(p[0]), beta = share_at(p[1]), m = moneyness_at(p[2]),
                     strike = 1 / m;
        const double dt = (1 - beta) / kSteps, sd = v * std::sqrt(dt);
        double sum = 0, sum2 = 0, avg = 0, avg2 = 0, cross = 0;
        for (long path = 0; path < kPaths; ++path) {
            for (double sign : {-1.0, 1.0}) {
                double x =
                    beta > 0 ? sign * v * std::sqrt(beta) * gauss(rng) - v * v * beta / 2 : 0;
                double acc = std::exp(x) / 2;
                for (int i = 1; i <= kSteps; ++i) {
                    x += sign * sd * gauss(rng) - sd * sd / 2;
                    acc += (i == kSteps ? 0.5 : 1.0) * std::exp(x);
                }
                const double average = acc / kSteps, pay = std::max(average - strike, 0.0);
                sum += pay;
                sum2 += pay * pay;
                avg += average;
                avg2 += average * average;
                cross += pay * average;
            }
        }
        const double n = 2.0 * kPaths, mp = sum / n, ma = avg / n;
        const double vp = sum2 / n - mp * mp, va = avg2 / n - ma * ma, cov = cross / n - mp * ma;
        const double mc = mp - cov / va * (ma - 1), se = std::sqrt((vp - cov * cov / va) / n);
        const double pde = accurate_calls(v, beta, {m})[0];
        std::printf("a=%d b=%d c=%d  accurate %.6f  Monte Carlo %.6f +- %.6f  exact G %+.6f\n",
                    p[0], p[1], p[2], pde, mc, se, 2 * (pde - fast_call(m, v, beta)));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return check();
    return write_grid(argc > 1 && std::strcmp(argv[1], "--linear-in-a") == 0);
}
