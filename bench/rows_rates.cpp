// The rows of the cap, collar and swaption models (see bench/rows.h): strips of 12 and 60
// months, trees of 100, 500 and 1000 steps and the largest accepted, 2000.
#include "bench/rows.h"

#include "models/rates/cap_option.h"
#include "models/rates/collar_option.h"
#include "models/rates/swaption.h"

namespace rows {
namespace {

// A monthly strip of n elements: prices, rates, volatilities, expiries from four months on (in
// days), quantities.
std::string strip_ranges(int n, bool with_qty) {
    std::string s = column(n, [](int k) { return 20 + 0.1 * k; }) + "," +
                    column(n, [](int k) { return 0.05 + 0.0005 * k; }) + "," +
                    column(n, [](int k) { return 0.35 - 0.001 * k; }) + "," +
                    column(n, [](int k) { return (k + 4) * 30.4375; });
    if (with_qty) s += "," + column(n, [](int k) { return 1.0 + k % 3; });
    return s;
}

template <int n>
const double* years_of(const double* days, double (&out)[n]) {
    for (int k = 0; k < n; ++k) out[k] = days[k] / kDaysPerYear;
    return out;
}

// Price, IntRt, Vol, ExpDays, Qty ranges; StripVol, CFStrike, CompStrike, OptExpDays, Rate,
// OptType, RetType, Tsteps.
template <int n>
double xcap_model(const double* a) {
    const double* s = a + 5 * n;
    double t[n];
    return xcap(a, a + n, a + 2 * n, years_of(a + 3 * n, t), a + 4 * n, s[0], s[2], s[1],
                s[3] / kDaysPerYear, s[4], s[4], whole(s[7]), n, whole(s[5]), 0);
}

// Price, IntRt, Vol, ExpDays ranges; SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt,
// Tsteps (then RetType for XCOL2, OptType and RetType for XCOL3).
template <int n, int kind>
double collar_model(const double* a) {
    const double* s = a + 4 * n;
    double t[n];
    const double* T = years_of(a + 3 * n, t);
    const int steps = whole(s[6]);
    if (kind == 1) return xcol(a, a + n, a + 2 * n, T, s[0], s[1], s[2] / kDaysPerYear, s[3], s[4], s[5], steps, n);
    if (kind == 2) {
        return xcol2(a, a + n, a + 2 * n, T, s[0], s[1], s[2] / kDaysPerYear, s[3], s[4], s[5], steps, n, 0);
    }
    return xcol3(a, a + n, a + 2 * n, T, s[0], s[1], s[2] / kDaysPerYear, s[3], s[4], s[5], steps, n,
                 whole(s[7]), 0);
}

std::string swaption_ranges(int n) {
    return column(n, [](int k) { return 50 + 0.1 * k; }) + "," +
           column(n, [](int k) { return 1000.0 + 10 * k; }) + "," +
           column(n, [](int k) { return 0.5 + k / 12.0; }) + "," +
           column(n, [](int k) { return 0.05 + 0.0005 * k; });
}

// Fwd, Qty, SwapTime, Rates (and Strike for SWAPTION1) ranges; then the scalars. Every output
// is filled (price, per-month deltas, gammas, charms and vannas, vega, rho, theta).
template <int n, bool per_month_strike>
double swaption_model(const double* a) {
    double delta[n], gamma[n], charm[n], vanna[n], price = 0, vega = 0, rho = 0, theta = 0;
    const SwaptionResult out{&price, delta, gamma, charm, vanna, &vega, &rho, &theta};
    if (per_month_strike) {
        const double* s = a + 5 * n;
        swaption1(a, a + n, a + 2 * n, a + 3 * n, s[0], a + 4 * n, s[1], s[2], n, whole(s[3]), out);
    } else {
        const double* s = a + 4 * n;
        swaption(a, a + n, a + 2 * n, a + 3 * n, s[0], s[1], s[2], s[3], n, whole(s[4]), out);
    }
    return price;
}

template <int n>
void add_strip_rows(std::vector<Row>& r, std::initializer_list<int> step_counts) {
    const std::string m = std::to_string(n);
    for (int steps : step_counts) {
        const std::string st = std::to_string(steps);
        r.push_back({"XCAP/" + m + "/" + st,
                     "XCAP(" + strip_ranges(n, true) + ",0.25,21,1.2,91.3125,0.045,1,0," + st + ")",
                     xcap_model<n>, false, ""});
        r.push_back({"XCOL/" + m + "/" + st,
                     "XCOL(" + strip_ranges(n, false) + ",0.25,0.02,91.3125,21,20,0.045," + st + ")",
                     collar_model<n, 1>, false, ""});
        r.push_back({"XCOL2/" + m + "/" + st,
                     "XCOL2(" + strip_ranges(n, false) + ",0.25,0.02,91.3125,21,20,0.045," + st + ",0)",
                     collar_model<n, 2>, false, ""});
        r.push_back({"XCOL3/" + m + "/" + st,
                     "XCOL3(" + strip_ranges(n, false) + ",0.25,0.02,91.3125,21,20,0.045," + st + ",1,0)",
                     collar_model<n, 3>, false, ""});
    }
    r.push_back({"SWAPTION/" + m, "SWAPTION(" + swaption_ranges(n) + ",0.3,51,0.05,0.4,1,0,1)",
                 swaption_model<n, false>, false, ""});
    r.push_back({"SWAPTION1/" + m,
                 "SWAPTION1(" + swaption_ranges(n) + "," + column(n, [](int) { return 51.0; }) +
                     ",0.3,0.05,0.4,1,0,1)",
                 swaption_model<n, true>, false, ""});
}

}  // namespace

std::vector<Row> rates_rows() {
    std::vector<Row> r;
    add_strip_rows<12>(r, {100, 500, 1000, kMaxTreeSteps});
    add_strip_rows<60>(r, {1000});
    return r;
}

}  // namespace rows
