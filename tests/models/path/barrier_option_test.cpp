// Barrier options: the selection table through its identities (knock-in plus knock-out, the
// barrier touched today, the code aliases), the image solution and the probability of a touch
// where the carry is zero, and the bumped sensitivities, rho's joint rate shift above all.
#include "models/path/barrier_option.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/vanilla/european.h"
#include "numerics/normal.h"
#include "tests/models/path/reference_math.h"

namespace {

constexpr double kYear = 365.25;
constexpr int kCall = 1, kPut = 2, kOut = 0, kIn = 1;

using reference::bsm;
using reference::derivative_at;
using reference::normal_cdf;

// Term A of the barrier formulas: the European value with the carry ln((1 + r)/(1 + q)) in
// d1 and d2 and the rates themselves in the discount factors, on the library's normal.
double term_a(double S, double X, double T, double r, double q, double v, bool call) {
    const double b = std::log((1 + r) / (1 + q));
    const double s = v * std::sqrt(T);
    const double d1 = (std::log(S / X) + (b + v * v / 2) * T) / s;
    const double phi = call ? 1.0 : -1.0;
    return phi * (S * std::exp(-q * T) * norm_cdf(phi * d1) - X * std::exp(-r * T) * norm_cdf(phi * (d1 - s)));
}

// Identities on the same normal hold to rounding.
constexpr double kIdentity = 1e-10;
// Against exact mathematics: the library's polynomial normal is good to 7.5e-8, a few terms of
// order 100 each.
constexpr double kPolyTolerance = 3e-5;

struct Market {
    double r, q;
};
constexpr Market kMarkets[] = {{0.05, 0.02}, {0.03, 0.03}, {0.0, 0.04}};

// Every row of the table in pairs: down (H = 90) and up (H = 110) barriers, strikes on both
// sides of the barrier, calls and puts.
TEST(Barrier, KnockInPlusKnockOutIsTermA) {
    const double S = 100, v = 0.25, days = 200, T = days / kYear;
    for (const Market& m : kMarkets) {
        for (double H : {90.0, 110.0}) {
            for (double X : {80.0, 95.0, 105.0, 120.0}) {
                for (int type : {kCall, kPut}) {
                    const double in = brrr_value(S, X, v, m.r, m.q, days, H, 0, type, kIn);
                    const double out = brrr_value(S, X, v, m.r, m.q, days, H, 0, type, kOut);
                    const double a = term_a(S, X, T, m.r, m.q, v, type == kCall);
                    EXPECT_NEAR(in + out, a, kIdentity)
                        << "H " << H << " X " << X << " type " << type << " r " << m.r << " q " << m.q;
                    // In a market with equal rates term A is the European value.
                    if (m.r == m.q) {
                        EXPECT_NEAR(in + out, euro_greeks(S, X, T, m.r, m.q, v, type == kCall, kEuroValue), kIdentity);
                    }
                }
            }
        }
    }
}

// Negative rates can make λ² negative (here r = -0.5 %, q = -1 %, σ = 10 %): a rebate paid on
// the touch then has no value in this closed form, but an option without a rebate has one, and
// knock-in plus knock-out is still term A.
TEST(Barrier, NegativeRatesWithoutRebate) {
    const double S = 100, v = 0.1, r = -0.005, q = -0.01, days = 180, T = days / kYear;
    for (double H : {90.0, 110.0}) {
        for (double X : {95.0, 105.0}) {
            for (int type : {kCall, kPut}) {
                const double out = brrr_value(S, X, v, r, q, days, H, 0, type, kOut);
                const double in = brrr_value(S, X, v, r, q, days, H, 0, type, kIn);
                ASSERT_TRUE(std::isfinite(out)) << "H " << H << " X " << X << " type " << type;
                EXPECT_NEAR(in + out, term_a(S, X, T, r, q, v, type == kCall), kIdentity)
                    << "H " << H << " X " << X << " type " << type;
            }
        }
    }
}

// A barrier many standard deviations away cannot be reached: a knock-out is worth term A (its
// rebate never paid), a knock-in only its rebate paid at expiry. Towards low volatility the
// reflected terms' power of H/S overflows while their probability is 0 (below about 0.6 % for
// the call's barrier 50 % away, 1.3 % for the put's 40 % away); both sides of that, calls
// under an up barrier and puts over a down one, rates either way round so the option has value.
TEST(Barrier, FarBarrierAtLowVolatility) {
    struct Row {
        int type;
        double r, q, H;
    };
    const Row rows[] = {{kCall, 0.05, 0.02, 150}, {kPut, 0.02, 0.05, 60}};
    const double S = 100, X = 100, days = 365, T = days / kYear, rebate = 3;
    for (const Row& w : rows) {
        for (double v : {0.03, 0.01, 0.006, 0.005, 0.001, 0.0002}) {
            const double a = term_a(S, X, T, w.r, w.q, v, w.type == kCall);
            EXPECT_NEAR(brrr_value(S, X, v, w.r, w.q, days, w.H, 0, w.type, kOut), a, kIdentity) << w.type << " " << v;
            EXPECT_NEAR(brrr_value(S, X, v, w.r, w.q, days, w.H, rebate, w.type, kOut), a, kIdentity) << w.type << " " << v;
            EXPECT_NEAR(brrr_value(S, X, v, w.r, w.q, days, w.H, 0, w.type, kIn), 0.0, kIdentity) << w.type << " " << v;
            EXPECT_NEAR(brrr_value(S, X, v, w.r, w.q, days, w.H, rebate, w.type, kIn), rebate * std::exp(-w.r * T),
                        kIdentity)
                << w.type << " " << v;
        }
    }
    // Term A at no volatility: the discounted forward less the discounted strike, 2.8950.
    EXPECT_NEAR(brrr(S, X, 0.001, 0.05, 0.02, days, 150, 0, kCall, kOut, 0),
                S * std::exp(-0.02 * T) - X * std::exp(-0.05 * T), 1e-9);
}

// The barrier touched today: a knock-out is worth its rebate, a knock-in the plain term A
// (the rebate never paid). Strikes on both sides of the barrier, including the tie X = H.
TEST(Barrier, PriceOnTheBarrier) {
    const double H = 100, v = 0.3, days = 120, T = days / kYear, R = 2.5;
    for (const Market& m : kMarkets) {
        for (double X : {90.0, 100.0, 110.0}) {
            for (int type : {kCall, kPut}) {
                EXPECT_NEAR(brrr_value(H, X, v, m.r, m.q, days, H, R, type, kOut), R, 1e-12)
                    << "X " << X << " type " << type;
                EXPECT_NEAR(brrr_value(H, X, v, m.r, m.q, days, H, R, type, kIn),
                            term_a(H, X, T, m.r, m.q, v, type == kCall), kIdentity)
                    << "X " << X << " type " << type;
            }
        }
    }
    // Term A uses the annually compounded carry, so it is not quite EURO's value: the gap is
    // of second order in the difference of the carries, here 1.2e-5.
    const double a = brrr_value(H, 100, v, 0.05, 0.02, days, H, 0, kCall, kIn);
    const double euro = euro_greeks(H, 100, T, 0.05, 0.02, v, 1, kEuroValue);
    EXPECT_GT(std::fabs(a - euro), 5e-6);
    EXPECT_LT(std::fabs(a - euro), 5e-5);
}

// Cases a trader can check without the table: with equal rates the carry is zero, and then a
// knock-out with the strike beyond the barrier is the European value less the reflected one,
// V(S) − (S/H)·V(H²/S), and the rebate of a knock-out (zero rates) is paid with the probability
// that the price touches the barrier before expiry.
struct ImageRow {
    const char* note;
    double X, H, r;
    int type;
};

TEST(Barrier, ZeroCarryImageSolution) {
    const double S = 100, v = 0.2, days = 300, T = days / kYear;
    const ImageRow rows[] = {
        {"down-and-out call, zero rates", 100, 90, 0.0, kCall},
        {"down-and-out call, strike far above", 130, 95, 0.0, kCall},
        {"down-and-out call, equal rates 5 %", 105, 92, 0.05, kCall},
        {"up-and-out put, zero rates", 100, 112, 0.0, kPut},
        {"up-and-out put, equal rates 5 %", 95, 108, 0.05, kPut},
    };
    for (const ImageRow& row : rows) {
        const bool call = row.type == kCall;
        const double want = bsm(S, row.X, T, row.r, row.r, v, call) -
                            S / row.H * bsm(row.H * row.H / S, row.X, T, row.r, row.r, v, call);
        EXPECT_NEAR(brrr_value(S, row.X, v, row.r, row.r, days, row.H, 0, row.type, kOut), want, kPolyTolerance)
            << row.note;
    }
}

TEST(Barrier, RebatePaidOnTouchWithZeroRates) {
    const double S = 100, v = 0.35, days = 250, T = days / kYear, s = v * std::sqrt(T), R = 7;
    for (double H : {80.0, 97.0, 103.0, 125.0}) {
        const double m = std::log(H / S);
        const double touch = H < S ? normal_cdf((m + s * s / 2) / s) + S / H * normal_cdf((m - s * s / 2) / s)
                                   : normal_cdf((-m - s * s / 2) / s) + S / H * normal_cdf((-m + s * s / 2) / s);
        for (int type : {kCall, kPut}) {
            const double rebate = brrr_value(S, 100, v, 0, 0, days, H, R, type, kOut) -
                                  brrr_value(S, 100, v, 0, 0, days, H, 0, type, kOut);
            EXPECT_NEAR(rebate, R * touch, kPolyTolerance) << "H " << H << " type " << type;
        }
    }
}

TEST(Barrier, CodesAndMarkers) {
    for (double H : {90.0, 110.0}) {
        for (int knock : {kOut, kIn}) {
            EXPECT_EQ(brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, 0, knock),
                      brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, kPut, knock));
        }
        for (int type : {kCall, kPut}) {
            EXPECT_EQ(brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, type, 5),
                      brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, type, kIn));
            EXPECT_EQ(brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, type, -3),
                      brrr_value(100, 100, 0.2, 0.05, 0.02, 180, H, 1, type, kIn));
        }
    }
    // An OptType naming neither a call nor a put has no value, whatever is asked.
    for (int type : {3, -1}) {
        EXPECT_TRUE(std::isnan(brrr_value(100, 100, 0.2, 0.05, 0.02, 180, 90, 1, type, kOut)));
        for (int ret = 0; ret <= 6; ++ret) {
            EXPECT_TRUE(std::isnan(brrr(100, 100, 0.2, 0.0, 0.02, 180, 90, 1, type, kOut, ret))) << ret;
        }
    }
    EXPECT_EQ(brrr(100, 100, 0.2, 0.05, 0.02, 180, 90, 1, kCall, kOut, 6), kBarrierUnknownOutput);
    EXPECT_EQ(brrr(100, 100, 0.2, 0.05, 0.02, 180, 90, 1, kCall, kOut, -1), kBarrierUnknownOutput);
    EXPECT_EQ(brrr(100, 100, 0.2, 0.05, 0.02, 180, 90, 1, kCall, kOut, 0),
              brrr_value(100, 100, 0.2, 0.05, 0.02, 180, 90, 1, kCall, kOut));
}

