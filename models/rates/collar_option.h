// Options on collars written on a strip of forward prices: long caplets at Cap and short
// floorlets at Floor on every element (or the reverse), their average moved on the log-binomial
// tree of the option on a cap with one volatility for the whole collar; the holder receives the
// collar's value at expiry when it is positive. The two legs are priced at the element volatility
// plus and minus VolSpread.
#pragma once

// The inputs of one collar valuation. The arrays hold n elements; expiries in years.
struct CollarParams {
    const double* price;
    const double* int_rt;
    const double* vol;
    const double* exp_years;
    int n;
    int is_call;  // 1: long caplets, short floorlets; any other value: the reverse
    double cap;
    double floor;
    double vol_spread;
    double swap_vol;
    double opt_exp;
    double opt_int_rt;
    int tsteps;
    int ret_type;
    double factor;  // price factor of the terminal node being valued
};

// The collar's value at one terminal node (params.factor), averaged over the elements.
using CollarNodeFunction = double (*)(const CollarParams& params);

// is_call = 1: caplets at vol + spread less floorlets at vol − spread; otherwise floorlets at
// vol + spread less caplets at vol − spread.
double collar_node_value(const CollarParams& params);

// The option's value: the positive part of node at each terminal factor, rolled back.
double collar_tree(CollarParams params, CollarNodeFunction node);

// Value (ret_type 0) or a sensitivity (1 to 5, 11 to n + 10) on working copies of the arrays; 0
// for any other code. Rho adds 0.0002 to the option's rate and to every element rate; vega adds
// 0.1 % of the tree volatility. NaN (refused) for tsteps outside 1..2000, n outside 1..256, a
// negative opt_exp, a tree volatility or leg volatility vol[k] ± vol_spread that is not
// positive, or an element that expires with the option or before it.
double collar_sensitivity(const CollarParams& params, CollarNodeFunction node);

// Average over the elements of caplets at vol − vol_spread less floorlets at vol + vol_spread
// (the premium-only collar), every forward times factor.
double collar_value(double factor, const double* price, const double* int_rt, const double* vol,
                    const double* exp_years, int n, double vol_spread, double opt_exp, double cap, double floor,
                    double opt_int_rt);

// Value of the premium-only option on a collar; refused as collar_sensitivity.
double xcol(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
            double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n);

// Option on a collar of long caplets, by ret_type.
double xcol2(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
             double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n,
             int ret_type);

// The same with the collar's side chosen by opt_type: long caplets for 1 only.
double xcol3(const double* price, const double* int_rt, const double* vol, const double* exp_years, double swap_vol,
             double vol_spread, double opt_exp, double cap, double floor, double opt_int_rt, int tsteps, int n,
             int opt_type, int ret_type);
