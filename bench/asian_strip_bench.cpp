// Cost of the strip model at 12 and 60 months: the price, the per-month outputs (each one
// revaluation per month, gamma and the vega cross term two), and beside them the transcendental
// calls of one revaluation (two square roots per month, one European value); the pairwise
// overlap is a division of square roots taken once per month.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_support.h"
#include "models/asian/asian_strip.h"
#include "models/vanilla/european.h"

namespace {

// A strip of n months, averaging ahead, each month one twelfth of a year later.
struct Months {
    std::vector<double> F, sigma, settles, t1, T;
    explicit Months(int n) {
        for (int k = 0; k < n; ++k) {
            F.push_back(100 + 0.5 * k);
            sigma.push_back(0.35 - 0.002 * k);
            settles.push_back(20 + k % 3);
            t1.push_back(0.05 + k / 12.0);
            T.push_back(0.05 + (k + 1) / 12.0 - 1.0 / 365.25);
        }
    }
    int n() const { return static_cast<int>(F.size()); }
};

void StripPrice(benchmark::State& state) {
    const Months m(static_cast<int>(state.range(0)));
    double K = 100;
    for (auto _ : state) {
        opaque(K);
        benchmark::DoNotOptimize(asian_strip_value(m.F.data(), K, 0.05, m.sigma.data(), 0.8, 0,
                                                   m.settles.data(), 0, m.t1.data(), m.T.data(),
                                                   m.T.back(), 1, m.n()));
    }
}
BENCHMARK(StripPrice)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

// Args: months, RetType.
void StripPerMonth(benchmark::State& state) {
    const Months m(static_cast<int>(state.range(0)));
    const int ret = static_cast<int>(state.range(1));
    std::vector<double> out(m.n());
    double K = 100;
    for (auto _ : state) {
        opaque(K);
        asian_strip(m.F.data(), K, 0.05, m.sigma.data(), 0.8, 0, m.settles.data(), 0, m.T.back(),
                    m.t1.data(), m.T.data(), 1, m.n(), ret, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(StripPerMonth)
    ->ArgsProduct({{12, 60},
                   {kAsianStripDelta, kAsianStripGamma, kAsianStripVega, kAsianStripVegaCross}})
    ->Unit(benchmark::kMicrosecond);

// The square roots and the European value of one revaluation, nothing else.
void StripTranscendentals(benchmark::State& state) {
    const Months m(static_cast<int>(state.range(0)));
    const int n = m.n();
    for (auto _ : state) {
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            double x = m.t1[k], y = m.T[k];
            opaque(x);
            opaque(y);
            sum += std::sqrt(x) + std::sqrt(y);
        }
        double F = 100;
        opaque(F);
        sum += euro_greeks(F, 100, m.T.back(), 0.05, 0.05, 0.3, 1, kEuroValue);
        opaque(sum);
    }
}
BENCHMARK(StripTranscendentals)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
