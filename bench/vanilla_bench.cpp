// Cost of the American and lattice models: the quadratic approximation in quick and full mode,
// the binomial lattice by step count, the warrant, and an implied volatility on the lattice.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "models/pricing_result.h"
#include "models/vanilla/american.h"
#include "models/vanilla/binomial.h"
#include "models/vanilla/implied_volatility.h"

namespace {

// The mode comes from the registered argument, so one function times both the kAmericanQuick run
// and the run with mode 1. The outputs land in block, and reading block.v[0] through DoNotOptimize
// keeps the call's result in use on every iteration.
void AmericanApproximation(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    PricingResult block;
    double S = 95;
    for (auto _ : state) {
        opaque(S);
        american_baw(S, 100, 0.5, 0.07, 0.03, 0.3, 0, slots_into(block, nullptr), mode);
        benchmark::DoNotOptimize(block.v[0]);
    }
}
BENCHMARK(AmericanApproximation)->Arg(kAmericanQuick)->Arg(1);

// The step count is the registered argument (100, 1000 and kBinomialMaxSteps). SetComplexityN
// records it as each run's N, so the reported times can be set against the lattice size.
void BinomialLattice(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    double out[kBinomialOutputs];
    double S = 95;
    for (auto _ : state) {
        opaque(S);
        binomial_american(S, 100, 0.5, 0.07, 0.03, 0.3, 0, out, kBinomialAll, steps);
        benchmark::DoNotOptimize(out[0]);
    }
    state.SetComplexityN(steps);
}
BENCHMARK(BinomialLattice)->Arg(100)->Arg(1000)->Arg(kBinomialMaxSteps)->Unit(benchmark::kMillisecond);

void Warrant(benchmark::State& state) {
    double S = 100;
    for (auto _ : state) {
        opaque(S);
        benchmark::DoNotOptimize(warrant_value(S, 95, 0.05, 0.02, 0.3, 0.25, 1.5, 10, 100, 1));
    }
}
BENCHMARK(Warrant)->Unit(benchmark::kMicrosecond);

// The premium is priced once, outside the timed loop, at volatility 0.3 on a 200-step lattice. The
// timed search then runs on the same 200 steps, so it has a known volatility to recover, and only
// the search is measured.
void AmericanImpliedVolatility(benchmark::State& state) {
    const double premium = binomial_price(0, 100, 95, 0.5, 0.3, 0.05, 0.02, 200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(implied_vol_american(premium, 100, 95, 0.5, 0.05, 0.02, 2.0, 0, 200, 1e-6));
    }
}
BENCHMARK(AmericanImpliedVolatility)->Unit(benchmark::kMillisecond);

}  // namespace
