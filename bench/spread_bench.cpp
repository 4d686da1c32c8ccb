// Cost of a spread option: one quadrature (the value), a sensitivity of three quadratures (a
// charm), and the interpolation towards perfect correlation (a quadrature and a one-factor value).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "models/twoasset/spread_option.h"

namespace {

void SpreadAt(benchmark::State& state, double rho, int ret) {
    double A = 100, B = 90, K = 5, r = 0.05, sA = 0.3, sB = 0.25, T = 0.8;
    for (auto _ : state) {
        opaque(A);
        opaque(rho);
        benchmark::DoNotOptimize(sprdopt(A, B, K, r, sA, sB, rho, T, 1, ret));
    }
}

void SpreadValue(benchmark::State& state) { SpreadAt(state, 0.5, kSpreadValue); }
void SpreadCharm(benchmark::State& state) { SpreadAt(state, 0.5, kSpreadCharmA); }
void SpreadNearPerfect(benchmark::State& state) { SpreadAt(state, 0.9995, kSpreadValue); }
BENCHMARK(SpreadValue);
BENCHMARK(SpreadCharm);
BENCHMARK(SpreadNearPerfect);

}  // namespace
