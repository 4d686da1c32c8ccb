// Average price option on calendar time: the stored correction grid and its lookup, the three
// regimes of the model, and identities that tie them together (parity, folding taken fixings
// into the strike, theta as a one-day revaluation, analytic against bumped sensitivities).
#include "models/asian/average_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/asian/correction_grid.h"
#include "models/vanilla/european.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDaysPerYear = 365.25;

double grid(int a, int b, int c) { return kCallCorrectionGrid[a][b][c]; }

// The grid value G the lookup gives at fractional coordinates (x, y, z): total volatility
// 0.04*62.5^(x/9) over one year, share 2^(y/16) - 1 of it before averaging, S/K (1/3)*1.1^z.
double lookup(double x, double y, double z) {
    const double v = kGridVolLow * std::pow(kGridVolSpan, x / (kGridVols - 1));
    const double share = std::pow(kGridShareBase, y / kGridShareSteps) - 1;
    const double K = 100, S = K * kGridMoneyLow * std::pow(kGridMoneyStep, z);
    return 2 * average_price_call_correction(S, K, v, share * kDaysPerYear, kDaysPerYear) / S;
}

// ----- the stored grid -----

TEST(CorrectionGrid, StoredRowsVerbatim) {
    const int c[] = {0, 10, 12, 15, 20, 30, 40, 51};
    const struct {
        int a;
        double g[8];
    } rows[] = {
        {9, {0.164644, 0.087138, 0.076020, 0.064690, 0.060520, 0.095330, 0.125620, 0.132180}},
        {5, {0, 0.003013, -0.000053, -0.000924, 0.000820, 0.000830, 0.000830, 0.000820}},
        {2, {0, 0.000041, -0.000103, 0.000029, 0.000030, 0.000030, 0.000030, 0.000020}},
    };
    for (const auto& row : rows) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(grid(row.a, 0, c[i]), row.g[i]) << "a " << row.a << " c " << c[i];
        }
    }
}

TEST(CorrectionGrid, ZeroPlaneAndRange) {
    double hi = -1;
    for (int a = 0; a < kGridVols; ++a) {
        for (int c = 0; c < kGridMoneyness; ++c) {
            EXPECT_EQ(grid(a, kGridShares - 1, c), 0.0) << a << " " << c;
        }
        for (int b = 0; b < kGridShares; ++b) {
            for (int c = 0; c < kGridMoneyness; ++c) {
                const double g = grid(a, b, c), printed = std::round(g * 1e4) / 1e4;
                EXPECT_TRUE(printed >= -0.0096 && printed <= 0.1646)
                    << a << " " << b << " " << c << ": " << g;
                hi = std::max(hi, g);
            }
        }
    }
    EXPECT_EQ(hi, 0.164644);  // the stored corner [9][0][0] is the largest entry
}

// No entry lies further than 0.01 beyond the span of its two neighbours along any axis.
TEST(CorrectionGrid, Smooth) {
    const int size[3] = {kGridVols, kGridShares, kGridMoneyness};
    for (int axis = 0; axis < 3; ++axis) {
        for (int a = 0; a < kGridVols; ++a) {
            for (int b = 0; b < kGridShares; ++b) {
                for (int c = 0; c < kGridMoneyness; ++c) {
                    int at[3] = {a, b, c};
                    if (at[axis] == 0 || at[axis] == size[axis] - 1) continue;
                    int lo[3] = {a, b, c}, hi[3] = {a, b, c};
                    --lo[axis];
                    ++hi[axis];
                    const double l = grid(lo[0], lo[1], lo[2]), h = grid(hi[0], hi[1], hi[2]);
                    const double g = grid(a, b, c);
                    const double beyond = std::max(g - std::max(l, h), std::min(l, h) - g);
                    EXPECT_LE(beyond, 0.01)
                        << "axis " << axis << " at " << a << " " << b << " " << c;
                }
            }
        }
    }
}

// ----- the lookup -----

TEST(CallCorrection, ReadsEveryNode) {
    constexpr double kJustPast = 1e-9;
    for (int a = 0; a < kGridVols - 1; ++a) {
        for (int b = 0; b < kGridShares - 1; ++b) {
            for (int c = 0; c < kGridMoneyness - 1; ++c) {
                ASSERT_NEAR(lookup(a + kJustPast, b + kJustPast, c + kJustPast), grid(a, b, c),
                            1e-8)
                    << a << " " << b << " " << c;
            }
        }
    }
}

