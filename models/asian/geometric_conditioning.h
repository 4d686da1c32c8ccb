// Average price option by conditioning on the geometric average of the same daily fixings
// (Curran's method): the call on the arithmetic average is valued where the geometric average
// lies above a critical point, the put by parity. One volatility before averaging, another
// during it; the asset carries r - q.
#pragma once

// Returned for an output the model does not define.
constexpr double kGeometricUnknownOutput = -1e17;

// Longest averaging window, in daily fixings: the valuation loops over every fixing.
constexpr int kGeometricMaxWindowDays = 36600;

// Outputs by RetType.
enum GeometricOutput {
    kGeometricPrice = 0,
    kGeometricDelta = 1,
    kGeometricGamma = 2,
    kGeometricVega1 = 3,      // to the volatility before averaging
    kGeometricRate = 4,       // rate and yield scaled together
    kGeometricTheta = 5,      // per year, one day of calendar time
    kGeometricDeltaVol1 = 6,  // change of delta with the volatility before averaging
    kGeometricVega2 = 7,      // to the volatility during averaging
    kGeometricDeltaVol2 = 8,  // change of delta with the volatility during averaging
    kGeometricOutputs = 9,
};

// Call (call != 0) or put on the average of the daily fixings from avg_start to avg_end days
// from today (both included; avg_start negative once averaging has begun, those -avg_start
// fixings averaging set_price). S the asset price, K the strike, r the rate, q the yield,
// sigma1 and sigma2 the volatilities before and during averaging, per year.
// Once averaging is over (avg_end < 1) the price is the undiscounted payoff on set_price and
// every other output 0. A strike adjusted for the fixings taken at or below 0 makes the call
// certain: the discounted expected average less that strike, and the put 0.
// RetType outside 0..8: kGeometricUnknownOutput. NaN (no output) for avg_start > avg_end, a
// window longer than kGeometricMaxWindowDays, and a negative price (no logarithm).
double geometric_conditioning(double S, double K, double set_price, double r, double q,
                              double sigma1, double sigma2, int avg_end, int avg_start, int call,
                              int ret);

// The price alone (RetType 0).
double geometric_conditioning_value(double S, double K, double set_price, double r, double q,
                                    double sigma1, double sigma2, int avg_end, int avg_start,
                                    int call);
