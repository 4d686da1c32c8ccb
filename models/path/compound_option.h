// Compound options: a call or put on a European call or put, with a volatility that may change
// at the compound option's expiry.
#pragma once

// Value when the first-period variance comes out negative.
constexpr double kCompoundNegativeVariance = -1.0;
// Value for an OptType outside 1..5.
constexpr double kCompoundUnknownType = -999999999.999;
// OptType that asks for the first-period volatility instead of a value.
constexpr int kCompoundFirstPeriodVol = 5;

// Value of the compound option. K1 is paid at TimeOver for the under option (strike K2, expiry
// TimeUnder); times in calendar days; r and q continuous annual rates; σ is the volatility to
// TimeUnder and σf the forward volatility between the two expiries, so the volatility to
// TimeOver is σ1 = √((σ²·T2 − σf²·(T2 − T1))/T1). OptType 1 call on a call, 2 put on a call,
// 3 call on a put, 4 put on a put, 5 returns σ1. kCompoundNegativeVariance when σ1² < 0,
// kCompoundUnknownType for another OptType.
double cmpdv_value(double S, double K1, double K2, double time_over, double time_under, double r,
                   double q, double sigma_fwd, double sigma, int opt_type);

// RetType 0 value, 1 delta, 2 gamma (relative 0.1 % price bumps), 3 vega (both volatilities
// scaled by 1.001, per unit of σ), 4 rho (rate and yield scaled together; 0 when r = 0), 5 theta
// (both times shortened by 0.001 day, or 1e-6 day when TimeOver <= 0.001, per year). Another
// RetType gives 0.0.
double cmpdv(double S, double K1, double K2, double time_over, double time_under, double r,
             double q, double sigma_fwd, double sigma, int opt_type, int ret_type);