// Half way between nodes along one axis the lookup is the quadratic through the nearest node
// and its two neighbours (the first three nodes at the lower edge).
TEST(CallCorrection, QuadraticAlongEachAxis) {
    constexpr double kJustPast = 1e-9;
    const auto quadratic = [](double below, double centre, double above) {  // at centre + 1/2
        return -0.125 * below + 0.75 * centre + 0.375 * above;
    };
    for (int i : {0, 3, 7}) {
        const int c = i == 0 ? 1 : i;
        const double want_a =
            i == 0 ? quadratic(grid(2, 4, 14), grid(1, 4, 14), grid(0, 4, 14))
                   : quadratic(grid(c - 1, 4, 14), grid(c, 4, 14), grid(c + 1, 4, 14));
        EXPECT_NEAR(lookup(i + 0.5, 4 + kJustPast, 14 + kJustPast), want_a, 1e-9) << "a " << i;
        const double want_b =
            i == 0 ? quadratic(grid(8, 2, 14), grid(8, 1, 14), grid(8, 0, 14))
                   : quadratic(grid(8, c - 1, 14), grid(8, c, 14), grid(8, c + 1, 14));
        EXPECT_NEAR(lookup(8 + kJustPast, i + 0.5, 14 + kJustPast), want_b, 1e-9) << "b " << i;
        const double want_c = i == 0
                                  ? quadratic(grid(7, 3, 2), grid(7, 3, 1), grid(7, 3, 0))
                                  : quadratic(grid(7, 3, c - 1), grid(7, 3, c), grid(7, 3, c + 1));
        EXPECT_NEAR(lookup(7 + kJustPast, 3 + kJustPast, i + 0.5), want_c, 1e-9) << "c " << i;
    }
}

// Inside a cell the mixed differences of the lookup are those of the cell's corners.
TEST(CallCorrection, CrossTermsFollowTheCell) {
    constexpr int i = 7, j = 3, l = 14;
    constexpr double lo = 0.25, hi = 0.75, at_node = 1e-9;
    const auto corner = [&](int p, int q, int s) { return grid(i + p, j + q, l + s); };
    const auto mixed2 = [&](auto f) { return f(hi, hi) - f(hi, lo) - f(lo, hi) + f(lo, lo); };
    const double xy = mixed2([&](double x, double y) { return lookup(i + x, j + y, l + at_node); });
    const double xz = mixed2([&](double x, double z) { return lookup(i + x, j + at_node, l + z); });
    const double yz = mixed2([&](double y, double z) { return lookup(i + at_node, j + y, l + z); });
    EXPECT_NEAR(xy, 0.25 * (corner(1, 1, 0) - corner(1, 0, 0) - corner(0, 1, 0) + corner(0, 0, 0)),
                1e-9);
    EXPECT_NEAR(xz, 0.25 * (corner(1, 0, 1) - corner(1, 0, 0) - corner(0, 0, 1) + corner(0, 0, 0)),
                1e-9);
    EXPECT_NEAR(yz, 0.25 * (corner(0, 1, 1) - corner(0, 1, 0) - corner(0, 0, 1) + corner(0, 0, 0)),
                1e-9);
    double xyz = 0, cell = 0;
    for (int p = 0; p < 2; ++p) {
        for (int q = 0; q < 2; ++q) {
            for (int s = 0; s < 2; ++s) {
                const double sign = (p + q + s) % 2 == 1 ? 1.0 : -1.0;  // + at the far corner
                xyz += sign * lookup(i + (p ? hi : lo), j + (q ? hi : lo), l + (s ? hi : lo));
                cell += sign * corner(p, q, s);
            }
        }
    }
    EXPECT_NEAR(xyz, 0.125 * cell, 1e-9);
}

