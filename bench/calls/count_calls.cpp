// Counts the transcendental calls one call of each model routine makes, on the benchmarks' own
// numbers: exp, log, pow and the polynomial normal distribution norm_cdf are wrapped at link time
// (-Wl,--wrap), so every call the models make from any of their sources passes through a counter.
// Prints one line per row: label, exp, log, pow, norm_cdf, the exps that norm_cdf makes itself
// left out of the exp count. The closed forms' floors are these counts times the measured costs.
#include <cstdio>

#include "bench/rows.h"

extern "C" {
double __real_exp(double);
double __real_log(double);
double __real_pow(double, double);

double __real__Z8norm_cdfd(double);

static long exp_calls = 0, log_calls = 0, pow_calls = 0, cdf_calls = 0;
double __wrap_exp(double x) { ++exp_calls; return __real_exp(x); }
double __wrap_log(double x) { ++log_calls; return __real_log(x); }
double __wrap_pow(double x, double y) { ++pow_calls; return __real_pow(x, y); }
double __wrap__Z8norm_cdfd(double x) {
    ++cdf_calls;
    const long exps = exp_calls;
    const double v = __real__Z8norm_cdfd(x);
    exp_calls = exps;
    return v;
}
}

int main() {
    std::printf("label exp log pow norm_cdf\n");
    for (const rows::Row& row : rows::all()) {
        const std::vector<double> a = rows::numbers_of(row.formula);
        exp_calls = log_calls = pow_calls = cdf_calls = 0;
        volatile double sink = row.model(a.data());
        (void)sink;
        std::printf("%s %ld %ld %ld %ld\n", row.label.c_str(), exp_calls, log_calls, pow_calls, cdf_calls);
    }
    return 0;
}
