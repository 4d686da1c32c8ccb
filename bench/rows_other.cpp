// The rows of every other family (see bench/rows.h).
#include "bench/rows.h"

#include "models/asian/annual_strip.h"
#include "models/asian/average_price.h"
#include "models/day_count.h"
#include "models/path/barrier_option.h"
#include "models/path/compound_option.h"
#include "models/path/daily_strip.h"
#include "models/path/lookback_option.h"
#include "models/path/payoff_variants.h"
#include "models/twoasset/basket.h"
#include "models/twoasset/basket_spread.h"
#include "models/twoasset/daily_spread_strip.h"
#include "models/twoasset/heat_option.h"
#include "models/twoasset/quanto_option.h"
#include "models/twoasset/rainbow_option.h"
#include "models/twoasset/spread_option.h"
#include "models/twoasset/wilcox_spread.h"
#include "models/vanilla/american.h"
#include "models/vanilla/binomial.h"
#include "models/vanilla/european.h"
#include "models/vanilla/implied_volatility.h"

namespace rows {

// An annual strip of n monthly contracts of thirty days.
inline std::string yrstrip_formula(int n) {
    // There are eight columns of n, then 150n, the option type 1 and RetType 0. For n = 3 the
    // numbers run a[0..23], then a[24] = 450, a[25] = 1, a[26] = 0. Month k spans days 30k to
    // 30(k+1).
    return "YRSTRIP(" + column(n, [](int k) { return 95.0 + k; }) + "," +
           column(n, [](int) { return 100.0; }) + "," + column(n, [](int) { return 0.05; }) +
           "," + column(n, [](int k) { return 0.2 + 0.01 * k; }) + "," +
           column(n, [](int) { return 5.0; }) + "," + column(n, [](int k) { return 30.0 * k; }) +
           "," + column(n, [](int k) { return 30.0 * (k + 1); }) + "," +
           column(n, [](int) { return 10.0; }) + "," + num(150.0 * n) + ",1,0)";
}

template <int n>
double yrstrip_model(const double* a) {
    double result = 0;
    // Column j starts at a + j·n, and the two scalars sit right after the 8n column numbers. The
    // value comes back through &result.
    yrstrip(a, a + n, a + 2 * n, a + 3 * n, a + 4 * n, a + 5 * n, a + 6 * n, a + 7 * n, a[8 * n],
            whole(a[8 * n + 1]), n, 0, &result);
    return result;
}

inline std::string amerb_formula(int steps) {
    // The step count becomes the eighth number, a[7], which amerb_model passes last.
    return "AMERB(95,100,0.07,0.03,0.3,182.625,0," + std::to_string(steps) + ",0)";
}

// One lattice, price and delta.
inline double amerb_model(const double* a) {
    double out[kBinomialOutputs];
    // The model takes time third, in years, where the formula puts days sixth. kBinomialPriceOnly
    // asks for one lattice, and only the price slot is read.
    binomial_american(a[0], a[1], years(a[5]), a[2], a[3], a[4], whole(a[6]), out,
                      kBinomialPriceOnly, whole(a[7]));
    return out[kBinomialPrice];
}

inline std::string ostrip_formula(const char* name, int days, int fwd, double basis) {
    // The day count, the forward-start flag and the basis become a[4], a[5] and a[10] of the
    // thirteen numbers.
    return std::string(name) + "(100,95,20,1," + std::to_string(days) + "," + std::to_string(fwd) +
           ",0.05,0.3,0.25,0.98," + num(basis) + ",1,0)";
}

// The strip routine is a template argument so that ostrip and ostrip2 share one body and still
// yield a capture-free function pointer. Both write into the same out buffer, and only out[0] is
// returned.
template <auto strip>
double ostrip_model(const double* a) {
    double out[kOstrip2Outputs];
    strip(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], whole(a[11]), out);
    return out[0];
}

inline std::string ostripsprd_formula(int days) {
    // The day count is the twelfth number, a[11], so the two OSTRIPSPRD rows differ only there.
    return "OSTRIPSPRD(100,90,0.35,0.3,0.25,0.2,0.6,0.4,5,15,1," + std::to_string(days) +
           ",0.05,1,0,0,1,0)";
}

inline double ostripsprd_model(const double* a) {
    double result = 0;
    ostripsprd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
               a[13], a[14], whole(a[15]), whole(a[16]), 0, &result);
    return result;
}

inline double sprdopt_model(const double* a) {
    // The formula's tenth number, RetType, is not read; 0 is passed in its place.
    return sprdopt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], years(a[7]), whole(a[8]), 0);
}

