// Compound option on an average price option: a call, expiring at the compound expiry, on the
// average price option of the first contract, for a fixed premium. The contract's price level is
// carried to the compound expiry on a binomial lattice; at each terminal node the average price
// option is valued at the node's price by geometric conditioning or the fast approximation.
#pragma once

// Contracts, one entry each; the model values the first and reads the others' prices only for
// the size of the delta bump. No array is written.
struct AverageContracts {
    const double* price;      // forward prices
    const double* rate;       // rates to each average option's expiry
    const double* vol1;       // volatility before averaging
    const double* vol2;       // volatility during averaging; below 0.01 the fast approximation
    const double* set_price;  // average of the fixings taken
    const int* tot_days;      // fixings in all (fast approximation)
    const int* set_days;      // fixings taken (fast approximation)
    const double* to_next;    // years to the next fixing
    const double* expiry;     // years to the average option's expiry (its last fixing)
    int count;
};

// Bounds that keep every call short: lattice steps and the averaging window left after the
// compound expiry, in days.
constexpr int kCompoundAverageMaxSteps = 1000;
constexpr double kCompoundAverageMaxWindowDays = 3660;

// Outputs by RetType; kCompoundAverageContractDelta + k is the delta to contract k.
enum CompoundAverageOutput {
    kCompoundAverageValue = 0,
    kCompoundAverageDelta = 1,  // every price moved by 0.1 % of their mean
    kCompoundAverageGamma = 2,
    kCompoundAverageVega = 3,   // to the compound volatility
    kCompoundAverageRate = 4,   // to the rate to the compound expiry
    kCompoundAverageTheta = 5,  // per year
    kCompoundAverageContractDelta = 11,
};

// The compound option's value or the sensitivity RetType selects. cmp_vol is the price level's
// volatility up to the compound expiry tc (years), comp_strike the premium payable then,
// asn_strike the average option's strike, cmp_rate the rate to tc, steps the lattice's steps.
// The average option is a call when cmp_opt_type < 3, else a put; the compound option is a call
// on it. NaN (no output) for RetType 6..10 or negative, steps outside 1..kCompoundAverageMaxSteps,
// tc or cmp_vol not positive, tc at or after the first contract's expiry, its next fixing after
// its expiry, an averaging window past kCompoundAverageMaxWindowDays, or no contract.
double compound_average(const AverageContracts& contracts, double cmp_vol, double comp_strike,
                        double asn_strike, double tc, double cmp_rate, int steps,
                        int cmp_opt_type, int ret);

// The value alone.
double compound_average_value(const AverageContracts& contracts, double cmp_vol,
                              double comp_strike, double asn_strike, double tc, double cmp_rate,
                              int steps, int cmp_opt_type);

// The first contract's average price option at the compound expiry tc with its price scaled by
// factor, discounted to tc at the forward rate between tc and its expiry; call != 0 a call.
double compound_average_inner(double factor, const AverageContracts& contracts, double tc,
                              double asn_strike, double cmp_rate, int call);