TEST(CallCorrection, EdgesAndGuards) {
    // Below the grid an axis reads its first node; at or beyond the top, 0.99 into the last cell.
    EXPECT_EQ(lookup(-3, 5.5, 20.5), lookup(0, 5.5, 20.5));
    EXPECT_EQ(lookup(4.5, 5.5, -7), lookup(4.5, 5.5, 0));
    EXPECT_NEAR(lookup(9.3, 5.5, 20.5), lookup(8.99, 5.5, 20.5), 1e-12);
    EXPECT_NEAR(lookup(14, 5.5, 20.5), lookup(8.99, 5.5, 20.5), 1e-12);
    EXPECT_NEAR(lookup(4.5, 16, 20.5), lookup(4.5, 15.99, 20.5), 1e-12);  // toNext = toEnd
    EXPECT_NEAR(lookup(4.5, 5.5, 51.2), lookup(4.5, 5.5, 50.99), 1e-12);
    EXPECT_NEAR(lookup(4.5, 5.5, 80), lookup(4.5, 5.5, 50.99), 1e-12);  // S/K beyond 43
    // No volatility, no time, no moneyness or a next fixing in the past: no correction.
    EXPECT_EQ(average_price_call_correction(100, 100, 0, 10, 100), 0.0);
    EXPECT_EQ(average_price_call_correction(100, 100, 0.3, 0, 0), 0.0);
    EXPECT_EQ(average_price_call_correction(100, 100, 0.3, 10, -100), 0.0);
    EXPECT_EQ(average_price_call_correction(0, 100, 0.3, 10, 100), 0.0);
    EXPECT_EQ(average_price_call_correction(100, -100, 0.3, 10, 100), 0.0);
    EXPECT_EQ(average_price_call_correction(100, 100, 0.3, -1, 100), 0.0);
    // Whatever comes in, the lookup reads inside the grid and a finite S gives a finite answer.
    const double odd[] = {kNaN, kInf, -kInf, 0.0, -1.0, 1e-300, 1e300, 1.0};
    for (double K : odd) {
        for (double sigma : odd) {
            for (double t1 : odd) {
                for (double T : odd) {
                    EXPECT_TRUE(std::isfinite(average_price_call_correction(100, K, sigma, t1, T)))
                        << K << " " << sigma << " " << t1 << " " << T;
                }
            }
        }
    }
}

// ----- the model -----

struct Slots {
    double v[kAverageSlots];
};

Slots asn(double S, double K, double r, double sigma, double set, int n, int k, double t1, double T,
          int call) {
    PricingResult out;
    average_price(S, K, r, sigma, set, n, k, t1, T, call, out);
    Slots s;
    for (int i = 0; i < kAverageSlots; ++i) s.v[i] = out[i];
    return s;
}

void expect_slots(const Slots& got, const double (&want)[kAverageSlots], const char* note) {
    for (int i = 0; i < kAverageSlots; ++i) {
        EXPECT_NEAR(got.v[i], want[i], 1e-10 * std::max(1.0, std::fabs(want[i])))
            << note << " slot " << i;
    }
}

