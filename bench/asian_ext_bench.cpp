// Cost of the averaging models built on fixing-by-fixing sums: geometric conditioning over a
// month's and a year's window (both loops run once per fixing).
#include <benchmark/benchmark.h>

#include "models/asian/geometric_conditioning.h"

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

}  // namespace
