// Cost of the daily strips: a month and a year of fixed-price and forward-start days (the
// forward-start strip with an offset prices thirty options a day), OSTRIP2's revaluations, and an
// annual strip of twelve monthly contracts (360 daily options priced, sorted and allotted), and
// a month of daily spread options (one spread valuation a day, two for the bumped outputs).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "models/asian/annual_strip.h"
#include "models/path/daily_strip.h"
#include "models/twoasset/daily_spread_strip.h"

namespace {

// Arguments: end day, forward-start flag, basis offset.
void Ostrip(benchmark::State& state) {
    const double end = static_cast<double>(state.range(0));
    const double flag = static_cast<double>(state.range(1));
    const double basis = static_cast<double>(state.range(2));
    double S = 100, out[kOstripOutputs];
    for (auto _ : state) {
        opaque(S);
        ostrip(S, 95, 20, 1, end, flag, 0.05, 0.3, 0.25, 0.98, basis, 1, out);
        opaque(out);
    }
}
BENCHMARK(Ostrip)->Args({31, 0, 0})->Args({366, 0, 0})->Args({31, 1, 2})->Args({366, 1, 2})
    ->Args({31, 1, 0})->Args({366, 1, 0});

void Ostrip2Month(benchmark::State& state) {
    double S = 100, out[kOstrip2Outputs];
    for (auto _ : state) {
        opaque(S);
        ostrip2(S, 95, 20, 1, 31, 1, 0.05, 0.3, 0.25, 0.98, 2, 1, out);
        opaque(out);
    }
}
BENCHMARK(Ostrip2Month);

// Argument: the result code (most valuable first, pro rata, least valuable first).
void YrstripTwelveMonths(benchmark::State& state) {
    constexpr int kMonths = 12;
    double F[kMonths], K[kMonths], r[kMonths], sigma[kMonths], to_set[kMonths], beg[kMonths],
        end[kMonths], qty[kMonths];
    for (int m = 0; m < kMonths; ++m) {
        F[m] = 95 + m;
        K[m] = 100;
        r[m] = 0.05;
        sigma[m] = 0.2 + 0.01 * m;
        to_set[m] = 5;
        beg[m] = 30.0 * m;
        end[m] = 30.0 * (m + 1);
        qty[m] = 10;
    }
    const int code = static_cast<int>(state.range(0));
    double result = 0;
    if (!yrstrip(F, K, r, sigma, to_set, beg, end, qty, 2000, 1, kMonths, code, &result)) {
        state.SkipWithError("the strip was refused");
        return;
    }
    for (auto _ : state) {
        opaque(F);
        yrstrip(F, K, r, sigma, to_set, beg, end, qty, 2000, 1, kMonths, code, &result);
        opaque(result);
    }
}
BENCHMARK(YrstripTwelveMonths)->Arg(0)->Arg(10)->Arg(20);

// Argument: the RetType (value, a volatility bump, theta).
void OstripsprdMonth(benchmark::State& state) {
    const int ret = static_cast<int>(state.range(0));
    double P1 = 100, result = 0;
    for (auto _ : state) {
        opaque(P1);
        ostripsprd(P1, 90, 0.35, 0.3, 0.25, 0.2, 0.6, 0.4, 5, 15, 1, 31, 0.05, 1, 0, 0, 1, ret,
                   &result);
        opaque(result);
    }
}
BENCHMARK(OstripsprdMonth)->Arg(0)->Arg(5)->Arg(12);

}  // namespace