// Values settled or certain, by hand from the closed forms (r = 0.05).
TEST(AveragePrice, SettledAndCertain) {
    const double p1 = 4.8765495601416635;  // 5 e^-0.025: SetPrice 105 over strike 100, T = 0.5
    const double p2 = 72.78341501613811;   // 75 e^-0.03: ((2500 + 10*100)/20 - 100), T = 0.6
    const double d2 = 0.4852227667742541;  // (10/20) e^-0.03
    const struct {
        const char* note;
        double K, set;
        int n, k;
        double T;
        int call;
        double want[kAverageSlots];
    } rows[] = {
        {"all taken, call", 100, 105, 20, 20, 0.5, 1, {p1, 0, 0, 0, -0.5 * p1, 0.05 * p1, 0}},
        {"more taken than due", 100, 105, 20, 25, 0.5, 1, {p1, 0, 0, 0, -0.5 * p1, 0.05 * p1, 0}},
        {"all taken, put worthless", 100, 105, 20, 20, 0.5, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"all taken, put", 110, 105, 20, 20, 0.5, 0, {p1, 0, 0, 0, -0.5 * p1, 0.05 * p1, 0}},
        {"all taken at the end", 100, 105, 20, 20, 0, 1, {5, 0, 0, 0, 0, 0, 0}},
        {"all taken after the end", 100, 105, 20, 20, -0.1, 1, {5, 0, 0, 0, 0, 0, 0}},
        {"no fixings: settled", 100, 105, 0, 0, 0.5, 1, {p1, 0, 0, 0, -0.5 * p1, 0.05 * p1, 0}},
        {"strike < 0, call", 100, 250, 20, 10, 0.6, 1, {p2, d2, 0, 0, -0.6 * p2, 0.05 * p2, 0}},
        {"strike < 0, put", 100, 250, 20, 10, 0.6, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"strike < 0 at the end", 100, 250, 20, 10, 0, 1, {75, 0.5, 0, 0, 0, 0, 0}},
        {"below 1e-20 reads 0", 1e-22, 2e-22, 5, 5, 0.5, 1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        expect_slots(asn(100, row.K, 0.05, 0.3, row.set, row.n, row.k, 0.1, row.T, row.call),
                     row.want, row.note);
    }
}

// Outputs the model cannot give are NaN (#NUM! on the worksheet); the rest keep their values.
TEST(AveragePrice, Refusals) {
    const auto all_nan = [](const Slots& s) {
        for (double v : s.v) {
            if (!std::isnan(v)) return false;
        }
        return true;
    };
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 0, 20, 0, 0, 0, 1)));  // no time, none taken
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 0, 20, 0, 0, -0.2, 0)));
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 100, 20, 5, 0, 0, 1)));     // no time, some taken
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, -0.3, 0, 20, 0, 0.1, 0.5, 1)));  // negative volatility
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 100, 20, -1, 0.1, 0.5, 1)));
    EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 100, -20, 0, 0.1, 0.5, 1)));
    // Refused with the adjusted strike positive (5) though tomorrow's fixing at 100 would make
    // the call certain ((2000 - 1950 - 100)/9 < 0): theta is refused with the rest.
    for (int call : {0, 1}) {
        EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 195, 20, 10, 0, 0, call))) << call;
        EXPECT_TRUE(all_nan(asn(100, 100, 0.05, 0.3, 195, 20, 10, 0, -0.1, call))) << call;
        EXPECT_TRUE(all_nan(asn(100, 100, 0.05, -0.3, 195, 20, 10, 0.1, 0.5, call))) << call;
    }
    // Half a day left with two fixings to come: only the one-day theta cannot be had.
    const Slots half_day = asn(100, 100, 0.05, 0.3, 99, 20, 18, 0.0, 0.5 / kDaysPerYear, 1);
    for (int i = 0; i < kAverageSlots; ++i) {
        EXPECT_EQ(std::isnan(half_day.v[i]), i == kAverageTheta) << i;
    }
    // With one fixing to come tomorrow's value is settled: no revaluation, a theta.
    EXPECT_TRUE(std::isfinite(
        asn(100, 100, 0.05, 0.3, 99, 20, 19, 0.0, 0.5 / kDaysPerYear, 1).v[kAverageTheta]));
    // A negative volatility does not matter once everything is known.
    EXPECT_TRUE(
        std::isfinite(asn(100, 100, 0.05, -0.3, 105, 20, 20, 0.1, 0.5, 1).v[kAveragePrice]));
}

// Counts at the ends of int (a worksheet count is truncated with saturation) price or are
// refused; none overflows.
TEST(AveragePrice, ExtremeCounts) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const int counts[][2] = {{kMax, 0}, {kMax, 1}, {kMax, kMax - 1}, {kMax, kMax},
                             {kMin, 0}, {5, kMax}, {kMax, kMin},     {1, 0}};
    for (const auto& nk : counts) {
        for (int call : {0, 1}) {
            const Slots s = asn(100, 100, 0.05, 0.3, 99, nk[0], nk[1], 0.1, 0.5, call);
            const bool refused = nk[0] < 0 || nk[1] < 0;
            for (double v : s.v) {
                EXPECT_TRUE(refused ? std::isnan(v) : std::isfinite(v)) << nk[0] << " " << nk[1];
            }
        }
    }
}

// Fixings taken fold into the strike: n fixings with k taken at SetPrice is (n - k)/n of an
// option on the n - k to come at the adjusted strike, in every slot but theta.
TEST(AveragePrice, TakenFixingsFoldIntoTheStrike) {
    for (int call : {0, 1}) {
        const int n = 22, k = 7, m = n - k;
        const double set = 97, K = 101;
        const Slots part = asn(103, K, 0.04, 0.35, set, n, k, 0.0, 0.3, call);
        const Slots fresh = asn(103, (K * n - set * k) / m, 0.04, 0.35, 0, m, 0, 0.0, 0.3, call);
        for (int i = 0; i < kAverageSlots; ++i) {
            if (i == kAverageTheta) continue;
            EXPECT_NEAR(part.v[i], double(m) / n * fresh.v[i],
                        1e-12 * std::max(1.0, std::fabs(part.v[i])))
                << "call " << call << " slot " << i;
        }
    }
}

