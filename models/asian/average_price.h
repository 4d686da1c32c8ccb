// Average price options on daily fixings of a forward price: the fast approximation (a
// Black-Scholes value at a volatility reduced for averaging, plus a stored correction for calls),
// on calendar time with counted fixings and on trading days with a separate payment date.
#pragma once

#include <algorithm>

#include "models/pricing_result.h"

// Outputs of the average price models, by RetType.
enum AverageSlot {
    kAveragePrice = 0,
    kAverageDelta = 1,
    kAverageGamma = 2,
    kAverageVega = 3,      // per unit of volatility
    kAverageRate = 4,      // rate sensitivity
    kAverageTheta = 5,     // per year of calendar time
    kAverageDeltaVol = 6,  // change of delta with volatility
    kAverageSlots = 7,
};

// Average price option on n fixings of which k are taken, averaging SetPrice: forward price S,
// strike K, rate r, volatility sigma per year; t1 and T the years to the next and the last
// fixing; call != 0 a call. Fills slots 0..6 of out; a slot below 1e-20 in magnitude reads 0.
// Three regimes: all fixings taken (settled on SetPrice), some taken (folded into an adjusted
// strike), none taken (the approximation; calls below 1e-7 of S price 0).
// An output it cannot give is NaN: every slot with fixings outstanding at T <= 0 (unless the
// adjusted strike is negative), theta when its one-day revaluation falls at T - 1 day <= 0, and
// every slot for a negative n or k or, with fixings to price, a negative volatility.
void average_price(double S, double K, double r, double sigma, double set_price, int n, int k,
                   double t1, double T, int call, PricingResult& out);

// The price alone (slot 0 of average_price).
double average_price_value(double S, double K, double r, double sigma, double set_price, int n,
                           int k, double t1, double T, int call);

// Correction added to a call price, S*G/2 with G read from the stored grid at total volatility
// sigma*sqrt(T), share t1/T of the time before averaging and moneyness S/K; times in days.
// 0 unless the total volatility and S/K are positive and t1/T is not negative.
double average_price_call_correction(double S, double K, double sigma, double t1_days,
                                     double T_days);

// The approximation on its own, shared by both models: Black-Scholes on the forward (rate and
// yield r) at the reduced volatility sigma*R over T years, the correction for calls (t1 years
// before averaging) and the call floor. Fills slots 0..6 (theta with the change of R as the
// window draws nearer); leaves small slots as they are.
void average_price_approximation(double S, double K, double r, double sigma, double R, double t1,
                                 double T, int call, PricingResult& out);

// What a call (call != 0) or put on an average pays at strike K.
inline double average_payoff(double average, double K, int call) {
    return std::max(call ? average - K : K - average, 0.0);
}

// A value with nothing left to average: price, delta, rate sensitivity and theta as given,
// gamma, vega and the change of delta with volatility 0.
void average_price_certain(double price, double delta, double rate, double theta,
                           PricingResult& out);

// Multiplies every slot but theta by weight, the share of the average still to come: fixings
// taken fold the option into that share of one on the fixings to come.
void average_price_weigh(double weight, PricingResult& out);

// Every slot NaN: the outputs cannot be given.
void average_price_refuse(PricingResult& out);

// Sets every slot of magnitude below 1e-20 to 0.
void average_price_clear_small(PricingResult& out);

// Average price option on trading days (ASV): SetPrice the average of the fixings taken; toExp
// calendar days to payment; toStart and toEnd trading days to the first and last fixing;
// TradeDays trading days per year. Slots as average_price. Settled on SetPrice once averaging
// is over; re-discounted from the end of averaging to payment. NaN for TradeDays <= 0, a
// negative variance time or a negative volatility.
void average_price_trading_days(double S, double K, double r, double sigma, double set_price,
                                double to_exp, double to_start, double to_end, double trade_days,
                                int call, PricingResult& out);