std::vector<Row> other_rows() {
    std::vector<Row> r;
    // --- vanilla
    r.push_back({"EURO", "EURO(100,100,0.05,0.02,0.2,365.25,1,0)",
                 [](const double* a) {
                     return euro_greeks(a[0], a[1], years(a[5]), a[2], a[3], a[4], whole(a[6]), 0);
                 },
                 true, ""});
    r.push_back({"EURO_Forward", "EURO_Forward(100,100,0.05,0.2,365.25,1,0)",
                 [](const double* a) {
                     // EURO_Forward has no yield, so the rate a[2] is passed in both the rate and
                     // the yield positions, and the later numbers shift down by one.
                     return euro_greeks(a[0], a[1], years(a[4]), a[2], a[2], a[3], whole(a[5]), 0);
                 },
                 true, ""});
    r.push_back({"FOREXCH", "FOREXCH(1.25,1.2,0.03,0.01,0.1,90,1,0)",
                 [](const double* a) {
                     return euro_greeks(a[0], a[1], years(a[5]), a[2], a[3], a[4], whole(a[6]), 0);
                 },
                 true, ""});
    r.push_back({"EIMPVOL", "EIMPVOL(1,9.2,100,100,365.25,0.05,0.02,2,0.0001,100)",
                 [](const double* a) {
                     return implied_vol_european(whole(a[0]), a[1], a[2], a[3], years(a[4]), a[5],
                                                 a[6], a[7], a[8], whole(a[9]));
                 },
                 false, "bisection on the three-term-normal value"});
    // The option type is split into two digits: 1 gives type 1 with flag 0 (AMER/quick), and 11
    // gives type 1 with flag 1 (AMER/full). Only out[0] is returned.
    const auto amer = [](const double* a) {
        PricingResult out;
        double scratch = 0;
        const int type = whole(a[6]);
        american_baw(a[0], a[1], years(a[5]), a[2], a[3], a[4], type % 10, slots_into(out, &scratch),
                     type / 10);
        return out[0];
    };
    r.push_back({"AMER/quick", "AMER(100,100,0.1,0.1,0.25,36.525,1,0)", amer, false,
                 "critical price search, sensitivities from the closed forms"});
    r.push_back({"AMER/full", "AMER(100,100,0.1,0.1,0.25,36.525,11,0)", amer, false,
                 "critical price search and eight bumped searches"});
    // kBinomialMaxSteps adds a fourth row at the routine's own step ceiling.
    for (int steps : {100, 500, 1000, kBinomialMaxSteps}) {
        r.push_back({"AMERB/" + std::to_string(steps), amerb_formula(steps), amerb_model, false,
                     "model: one lattice; export: the lattices RetType needs"});
    }
    // The two WARRANT rows differ only in the fourth number (yield 0 versus 0.02). Their notes tie
    // that number to the European fixed point versus the trinomial lattices.
    r.push_back({"WARRANT/european", "WARRANT(100,100,0.05,0,0.3,0.5,3,10,100,1,0)",
                 [](const double* a) {
                     return warrant_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                          whole(a[9]));
                 },
                 false, "fixed point on the diluted European call"});
    r.push_back({"WARRANT/lattice", "WARRANT(100,100,0.05,0.02,0.3,0.5,3,10,100,1,0)",
                 [](const double* a) {
                     return warrant_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                          whole(a[9]));
                 },
                 false, "fixed point over 240-step trinomial lattices"});
    r.push_back({"IMPVOLAB/200", "IMPVOLAB(5.407117577901608,100,95,0.05,0.02,2,182.625,0,200,0.0001)",
                 [](const double* a) {
                     // The target price a[0] comes first; days a[6] become years; a[7] and a[8]
                     // (200 steps) pass as ints, followed by a[9].
                     return implied_vol_american(a[0], a[1], a[2], years(a[6]), a[3], a[4], a[5],
                                                 whole(a[7]), whole(a[8]), a[9]);
                 },
                 false, "root search over 200-step lattices"});
    // --- asian
    r.push_back({"ASN", "ASN(100,100,0.05,0.3,0,20,0,0.1,0.5,1,0)",
                 [](const double* a) {
                     return average_price_value(a[0], a[1], a[2], a[3], a[4], whole(a[5]),
                                                whole(a[6]), a[7], a[8], whole(a[9]));
                 },
                 true, "export: seven outputs (six by revaluation)"});
    r.push_back({"ASV", "ASV(100,100,0.05,0.3,0,200,20,139,252,1,0)",
                 [](const double* a) {
                     PricingResult out;
                     average_price_trading_days(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                                a[8], whole(a[9]), out);
                     return out[0];
                 },
                 false, "seven outputs"});
    // Each month of the strip covers 30 days, so 3 months price 90 daily options and 12 months
    // price 360.
    r.push_back({"YRSTRIP/3", yrstrip_formula(3), yrstrip_model<3>, false, "90 daily options priced, sorted, allotted"});
    r.push_back({"YRSTRIP/12", yrstrip_formula(12), yrstrip_model<12>, false, "360 daily options priced, sorted, allotted"});
    // --- two assets
    r.push_back({"SPRDOPT/rho0.5", "SPRDOPT(100,90,5,0.05,0.3,0.25,0.5,292.2,1,0)", sprdopt_model,
                 false, "one 55-node quadrature"});
    // This differs from the row above only in the correlation, and its note says this value blends
    // the quadrature with the one-factor value.
    r.push_back({"SPRDOPT/rho0.9995", "SPRDOPT(100,90,5,0.05,0.3,0.25,0.9995,292.2,1,0)",
                 sprdopt_model, false, "a 55-node quadrature blended with the one-factor value"});
    r.push_back({"RBOW", "RBOW(100,105,98,0.05,0.2,0.3,0.5,182.625,1,0)",
                 [](const double* a) {
                     // The formula has one rate, a[3], which fills all three rate arguments.
                     return rbow_value(a[0], a[1], a[2], a[3], a[3], a[3], years(a[7]), a[4], a[5],
                                       a[6], whole(a[8]));
                 },
                 true, ""});
    r.push_back({"HEAT", "HEAT(60,12,4.5,0.05,0.45,0.3,0.4,182.625,1,0)",
                 [](const double* a) {
                     return heat(a[0], a[1], a[2], a[3], a[4], a[5], a[6], years(a[7]), whole(a[8]), 0);
                 },
                 true, ""});
    r.push_back({"WSPRD", "WSPRD(2.5,1,0.05,3,182.625,1,0)",
                 [](const double* a) { return wsprd(a[0], a[1], a[2], a[3], years(a[4]), whole(a[5]), 0); },
                 true, ""});
    r.push_back({"QUANTO", "QUANTO(1.25,80,78,0.05,0.03,0.01,0.25,0.1,0.3,273.9375,1,1,0)",
                 [](const double* a) {
                     return quanto(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], years(a[9]),
                                   whole(a[10]), whole(a[11]), 0);
                 },
                 true, ""});
    // The 2×2 correlation constant {1,0.5;0.5,1} is flattened row by row into a[8..11], so a[12]
    // is the last argument. a, a+2, a+4 and a+6 are each two-element arrays.
    r.push_back({"BASVOL/2", "BASVOL({100,50},{0.3,0.2},{0,0},{1,2},{1,0.5;0.5,1},1)",
                 [](const double* a) { return basvol(a, a + 2, a + 4, a + 6, a + 8, 2, a[12]); },
                 false, ""});
    r.push_back({"BASVOL2d", "BASVOL2d(100,50,0.3,0.2,0,0,1,2,0.5,1)",
                 [](const double* a) {
                     // The single correlation a[8] = 0.5 rebuilds the same matrix as the BASVOL/2
                     // row, so both rows call basvol on equal inputs.
                     const double C[] = {1.0, a[8], a[8], 1.0};
                     return basvol(a, a + 2, a + 4, a + 6, C, 2, a[9]);
                 },
                 true, ""});
    // Five three-element columns take a[0..14]; a[15] and a[16] are the two trailing scalars.
    r.push_back({"BASVOLT/3", "BASVOLT({100;60;30},{0.3;0.2;0.4},{1;2;0.5},{2;3;4},{0.5;-0.2;0.3},1,0)",
                 [](const double* a) { return basvolt(a, a + 3, a + 6, a + 9, a + 12, a[15], whole(a[16]), 3); },
                 false, ""});
    r.push_back({"BASCORR/1+1", "BASCORR(100,80,0.3,0.2,1,1,1,1,0.6,1)",
                 [](const double* a) {
                     // One asset in each basket, so each argument points at a single number and
                     // both counts are 1.
                     return bascorr(a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7, a + 8, a[9], 1, 1);
                 },
                 false, ""});
    r.push_back({"RUZER", "RUZER(50,40,60,70,10,20,0.3,0.35,0.25,0.2,0.6,0.5,0.4,0.3,0.35,0.45,15,0.05,0.75,1,0,0,0)",
                 [](const double* a) {
                     // days = 10 + 20 = 30, which gives the second basket weights 1/3 and 2/3,
                     // while the first basket weighs both assets 1. Both time arrays repeat a[18]
                     // = 0.75, and a+10 supplies six correlations.
                     const double days = a[4] + a[5];
                     const double WA[] = {1.0, 1.0}, WB[] = {a[4] / days, a[5] / days};
                     const double Ts[] = {a[18], a[18]};
                     return basket_spread(a, a + 2, a + 6, a + 8, WA, WB, Ts, Ts, a + 10, a[16],
                                          a[17], a[18], whole(a[19]), 2, 2);
                 },
                 false, "two basket reductions and one 55-node quadrature"});
    r.push_back({"OSTRIPSPRD/31", ostripsprd_formula(31), ostripsprd_model, false, "31 spread quadratures"});
    r.push_back({"OSTRIPSPRD/366", ostripsprd_formula(366), ostripsprd_model, false, "366 spread quadratures"});
    // --- path
    r.push_back({"BRRR", "BRRR(100,100,0.05,0.02,0.2,365.25,95,0,1,0,0)",
                 [](const double* a) {
                     // The model takes the vol a[4] third, before the rate and yield.
                     return brrr_value(a[0], a[1], a[4], a[2], a[3], a[5], a[6], a[7], whole(a[8]),
                                       whole(a[9]));
                 },
                 true, ""});
    r.push_back({"LKBK", "LKBK(120,100,0.1,0,0.3,182.625,1,0)",
                 [](const double* a) {
                     // The days a[5] pass unconverted, together with kDaysPerYear.
                     return lkbk_value(a[0], a[1], a[2], a[3], a[4], a[5], whole(a[6]), kDaysPerYear);
                 },
                 true, "export: seven outputs from eleven values"});
    r.push_back({"DIGITAL", "DIGITAL(10,100,80,0.06,0.06,0.35,273.9375,0,0)",
                 [](const double* a) {
                     // The first number, 10, scales the value of the unit digital computed from
                     // the rest.
                     return a[0] * digital_value(a[1], a[2], years(a[6]), a[3], a[4], a[5], whole(a[7]));
                 },
                 true, ""});
    r.push_back({"COD", "COD(100,100,0.05,0.02,0.2,365.25,0,1,0)",
                 [](const double* a) {
                     return cod_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], whole(a[7]));
                 },
                 true, "export: six outputs from seven values"});
    r.push_back({"CODPREM", "CODPREM(100,100,0.05,0.02,0.2,365.25,1)",
                 [](const double* a) { return codprem(a[0], a[1], a[2], a[3], a[4], a[5], whole(a[6])); },
                 false, "closed form"});
    // The first two numbers are passed swapped.
    r.push_back({"BOST", "BOST(100,105,0.05,0.02,0.2,365.25,1)",
                 [](const double* a) { return bost(a[1], a[0], years(a[5]), a[2], a[3], a[4], whole(a[6])); },
                 false, "bisection over strikes"});
    r.push_back({"COMBOPT", "COMBOPT(100,100,100,0.05,0.02,0.2,0.2,365.25,6,0)",
                 [](const double* a) {
                     return combopt(a[0], a[1], a[2], years(a[7]), a[3], a[4], a[5], a[6], whole(a[8]), 0);
                 },
                 true, ""});
    r.push_back({"CMPDV", "CMPDV(100,5,100,91.3125,182.625,0.05,0.05,0.2,0.2,1,0)",
                 [](const double* a) {
                     return cmpdv_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], whole(a[9]));
                 },
                 false, "critical price search and a bivariate normal"});
    // The fixed rows pass forward flag 0 and basis 0, and the fwdstart rows pass 1 and 2. The
    // notes count 30 options per day once the strip starts forward.
    r.push_back({"OSTRIP/fixed/31", ostrip_formula("OSTRIP", 31, 0, 0), ostrip_model<ostrip>, false, "31 Black values with sensitivities"});
    r.push_back({"OSTRIP/fixed/366", ostrip_formula("OSTRIP", 366, 0, 0), ostrip_model<ostrip>, false, "366 Black values with sensitivities"});
    r.push_back({"OSTRIP/fwdstart/31", ostrip_formula("OSTRIP", 31, 1, 2), ostrip_model<ostrip>, false, "31 days x 30 options"});
    r.push_back({"OSTRIP/fwdstart/366", ostrip_formula("OSTRIP", 366, 1, 2), ostrip_model<ostrip>, false, "366 days x 30 options"});
    r.push_back({"OSTRIP2/fwdstart/31", ostrip_formula("OSTRIP2", 31, 1, 2), ostrip_model<ostrip2>, false, "eight strips of 31 days"});
    return r;
}

}  // namespace rows
