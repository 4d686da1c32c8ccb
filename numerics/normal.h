// Normal and bivariate normal distribution functions shared by every model.
// Polynomial approximations of Abramowitz and Stegun (26.2.16, 26.2.17) and
// Drezner's four-point quadrature for the bivariate normal.
#pragma once

// N(x) by the five-term polynomial; exactly 0 below -25 and 1 above 25.
double norm_cdf(double x);

// The three-term tail polynomial at t = 1/(1 + 0.33267|x|), and N(x) assembled from it.
double norm_poly3(double x);
double norm_cdf3(double x, double poly);

// base multiplied n times onto 1.0 (n <= 0 gives 1.0).
double int_power(double base, int n);

// Standard normal density and its derivative.
double norm_pdf(double x);
double norm_pdf_slope(double x);

// Lognormal density at x > 0 with the log-mean m2 and log-deviation s2T of this thread's
// SpreadState, as the spread option's last set-up left them (defined beside that state, in
// models/twoasset/spread_option.cpp). No guard for x <= 0 or a zero deviation.
double lognorm_pdf(double x);

// Bivariate cumulative normal M(a, b; rho).
double binorm(double a, double b, double rho);

// M(a, b; rho) for a, b, rho all <= 0; reports and returns -1.0 outside that quadrant.
double binorm_rt(double a, double b, double rho);

// 1, 0 or -1.
int sign_of(double x);

// log(1 + x), no special care near zero.
double log_one_plus(double x);

// Discount factor for yield y compounded twice a year over t years; 1.0 for t <= 0.
double semiannual_discount(double y, double t);

// Slot of node j (j = -i, -i+2, ..., i) at level i of a recombining tree stored level by level.
int tree_node_index(int i, int j);