// Each output against the derivative of the value in the input it names, taken at the midpoint
// of its one-sided step.
TEST(Barrier, SensitivitiesBumpTheirOwnInput) {
    const double S = 100, X = 100, v = 0.25, r = 0.05, q = 0.02, days = 180, R = 1.5, mid = 1.0005;
    for (double H : {90.0, 115.0}) {
        for (int type : {kCall, kPut}) {
            for (int knock : {kOut, kIn}) {
                auto value = [&](double s, double vv, double rr, double qq, double d) {
                    return brrr_value(s, X, vv, rr, qq, d, H, R, type, knock);
                };
                auto got = [&](int ret) { return brrr(S, X, v, r, q, days, H, R, type, knock, ret); };
                const double v0 = value(S, v, r, q, days);
                const double delta = derivative_at([&](double s) { return value(s, v, r, q, days); }, S * mid);
                const double gamma = reference::second_derivative_at([&](double s) { return value(s, v, r, q, days); }, S);
                const double vega = derivative_at([&](double vv) { return value(S, vv, r, q, days); }, v * mid);
                // Rate and yield scaled together, the step measured on the bumped rate.
                const double rho =
                    derivative_at([&](double k) { return value(S, v, r * k, q * k, days); }, mid) / (r * 1.001);
                const double theta = -kYear * derivative_at([&](double d) { return value(S, v, r, q, d); }, days * mid);
                const auto note = testing::Message() << "H " << H << " type " << type << " knock " << knock;
                EXPECT_EQ(got(0), v0) << note;
                EXPECT_NEAR(got(1), delta, 1e-6) << note;
                EXPECT_NEAR(got(2), gamma, 1e-4 * std::fabs(gamma) + 1e-6) << note;
                EXPECT_NEAR(got(3), vega, 1e-5 * std::fabs(vega) + 1e-6) << note;
                EXPECT_NEAR(got(4), rho, 1e-5 * std::fabs(rho) + 1e-6) << note;
                EXPECT_NEAR(got(5), theta, 1e-5 * std::fabs(theta) + 1e-6) << note;
            }
        }
    }
    // No rate: rho is exactly 0, without revaluing.
    EXPECT_EQ(brrr(100, 100, 0.25, 0.0, 0.02, 180, 90, 1, kCall, kOut, 4), 0.0);
}

// With IntRt = Yield the joint shift is the shift of the rate to r·1.001 alone.
TEST(Barrier, RhoOnAFuture) {
    const double r = 0.04, rr = r * 1.001;
    for (int knock : {kOut, kIn}) {
        const double v0 = brrr_value(100, 95, 0.3, r, r, 90, 105, 2, kPut, knock);
        const double bumped = brrr_value(100, 95, 0.3, rr, rr, 90, 105, 2, kPut, knock);
        EXPECT_EQ(brrr(100, 95, 0.3, r, r, 90, 105, 2, kPut, knock, 4), (bumped - v0) / (rr * 0.001));
    }
}

}  // namespace
