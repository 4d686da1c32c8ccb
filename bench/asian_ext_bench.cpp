// Cost of the averaging models built on fixing-by-fixing sums: geometric conditioning over a
// month's and a year's window (both loops run once per fixing), and the spread option on two
// averages with periods of their own (one spread quadrature per value).
#include <benchmark/benchmark.h>

#include "models/asian/geometric_conditioning.h"
#include "models/twoasset/average_spread.h"

namespace {

void GeometricWindow(benchmark::State& state) {
    double S = 100;
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(S);
        benchmark::DoNotOptimize(geometric_conditioning(S, 100, 0, 0.05, 0.02, 0.3, 0.25,
                                                        30 + days - 1, 30, 1, kGeometricPrice));
    }
}
BENCHMARK(GeometricWindow)->Arg(30)->Arg(365);

void AverageSpreadValue(benchmark::State& state) {
    double A = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(A);
        benchmark::DoNotOptimize(asnsprd2(A, 95, 3, 0.05, 0.03, 0.01, 0.35, 0.28, 0.3, 0.25, 0.5,
                                          101, 94, 40, -3, 7, 1, 0));
    }
}
BENCHMARK(AverageSpreadValue);

}  // namespace