// Theta with fixings taken is the change of value over one day in which today's price becomes a
// fixing: tomorrow's value is the model's own with k + 1 taken at the average (A + S)/(k + 1).
TEST(AveragePrice, ThetaIsTheOneDayRevaluation) {
    const double S = 103, r = 0.04, sigma = 0.35, t1 = 0.0, T = 0.3, T1 = T - 1 / kDaysPerYear;
    const struct {
        const char* note;
        double K, set;
        int n, k, call;
        bool certain_tomorrow;  // theta then accretes tomorrow's certain value: r * value
    } rows[] = {
        {"call, strike positive tomorrow", 101, 97, 22, 7, 1, false},
        {"put, strike positive tomorrow", 101, 97, 22, 7, 0, false},
        {"call, last fixing tomorrow", 101, 97, 22, 21, 1, false},
        {"put, last fixing tomorrow", 101, 97, 22, 21, 0, false},
        {"call, certain to pay from tomorrow", 100, 190, 20, 10, 1, true},
        {"put, worthless from tomorrow", 100, 190, 20, 10, 0, true},
    };
    for (const auto& row : rows) {
        const Slots today = asn(S, row.K, r, sigma, row.set, row.n, row.k, t1, T, row.call);
        const double set_next = (row.set * row.k + S) / (row.k + 1);
        const double tomorrow =
            asn(S, row.K, r, sigma, set_next, row.n, row.k + 1, t1, T1, row.call).v[0];
        const double want =
            row.certain_tomorrow ? r * tomorrow : (tomorrow - today.v[0]) * kDaysPerYear;
        EXPECT_NEAR(today.v[kAverageTheta], want, 1e-9 * std::max(1.0, std::fabs(want)))
            << row.note;
    }
}

// The put has no correction, so its analytic sensitivities are those of its own price; theta
// moves both the next and the last fixing one day nearer. Slots 3 and 6 are per unit of sigma.
TEST(AveragePrice, SensitivitiesAgreeWithDifferences) {
    const struct {
        const char* note;
        double S, K, set;
        int n, k;
    } rows[] = {
        {"averaging ahead", 95, 100, 0, 30, 0},
        {"some fixings taken", 95, 100, 98, 30, 12},
    };
    const double r = 0.04, sigma = 0.3, t1 = 0.1, T = 0.6, h = 1e-4;
    for (const auto& row : rows) {
        const auto put = [&](double S, double rr, double v, double shift) {
            return asn(S, row.K, rr, v, row.set, row.n, row.k, t1 - shift, T - shift, 0);
        };
        const Slots at = put(row.S, r, sigma, 0);
        const auto diff = [&](auto f) { return (f(h) - f(-h)) / (2 * h); };
        EXPECT_NEAR(at.v[kAverageDelta],
                    diff([&](double e) { return put(row.S + e, r, sigma, 0).v[0]; }), 2e-5)
            << row.note;
        EXPECT_NEAR(at.v[kAverageGamma],
                    diff([&](double e) { return put(row.S + e, r, sigma, 0).v[1]; }), 2e-6)
            << row.note;
        EXPECT_NEAR(at.v[kAverageVega],
                    diff([&](double e) { return put(row.S, r, sigma + e, 0).v[0]; }), 2e-3)
            << row.note;
        EXPECT_NEAR(at.v[kAverageRate],
                    diff([&](double e) { return put(row.S, r + e, sigma, 0).v[0]; }), 2e-3)
            << row.note;
        EXPECT_NEAR(at.v[kAverageDeltaVol],
                    diff([&](double e) { return put(row.S, r, sigma + e, 0).v[1]; }), 2e-5)
            << row.note;
        if (row.k == 0) {  // with fixings taken theta is the one-day revaluation instead
            EXPECT_NEAR(at.v[kAverageTheta],
                        -diff([&](double e) { return put(row.S, r, sigma, -e).v[0]; }), 2e-3)
                << row.note;
        }
    }
}

