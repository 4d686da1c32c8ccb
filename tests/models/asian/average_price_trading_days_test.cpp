// Average price option on trading days: agreement with the calendar-day model, the payment
// discount and re-discounting, the settled and certain branches (theta as accretion), fixings
// taken folded into the strike, and analytic against bumped sensitivities.
#include <gtest/gtest.h>

#include <cmath>

#include "models/asian/average_price.h"

namespace {

constexpr double kDaysPerYear = 365.25;

struct Slots {
    double v[kAverageSlots];
};

Slots asv(double S, double K, double r, double sigma, double set, double to_exp, double to_start,
          double to_end, double trade_days, int call) {
    PricingResult out;
    average_price_trading_days(S, K, r, sigma, set, to_exp, to_start, to_end, trade_days, call,
                               out);
    Slots s;
    for (int i = 0; i < kAverageSlots; ++i) s.v[i] = out[i];
    return s;
}

Slots asn(double S, double K, double r, double sigma, int n, double t1, double T, int call) {
    PricingResult out;
    average_price(S, K, r, sigma, 0, n, 0, t1, T, call, out);
    Slots s;
    for (int i = 0; i < kAverageSlots; ++i) s.v[i] = out[i];
    return s;
}

double tol(double want) { return 1e-10 * std::max(1.0, std::fabs(want)); }

// Paid at the end of averaging (toExp = toEnd in calendar days), a window of M fixings from
// toStart trading days is the calendar-day model with M fixings over the same years, every slot.
TEST(AveragePriceTradingDays, AgreesWithTheCalendarDayModel) {
    const double trade_days = 252, to_start = 20, to_end = 139;  // 120 fixings
    for (int call : {0, 1}) {
        for (double K : {90.0, 100.0, 115.0}) {
            const Slots days = asv(100, K, 0.05, 0.3, 0, to_end * kDaysPerYear / trade_days,
                                   to_start, to_end, trade_days, call);
            const Slots calendar =
                asn(100, K, 0.05, 0.3, 120, to_start / trade_days, to_end / trade_days, call);
            for (int i = 0; i < kAverageSlots; ++i) {
                EXPECT_NEAR(days.v[i], calendar.v[i],
                            1e-9 * std::max(1.0, std::fabs(calendar.v[i])))
                    << "call " << call << " K " << K << " slot " << i;
            }
        }
    }
}

// Paid later (or earlier) than the last fixing, every slot is re-discounted by
// e^(r (toEnd/TradeDays - toExp/365.25)); a payment date already passed counts as today.
TEST(AveragePriceTradingDays, RediscountsToPayment) {
    const double r = 0.05, trade_days = 250, to_start = 5, to_end = 60;
    const double at_end = to_end * kDaysPerYear / trade_days;
    for (int call : {0, 1}) {
        const Slots base = asv(98, 100, r, 0.25, 0, at_end, to_start, to_end, trade_days, call);
        for (double to_exp : {at_end + 30, at_end - 40, 0.0}) {
            const Slots paid = asv(98, 100, r, 0.25, 0, to_exp, to_start, to_end, trade_days, call);
            const double u = std::exp(r * (to_end / trade_days - to_exp / kDaysPerYear));
            for (int i = 0; i < kAverageSlots; ++i) {
                EXPECT_NEAR(paid.v[i], u * base.v[i], tol(u * base.v[i])) << to_exp << " " << i;
            }
        }
        const Slots passed = asv(98, 100, r, 0.25, 0, -10, to_start, to_end, trade_days, call);
        const Slots today = asv(98, 100, r, 0.25, 0, 0, to_start, to_end, trade_days, call);
        for (int i = 0; i < kAverageSlots; ++i) EXPECT_EQ(passed.v[i], today.v[i]) << i;
    }
}

// Settled and certain values by hand (r = 0.05). Theta is the accretion of the discount,
// r * price per year, and 0 once nothing is discounted.
TEST(AveragePriceTradingDays, SettledAndCertain) {
    const double p1 = 4.97950822546281;        // 5 e^(-0.05*30/365.25): SetPrice 105, strike 100
    const double rate1 = -0.4106776180698152;  // -30 * 5 / 365.25, on the undiscounted payoff
    // toStart -9.5, toEnd 10.5: M = 21 fixings, 11 to come, 10 taken at 250: adjusted strike
    // (2100 - 2500)/11 < 0; U = (2500 + 1100)/21, discounted to payment in 20 days.
    const double paid = std::exp(-0.05 * 20 / kDaysPerYear);
    const double p2 = paid * (3600.0 / 21 - 100), d2 = paid * 11 / 21, rate2 = -20 * p2 / kDaysPerYear;
    const struct {
        const char* note;
        double K, set, to_exp, to_start, to_end;
        int call;
        double want[kAverageSlots];
    } rows[] = {
        {"over, call", 100, 105, 30, -40, 0, 1, {p1, 0, 0, 0, rate1, 0.05 * p1, 0}},
        {"over, put", 110, 105, 30, -40, -2, 0, {p1, 0, 0, 0, rate1, 0.05 * p1, 0}},
        {"over, put out of the money", 100, 105, 30, -40, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"over and paid", 100, 105, -3, -40, 0, 1, {5, 0, 0, 0, 0, 0, 0}},
        {"over, paid today", 100, 105, 0, -40, 0, 1, {5, 0, 0, 0, 0, 0, 0}},
        {"certain call", 100, 250, 20, -9.5, 10.5, 1, {p2, d2, 0, 0, rate2, 0.05 * p2, 0}},
        {"worthless put", 100, 250, 20, -9.5, 10.5, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"certain call, paid today", 100, 250, 0, -9.5, 10.5, 1,
         {3600.0 / 21 - 100, 11.0 / 21, 0, 0, 0, 0, 0}},
        {"a payoff below 1e-20 reads 0", 1e-22, 2e-22, 30, -40, 0, 1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        const Slots got = asv(100, row.K, 0.05, 0.3, row.set, row.to_exp, row.to_start, row.to_end,
                              252, row.call);
        for (int i = 0; i < kAverageSlots; ++i) {
            EXPECT_NEAR(got.v[i], row.want[i], tol(row.want[i])) << row.note << " slot " << i;
        }
    }
}

// The same thetas against the change of price as a calendar day passes.
TEST(AveragePriceTradingDays, ThetaOfCertainValuesIsTheirAccretion) {
    const double h = 1e-5, trade_days = 252;  // h years
    const auto settled = [&](double shift) {
        return asv(100, 100, 0.05, 0.3, 105, 30 - shift * kDaysPerYear, -40, 0, trade_days, 1);
    };
    EXPECT_NEAR(settled(0).v[kAverageTheta], (settled(h).v[0] - settled(-h).v[0]) / (2 * h), 1e-6);
    const auto certain = [&](double shift) {
        const double d = shift * trade_days;
        return asv(100, 100, 0.05, 0.3, 250, 20 - shift * kDaysPerYear, -9.5 - d, 10.5 - d,
                   trade_days, 1);
    };
    EXPECT_NEAR(certain(0).v[kAverageTheta], (certain(h).v[0] - certain(-h).v[0]) / (2 * h), 1e-5);
}

// With 10 of 21 fixings taken at strike 100 the adjusted strike crosses 0 at SetPrice 210. Both
// sides discount to payment, so across it the price moves by what SetPrice adds, 10/21 of each
// unit discounted, give or take the grid correction of the side priced at a strike near 0.
TEST(AveragePriceTradingDays, PriceRunsOnWhereTheAdjustedStrikeCrossesZero) {
    const double r = 0.05, to_exp = 200, trade_days = 252, h = 0.001;
    const auto price = [&](double set) {
        return asv(100, 100, r, 0.3, set, to_exp, -9.5, 10.5, trade_days, 1).v[kAveragePrice];
    };
    const double paid = std::exp(-r * to_exp / kDaysPerYear);
    const double day = kDaysPerYear / trade_days;
    const double near_zero_strike = (2100 - 10 * (210 - h)) / 11;
    const double correction = 11.0 / 21 * std::exp(r * (10.5 / trade_days - to_exp / kDaysPerYear)) *
                              average_price_call_correction(100, near_zero_strike, 0.3, 0.5 * day, 10.5 * day);
    const double jump = price(210 + h) - price(210 - h);
    EXPECT_NEAR(jump, 2 * h * 10 / 21 * paid, std::fabs(correction) + 1e-9);
    EXPECT_LT(std::fabs(jump), 0.01);  // was 1.306, the discount to the last fixing against payment
}

// An adjusted strike of exactly 0 (SetPrice 210) is certain exercise: every slot finite, the
// value the expected average less the strike, discounted to payment. Just above 0 the
// approximation still prices every slot.
TEST(AveragePriceTradingDays, AdjustedStrikeOfZeroIsCertain) {
    const double paid = std::exp(-0.05 * 200 / kDaysPerYear);
    const double price = paid * (3200.0 / 21 - 100);
    const double want[kAverageSlots] = {price, paid * 11 / 21, 0, 0, -200 * price / kDaysPerYear, 0.05 * price, 0};
    const Slots at_zero = asv(100, 100, 0.05, 0.3, 210, 200, -9.5, 10.5, 252, 1);
    for (int i = 0; i < kAverageSlots; ++i) EXPECT_NEAR(at_zero.v[i], want[i], tol(want[i])) << i;
    const Slots above_zero = asv(100, 100, 0.05, 0.3, 209.999, 200, -9.5, 10.5, 252, 1);
    for (int i = 0; i < kAverageSlots; ++i) EXPECT_TRUE(std::isfinite(above_zero.v[i])) << i;
}

// Averaging under way: ceil(toEnd) fixings to come, the rest taken at SetPrice, folded into the
// strike. With toStart = 0 and an integer toEnd one fixing counts as taken.
TEST(AveragePriceTradingDays, UnderWayFoldsIntoTheStrike) {
    const struct {
        const char* note;
        double to_start, to_end, taken, to_come;
    } rows[] = {
        {"first fixing today", 0, 40, 1, 40},
        {"part way", -12.5, 30.5, 13, 31},
    };
    const double S = 101, K = 100, set = 97, r = 0.05, sigma = 0.3, to_exp = 80, trade_days = 252;
    for (const auto& row : rows) {
        for (int call : {0, 1}) {
            const double M = row.to_end - row.to_start + 1;
            ASSERT_EQ(M, row.taken + row.to_come);
            const double strike = (K * M - set * row.taken) / row.to_come, w = row.to_come / M;
            const Slots part =
                asv(S, K, r, sigma, set, to_exp, row.to_start, row.to_end, trade_days, call);
            const Slots fresh = asv(S, strike, r, sigma, 0, to_exp, row.to_end - row.to_come + 1,
                                    row.to_end, trade_days, call);
            for (int i = 0; i < kAverageSlots; ++i) {
                const double want =
                    i == kAverageTheta ? w * fresh.v[i] - w * fresh.v[0] / M : w * fresh.v[i];
                EXPECT_NEAR(part.v[i], want, tol(want))
                    << row.note << " call " << call << " slot " << i;
            }
        }
    }
}

// The put's analytic sensitivities against its price. As a calendar day passes, toStart and
// toEnd move TradeDays/365.25 trading days and toExp one day: the re-discount stays as it is.
TEST(AveragePriceTradingDays, SensitivitiesAgreeWithDifferences) {
    const double S = 95, K = 100, r = 0.04, sigma = 0.3, to_exp = 200, to_start = 15, to_end = 120;
    const double trade_days = 250, h = 1e-4;
    const auto put = [&](double s, double rr, double v, double years) {
        return asv(s, K, rr, v, 0, to_exp - years * kDaysPerYear, to_start - years * trade_days,
                   to_end - years * trade_days, trade_days, 0);
    };
    const Slots at = put(S, r, sigma, 0);
    const auto diff = [&](auto f) { return (f(h) - f(-h)) / (2 * h); };
    EXPECT_NEAR(at.v[kAverageDelta], diff([&](double e) { return put(S + e, r, sigma, 0).v[0]; }),
                2e-5);
    EXPECT_NEAR(at.v[kAverageGamma], diff([&](double e) { return put(S + e, r, sigma, 0).v[1]; }),
                2e-6);
    EXPECT_NEAR(at.v[kAverageVega], diff([&](double e) { return put(S, r, sigma + e, 0).v[0]; }),
                2e-3);
    EXPECT_NEAR(at.v[kAverageDeltaVol],
                diff([&](double e) { return put(S, r, sigma + e, 0).v[1]; }), 2e-5);
    EXPECT_NEAR(at.v[kAverageTheta], diff([&](double e) { return put(S, r, sigma, e).v[0]; }),
                2e-3);
}

TEST(AveragePriceTradingDays, Refusals) {
    const auto all_nan = [](const Slots& s) {
        for (double v : s.v) {
            if (!std::isnan(v)) return false;
        }
        return true;
    };
    EXPECT_TRUE(all_nan(asv(100, 100, 0.05, 0.3, 0, 100, 10, 60, 0, 1)));  // no trading days
    EXPECT_TRUE(all_nan(asv(100, 100, 0.05, 0.3, 105, 100, -40, 0, -252, 1)));
    EXPECT_TRUE(
        all_nan(asv(100, 100, 0.05, 0.3, 0, 100, 11.01, 10, 252, 1)));  // negative variance time
    EXPECT_TRUE(all_nan(asv(100, 100, 0.05, -0.3, 0, 100, 10, 60, 252, 0)));  // negative volatility
    // The last fixing so near that its window rounds onto today: priced, no endless folding.
    EXPECT_TRUE(std::isfinite(asv(100, 100, 0.05, 0.3, 99, 100, -5, 1e-17, 252, 1).v[0]));
}

}  // namespace
