// The rows of the geometric conditioning model, the compound option on an average and the
// spread options on averages (see bench/rows.h).
#include "bench/rows.h"

#include "models/asian/compound_average.h"
#include "models/asian/geometric_conditioning.h"
#include "models/twoasset/average_spread.h"

namespace rows {
namespace {

// Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType.
double agc_model(const double* a) {
    return geometric_conditioning(a[0], a[1], a[2], a[3], a[4], a[5], a[6], whole(a[8]), whole(a[7]),
                                  whole(a[9]), kGeometricPrice);
}

// One contract given as numbers: Price, IntRt, Vol1, Vol2, SetPrice, TotDays, SetDays, toNext,
// ExpDays, then CmpVol, AsnStrike, CompStrike, CmpExpDays, CmpIntRt, CmpOptType, RetType, Tsteps.
double cmpasn_model(const double* a) {
    const int tot_days = whole(a[5]), set_days = whole(a[6]);
    const double to_next = a[7] / kDaysPerYear, expiry = a[8] / kDaysPerYear;
    const AverageContracts contracts{a, a + 1, a + 2, a + 3, a + 4, &tot_days, &set_days, &to_next, &expiry, 1};
    return compound_average(contracts, a[9], a[11], a[10], a[12] / kDaysPerYear, a[13], whole(a[16]),
                            whole(a[14]), 0);
}

}  // namespace

std::vector<Row> asian_ext_rows() {
    std::vector<Row> r;
    r.push_back({"AGC/30", "AGC(100,100,0,0.05,0.02,0.3,0.25,30,59,1,0)", agc_model, false,
                 "one pass over the window's fixings"});
    r.push_back({"AGC/365", "AGC(100,100,0,0.05,0.02,0.3,0.25,30,394,1,0)", agc_model, false,
                 "one pass over the window's fixings"});
    r.push_back({"ASNSPRD", "ASNSPRD(100,95,3,0.05,0.3,0.25,0.5,0,0,60,30,1,0)",
                 [](const double* a) {
                     return asnsprd_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], whole(a[9]),
                                          whole(a[10]), whole(a[11]));
                 },
                 false, "one spread quadrature"});
    r.push_back({"ASNSPRD2", "ASNSPRD2(100,95,3,0.05,0.03,0.01,0.35,0.28,0.3,0.25,0.5,101,94,40,-3,7,1,0)",
                 [](const double* a) {
                     return asnsprd2_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                           a[11], a[12], whole(a[13]), whole(a[14]), whole(a[15]),
                                           whole(a[16]));
                 },
                 false, "one spread quadrature"});
    for (int steps : {100, 500, 1000}) {
        r.push_back({"CMPASN/" + std::to_string(steps),
                     "CMPASN(100,0.05,0.3,0.25,0,30,0,60,89,0.3,100,2,30,0.03,1,0," + std::to_string(steps) + ")",
                     cmpasn_model, false, "an average price value at every terminal node"});
    }
    return r;
}

}  // namespace rows
