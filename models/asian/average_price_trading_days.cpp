// Average price option counted in trading days, paid on a date of its own: the reduced-volatility
// approximation of the calendar-day model over trading time, re-discounted from the end of
// averaging to payment; fixings already taken fold into the strike.
#include <cmath>

#include "models/asian/average_price.h"
#include "models/day_count.h"

namespace {


// Averaging not started: the approximation over the window of toEnd - toStart + 1 fixings,
// discounted to payment (to_exp calendar days, not negative) rather than to the last fixing.
void not_started(double S, double K, double r, double sigma, double to_exp, double to_start,
                 double to_end, double trade_days, int call, PricingResult& out) {
    const double fixings = to_end - to_start + 1;
    const double variance_time = to_start + (fixings - 1) * ((fixings - 0.5) / fixings) / 3;
    if (!(variance_time >= 0) || sigma < 0) {
        average_price_refuse(out);
        return;
    }
    const double R = std::sqrt(variance_time / to_end);
    average_price_approximation(S, K, r, sigma, R, to_start / trade_days, to_end / trade_days, call,
                                out);
    const double option_days = to_end * (kDaysPerYear / trade_days);
    const double rediscount =
        to_exp != option_days ? std::exp(r * (to_end / trade_days - to_exp / kDaysPerYear)) : 1.0;
    for (int s = 0; s < kAverageSlots; ++s) out[s] *= rediscount;
}

// Averaging under way: ceil(toEnd) fixings to come, the rest taken at SetPrice.
void under_way(double S, double K, double r, double sigma, double set_price, double to_exp,
               double discount, double to_start, double to_end, double trade_days, int call,
               PricingResult& out) {
    const double fixings = to_end - to_start + 1;
    const double to_come = std::ceil(to_end);
    const double weight = to_come / fixings;
    const double A = set_price * (fixings - to_come);
    const double strike = (K * fixings - A) / to_come;
    // An adjusted strike of exactly 0 is the edge of certain exercise, and the approximation
    // cannot take it (its log-moneyness is infinite): it belongs to the certain branch.
    if (strike > 0) {
        not_started(S, strike, r, sigma, to_exp, to_end - to_come + 1, to_end, trade_days, call,
                    out);
        average_price_weigh(weight, out);
        // The share still to come also shrinks by 1/M with each fixing taken.
        out[kAverageTheta] = weight * out[kAverageTheta] - out[kAveragePrice] / fixings;
        return;
    }
    // Certain to finish in the money (a call) or worthless (a put): discounted to payment like
    // every other branch, so the value runs on where the adjusted strike crosses 0; it only
    // accretes its discount (theta r * price per year, 0 once nothing is discounted).
    const double expected = (A + to_come * S) / fixings;
    const double price = discount * average_payoff(expected, K, call);
    if (call) {
        average_price_certain(price, weight * discount, -to_exp * price / kDaysPerYear,
                              to_exp > 0 ? r * price : 0.0, out);
    } else {
        average_price_certain(price, 0.0, 0.0, 0.0, out);
    }
}

}  // namespace

void average_price_trading_days(double S, double K, double r, double sigma, double set_price,
                                double to_exp, double to_start, double to_end, double trade_days,
                                int call, PricingResult& out) {
    if (!(trade_days > 0)) {
        average_price_refuse(out);
        return;
    }
    double discount = 1.0;  // to payment; none once it has passed
    if (to_exp >= 0) {
        discount = std::exp(-r * to_exp / kDaysPerYear);
    } else {
        to_exp = 0;
    }
    if (to_end <= 0) {
        // Averaging over: settled on SetPrice; the value only accretes its discount.
        const double settled = average_payoff(set_price, K, call);
        const double price = discount * settled;
        average_price_certain(price, 0.0, -to_exp * settled / kDaysPerYear,
                              to_exp > 0 ? r * price : 0.0, out);
    } else if (to_start > 0) {
        not_started(S, K, r, sigma, to_exp, to_start, to_end, trade_days, call, out);
    } else {
        under_way(S, K, r, sigma, set_price, to_exp, discount, to_start, to_end, trade_days, call,
                  out);
    }
    average_price_clear_small(out);
}
