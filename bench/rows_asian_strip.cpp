// The rows of the strip models on monthly contracts (see bench/rows.h).
#include "bench/rows.h"

#include "models/asian/asian_strip.h"
#include "models/asian/crude_average_price.h"

namespace rows {

// A strip of n months, averaging ahead, each month one twelfth of a year later.
inline std::string astrip_formula(int n) {
    // This equals the last month's window end (k = n - 1 in the fourth column), so the option
    // expires with the final window. For n = 12: 0.05 + 1 - 1/365.25 ≈ 1.0473.
    const double to_exp = 0.05 + n / 12.0 - 1.0 / 365.25;
    // The five columns are price (100 + 0.5k), vol (0.35 - 0.002k), window start (0.05 + k/12),
    // window end (one twelfth later, less a day) and quantity (20 + k%3). Nine scalars follow,
    // ending with to_exp and three flags.
    return "ASTRIP(" + column(n, [](int k) { return 100 + 0.5 * k; }) + "," +
           column(n, [](int k) { return 0.35 - 0.002 * k; }) + "," +
           column(n, [](int k) { return 0.05 + k / 12.0; }) + "," +
           column(n, [](int k) { return 0.05 + (k + 1) / 12.0 - 1.0 / 365.25; }) + "," +
           column(n, [](int k) { return 20.0 + k % 3; }) + ",0,100,0.05,0.8,0," + num(to_exp) +
           ",1,0,1)";
}

// n is a template parameter because Model is a plain function pointer with no captures, so the
// strip length cannot be carried by a lambda.
template <int n>
double astrip_model(const double* a) {
    // The first 5n numbers are the columns: prices at a, vols at a+n, starts at a+2n, ends at
    // a+3n, quantities at a+4n. tail[0..6] are the scalars 0, 100, 0.05, 0.8, 0, to_exp, 1, with
    // tail[0] and tail[6] passed as ints.
    const double* tail = a + 5 * n;
    return asian_strip_value(a, tail[1], tail[2], a + n, tail[3], tail[4], a + 4 * n,
                             whole(tail[0]), a + 2 * n, a + 3 * n, tail[5], whole(tail[6]), n);
}

std::vector<Row> asian_strip_rows() {
    std::vector<Row> r;
    r.push_back({"ASTRIP/12", astrip_formula(12), astrip_model<12>, false, "moment matching over 12 months"});
    r.push_back({"ASTRIP/60", astrip_formula(60), astrip_model<60>, false, "moment matching over 60 months"});
    r.push_back({"ASTRIPMV",
                 "ASTRIPMV({100;104;98},{0.3;0.25;0.35},{1000;8400;1100},{-0.1;-0.02;0.05},"
                 "{-0.02;0.06;0.14},{20;21;22},25,100,0.05,0.6,101,0.2,1,0,2)",
                 [](const double* a) {
                     // Daily volume is the third column divided by the truncated sixth column:
                     // 1000/20 = 50, 8400/21 = 400, 1100/22 = 50.
                     double daily[3];
                     for (int k = 0; k < 3; ++k) daily[k] = a[6 + k] / std::trunc(a[15 + k]);
                     return asian_strip_volume_value(a, a[19], a[20], a + 3, daily, a[21], a[22],
                                                     a + 15, whole(a[18]), a + 9, a + 12, a[23],
                                                     whole(a[24]), 3);
                 },
                 false, ""});
    r.push_back({"ASTRIP2m", "ASTRIP2m(104,98,0.25,0.35,-0.02,0.05,0.06,0.14,21,22,3,100,0.05,0.6,101,0.2,1,0,2)",
                 [](const double* a) {
                     // The scalar pairs lie next to each other in the formula, so a, a+2, a+4, a+6
                     // and a+8 each serve as a two-element array.
                     return asian_strip_value(a, a[11], a[12], a + 2, a[13], a[14], a + 8,
                                              whole(a[10]), a + 4, a + 6, a[15], whole(a[16]), 2);
                 },
                 false, ""});
    r.push_back({"AdjASTRIP2m",
                 "AdjASTRIP2m(100,104,0.3,0.25,0.36,0.3,0.05,0.2,0.15,0.3,20,21,0,100,0.05,0.6,0,0.3,1,0,1)",
                 [](const double* a) {
                     double next[2], end[2], vol[2];
                     // This fills the three two-element arrays from the formula's pairs at a+6,
                     // a+8, a+2 and a+4. They are then passed where the ASTRIP2m row passes its
                     // start, end and vol pairs.
                     adj_strip_window(a + 6, a + 8, a + 2, a + 4, next, end, vol);
                     return asian_strip_value(a, a[13], a[14], vol, a[15], a[16], a + 10,
                                              whole(a[12]), next, end, a[17], whole(a[18]), 2);
                 },
                 false, ""});
    r.push_back({"xCrudeAPO", "xCrudeAPO(100,104,0.3,0.25,0.36,0.3,0.1,0.3,20,21,0,100,0.05,0.7,0,0.35,1,0,2)",
                 [](const double* a) {
                     double next[2], end[2], out[2];
                     // Builds the two windows' start and end arrays from the four scalars 0.1,
                     // 0.3, 20 and 21.
                     crude_windows(a[6], a[7], a[8], a[9], next, end);
                     crude_average_price(a, a[11], a[12], a + 2, a + 4, a[13], a[14], a + 8,
                                         whole(a[10]), a[15], next, end, whole(a[16]), 0, out);
                     // crude_average_price writes two values into out, and the row measures only
                     // the first.
                     return out[0];
                 },
                 false, ""});
    return r;
}

}  // namespace rows
