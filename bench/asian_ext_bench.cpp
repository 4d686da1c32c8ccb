// Cost of the averaging models built on fixing-by-fixing sums: geometric conditioning over a
// month's and a year's window (both loops run once per fixing), the compound option on it (one
// such value per terminal node of its lattice), and the spread option on two averages with
// periods of their own (one spread quadrature per value).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "models/asian/compound_average.h"
#include "models/asian/geometric_conditioning.h"
#include "models/twoasset/average_spread.h"

namespace {

void GeometricWindow(benchmark::State& state) {
    double S = 100;
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) {
        opaque(S);
        benchmark::DoNotOptimize(geometric_conditioning(S, 100, 0, 0.05, 0.02, 0.3, 0.25,
                                                        30 + days - 1, 30, 1, kGeometricPrice));
    }
}
BENCHMARK(GeometricWindow)->Arg(30)->Arg(365);

void CompoundOnAverage(benchmark::State& state) {
    double price = 100, rate = 0.05, vol1 = 0.3, vol2 = 0.25, set_price = 0;
    int tot_days = 30, set_days = 0;
    double to_next = 60 / 365.25, expiry = 89 / 365.25;
    const AverageContracts contracts{&price,    &rate,    &vol1,    &vol2,   &set_price,
                                     &tot_days, &set_days, &to_next, &expiry, 1};
    const int steps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        opaque(price);
        benchmark::DoNotOptimize(
            compound_average_value(contracts, 0.3, 2, 100, 30 / 365.25, 0.03, steps, 1));
    }
}
BENCHMARK(CompoundOnAverage)->Arg(100)->Arg(1000);

void AverageSpreadValue(benchmark::State& state) {
    double A = 100;
    for (auto _ : state) {
        opaque(A);
        benchmark::DoNotOptimize(asnsprd2(A, 95, 3, 0.05, 0.03, 0.01, 0.35, 0.28, 0.3, 0.25, 0.5,
                                          101, 94, 40, -3, 7, 1, 0));
    }
}
BENCHMARK(AverageSpreadValue);

}  // namespace
