// Cost of the searching and revaluing path models at their worst: a Boston option whose
// breakeven no strike meets, a compound option's gamma (three critical-price searches), and a
// lookback's seven outputs.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "models/path/compound_option.h"
#include "models/path/lookback_option.h"
#include "models/path/payoff_variants.h"

namespace {

void BostNoStrike(benchmark::State& state) {
    double breakeven = 0.5, S = 100;
    for (auto _ : state) {
        opaque(breakeven);
        opaque(S);
        benchmark::DoNotOptimize(bost(breakeven, S, 1, 0.05, 0.02, 0.25, 1));
    }
}
BENCHMARK(BostNoStrike);

void CmpdvGamma(benchmark::State& state) {
    double S = 100;
    for (auto _ : state) {
        opaque(S);
        benchmark::DoNotOptimize(cmpdv(S, 5, 100, 90, 270, 0.05, 0.02, 0.3, 0.25, 1, 2));
    }
}
BENCHMARK(CmpdvGamma);

void LkbkAllOutputs(benchmark::State& state) {
    double S = 100;
    PricingResult out;
    for (auto _ : state) {
        opaque(S);
        lkbk(S, 90, 0.05, 0.02, 0.3, 200, 1, 365.25, out);
        opaque(out);
    }
}
BENCHMARK(LkbkAllOutputs);

}  // namespace
