// Cost of the daily strips: a month and a year of fixed-price and forward-start days (the
// forward-start strip with an offset prices thirty options a day), and OSTRIP2's revaluations.
#include <benchmark/benchmark.h>

#include "models/path/daily_strip.h"

namespace {

// Arguments: end day, forward-start flag, basis offset.
void Ostrip(benchmark::State& state) {
    const double end = static_cast<double>(state.range(0));
    const double flag = static_cast<double>(state.range(1));
    const double basis = static_cast<double>(state.range(2));
    double S = 100, out[kOstripOutputs];
    for (auto _ : state) {
        benchmark::DoNotOptimize(S);
        ostrip(S, 95, 20, 1, end, flag, 0.05, 0.3, 0.25, 0.98, basis, 1, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(Ostrip)->Args({31, 0, 0})->Args({366, 0, 0})->Args({31, 1, 2})->Args({366, 1, 2})
    ->Args({31, 1, 0})->Args({366, 1, 0});

void Ostrip2Month(benchmark::State& state) {
    double S = 100, out[kOstrip2Outputs];
    for (auto _ : state) {
        benchmark::DoNotOptimize(S);
        ostrip2(S, 95, 20, 1, 31, 1, 0.05, 0.3, 0.25, 0.98, 2, 1, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(Ostrip2Month);

}  // namespace
