// Cost of the strip option trees by strip length and step count (O(n·steps + steps²) per
// valuation), and of one swaption valuation by months.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "models/rates/cap_option.h"
#include "models/rates/collar_option.h"
#include "models/rates/swaption.h"

namespace {

// A monthly strip of n elements, expiries from four months to n + 3 months in years.
struct Strip {
    // Five parallel arrays, one entry per strip element; the benchmarks hand them to the models by
    // data() pointer, so all five must keep the same length n.
    std::vector<double> price, rate, vol, exp_years, qty;
    // For k = 0: price 20, rate 0.05, vol 0.35, expiry 4/12 ≈ 0.333 years, qty 1. For k = 11:
    // price 21.1, rate 0.0555, vol 0.339, expiry 15/12 = 1.25 years, qty 3. The quantity cycles 1,
    // 2, 3.
    explicit Strip(int n) {
        for (int k = 0; k < n; ++k) {
            price.push_back(20 + 0.1 * k);
            rate.push_back(0.05 + 0.0005 * k);
            vol.push_back(0.35 - 0.001 * k);
            exp_years.push_back((k + 4) / 12.0);
            qty.push_back(1 + k % 3);
        }
    }
};

// Registers six cases, n in {12, 60} crossed with steps in {100, 500, 2000}; range(0) is n and
// range(1) is steps.
void StripArgs(benchmark::internal::Benchmark* b) {
    for (int n : {12, 60}) {
        for (int steps : {100, 500, 2000}) b->Args({n, steps});
    }
}

void XcapValue(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), steps = static_cast<int>(state.range(1));
    const Strip s(n);
    double strip_vol = 0.25;
    for (auto _ : state) {
        // strip_vol goes through opaque before every call, and the result goes to DoNotOptimize,
        // so the valuation is not dropped as unused.
        opaque(strip_vol);
        benchmark::DoNotOptimize(xcap(s.price.data(), s.rate.data(), s.vol.data(), s.exp_years.data(), s.qty.data(),
                                      strip_vol, 1.2, 21, 0.25, 0.045, 0.045, steps, n, 1, 0));
    }
}
BENCHMARK(XcapValue)->Apply(StripArgs)->Unit(benchmark::kMillisecond);

void Xcol2Value(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), steps = static_cast<int>(state.range(1));
    const Strip s(n);
    double swap_vol = 0.25;
    for (auto _ : state) {
        opaque(swap_vol);
        benchmark::DoNotOptimize(xcol2(s.price.data(), s.rate.data(), s.vol.data(), s.exp_years.data(), swap_vol, 0.02,
                                       0.25, 21, 20, 0.045, steps, n, 0));
    }
}
BENCHMARK(Xcol2Value)->Apply(StripArgs)->Unit(benchmark::kMillisecond);

void Swaption(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Strip s(n);
    // Each per-element output array holds n entries. The SwaptionResult of pointers is built once
    // outside the loop, so every iteration writes into the same storage.
    std::vector<double> delta(n), gamma(n), charm(n), vanna(n);
    double price, vega, rho, theta, swapvol = 0.3;
    const SwaptionResult out{&price, delta.data(), gamma.data(), charm.data(), vanna.data(), &vega, &rho, &theta};
    for (auto _ : state) {
        opaque(swapvol);
        swaption(s.price.data(), s.qty.data(), s.exp_years.data(), s.rate.data(), swapvol, 21, 0.05, 0.25, n, 1, out);
        // The swaption call returns its value through out into price, so price goes through opaque
        // instead of DoNotOptimize.
        opaque(price);
    }
}
// Only the strip length varies here, with no step count and the default time unit.
BENCHMARK(Swaption)->Arg(12)->Arg(60);

}  // namespace