// Call minus put is the discounted forward less the strike plus the correction; at the nodes
// of the stored rows (averaging from today) the correction is S*G/2 with the stored G.
TEST(AveragePrice, ParityCarriesTheStoredCorrection) {
    const struct {
        int a, c;
        double stored;
    } rows[] = {{5, 10, 0.003013}, {5, 12, -0.000053}, {5, 15, -0.000924}, {5, 20, 0.000820},
                {2, 10, 0.000041}, {2, 12, -0.000103}, {2, 30, 0.000030}};
    const double r = 0.05, T = 1, K = 100;
    for (const auto& row : rows) {
        const double sigma = kGridVolLow * std::pow(kGridVolSpan, row.a / 9.0);
        const double S = K * kGridMoneyLow * std::pow(kGridMoneyStep, row.c);
        const Slots call = asn(S, K, r, sigma, 0, 250, 0, 0.0, T, 1);
        const Slots put = asn(S, K, r, sigma, 0, 250, 0, 0.0, T, 0);
        const double D = std::exp(-r * T);
        EXPECT_NEAR(call.v[0] - put.v[0] - D * (S - K), S * row.stored / 2, 1e-9 * S)
            << row.a << " " << row.c;
        EXPECT_NEAR(call.v[kAverageDelta] - put.v[kAverageDelta], D, 1e-12);
        for (int i : {kAverageGamma, kAverageVega, kAverageDeltaVol}) {
            EXPECT_NEAR(call.v[i], put.v[i], 1e-12) << i;
        }
    }
}

// Averaging only the last price (toNext = toEnd): no volatility reduction, so the put is the
// European put on the forward in every output.
TEST(AveragePrice, LastPriceOnlyIsEuropean) {
    const double S = 95, K = 100, r = 0.05, sigma = 0.3, T = 0.7;
    const Slots put = asn(S, K, r, sigma, 0, 40, 0, T, T, 0);
    const int selector[kAverageSlots] = {kEuroValue,       kEuroDelta, kEuroGamma,   kEuroVega,
                                         kEuroMinusTValue, kEuroTheta, kEuroDeltaVol};
    for (int i = 0; i < kAverageSlots; ++i) {
        const double want = euro_greeks(S, K, T, r, r, sigma, 0, selector[i]);
        EXPECT_NEAR(put.v[i], want, 1e-12 * std::max(1.0, std::fabs(want))) << i;
    }
}

// A call worth less than 1e-7 of S prices 0; a put is never floored. With the next fixing just
// past (toNext < 0) the correction is off and the call is plain Black-Scholes.
TEST(AveragePrice, CallFloor) {
    const double S = 100, r = 0.05, sigma = 0.05, T = 1, D = std::exp(-r * T), just_past = -1e-9;
    const auto unfloored = [&](double K, double t1) {  // by parity from the put
        return asn(S, K, r, sigma, 0, 1000, 0, t1, T, 0).v[0] + D * (S - K) +
               average_price_call_correction(S, K, sigma, t1 * kDaysPerYear, T * kDaysPerYear);
    };
    // Black-Scholes 7.2e-6 at K = 113 (7.2e-8 of S), 2.9e-5 at K = 112; at K = 115 the
    // correction takes the value below zero.
    EXPECT_LT(unfloored(113, just_past), 1e-7 * S);
    EXPECT_EQ(asn(S, 113, r, sigma, 0, 1000, 0, just_past, T, 1).v[0], 0.0);
    EXPECT_GT(unfloored(112, just_past), 1e-7 * S);
    EXPECT_NEAR(asn(S, 112, r, sigma, 0, 1000, 0, just_past, T, 1).v[0], unfloored(112, just_past),
                1e-9);
    EXPECT_LT(unfloored(115, 0), 0.0);
    EXPECT_EQ(asn(S, 115, r, sigma, 0, 1000, 0, 0, T, 1).v[0], 0.0);
    const double small_put = asn(S, 87, r, sigma, 0, 1000, 0, 0, T, 0).v[0];  // 3.4e-7
    EXPECT_GT(small_put, 1e-7);
    EXPECT_LT(small_put, 1e-5);
}

// Slots below 1e-20 in magnitude read exactly 0: a far out-of-the-money put whose gamma is
// about 1e-21 (its vega, some 1e-19, stays).
TEST(AveragePrice, NegligibleSlotsReadZero) {
    const double S = 100, K = 75.7, r = 0.05, sigma = 0.05, T = 1;
    const int n = 1000;
    const double R = std::sqrt((T * ((n - 0.5) / n) / 3) / T);
    double kernel[7];
    bs_put_greeks(S, K, T * kDaysPerYear, r, r, sigma * R, kernel);
    ASSERT_GT(kernel[1], 0.0);
    ASSERT_LT(kernel[1], 1e-20);
    const Slots put = asn(S, K, r, sigma, 0, n, 0, 0, T, 0);
    EXPECT_EQ(put.v[kAverageGamma], 0.0);
    EXPECT_NE(put.v[kAverageVega], 0.0);
    for (double v : put.v) EXPECT_TRUE(v == 0.0 || std::fabs(v) >= 1e-20) << v;
}

}  // namespace
