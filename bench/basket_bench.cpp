// Cost of the basket functions at their largest: a 256-asset basket volatility (the model, and
// BASVOL through its export with the 256 x 256 block on the sheet), a 256-asset basket with
// settlement times, two 128-asset baskets' correlation, and the basket spread option's value
// and its costliest sensitivity (the decay of a delta, four valuations).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "models/twoasset/basket.h"
#include "models/twoasset/basket_spread.h"

namespace {

// Every array in LargeBasket and the sheet block in BasvolThroughExport256 take their size from
// this.
constexpr int kAssets = 256;

// Inputs rise with the asset index: asset 255 has F 305, sigma 0.355 and Ts 3.05. C is the full
// row-major 256 x 256 matrix with ones on the diagonal and 0.3 elsewhere. packed holds only the
// strict lower triangle, row by row: row i adds i entries, so 256 * 255 / 2 = 32640 in all.
struct LargeBasket {
    std::vector<double> F, sigma, mu, W, Ts, C, packed;
    LargeBasket() : F(kAssets), sigma(kAssets), mu(kAssets, 0.01), W(kAssets, 1.0), Ts(kAssets) {
        for (int i = 0; i < kAssets; ++i) {
            F[i] = 50 + i;
            sigma[i] = 0.1 + 0.001 * i;
            Ts[i] = 0.5 + 0.01 * i;
            for (int j = 0; j < kAssets; ++j) C.push_back(i == j ? 1.0 : 0.3);
            for (int j = 0; j < i; ++j) packed.push_back(0.3);
        }
    }
};

void Basvol256(benchmark::State& state) {
    LargeBasket b;
    for (auto _ : state) {
        // Passing the input pointer each pass makes the compiler treat the arrays as read, so the
        // call is repeated rather than hoisted.
        benchmark::DoNotOptimize(b.F.data());
        benchmark::DoNotOptimize(basvol(b.F.data(), b.sigma.data(), b.mu.data(), b.W.data(), b.C.data(), kAssets, 1.0));
    }
}
BENCHMARK(Basvol256);

void Basvolt256(benchmark::State& state) {
    LargeBasket b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.F.data());
        benchmark::DoNotOptimize(
            basvolt(b.F.data(), b.sigma.data(), b.W.data(), b.Ts.data(), b.packed.data(), 2.0, 0, kAssets));
    }
}
BENCHMARK(Basvolt256);

void Bascorr128And128(benchmark::State& state) {
    LargeBasket b;
    // The first basket is assets 0 to 127 and the second 128 to 255, reached by offsetting each
    // array's pointer by h; both baskets share the one packed array.
    const int h = kAssets / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.F.data());
        benchmark::DoNotOptimize(bascorr(b.F.data(), b.F.data() + h, b.sigma.data(), b.sigma.data() + h, b.W.data(),
                                         b.W.data() + h, b.Ts.data(), b.Ts.data() + h, b.packed.data(), 2.0, h, h));
    }
}
BENCHMARK(Bascorr128And128);

void BasvolThroughExport256(benchmark::State& state) {
    EmulatedHost& host = shared_host();
    LargeBasket b;
    ValueStore values;
    for (int i = 0; i < kAssets; ++i) {
        // The four input columns start at row 300, below the correlation block in rows 0 to 255,
        // so the two regions never overlap.
        host.set_cell(300 + i, 0, Cell::of(b.F[i]));
        host.set_cell(300 + i, 1, Cell::of(b.sigma[i]));
        host.set_cell(300 + i, 2, Cell::of(b.mu[i]));
        host.set_cell(300 + i, 3, Cell::of(b.W[i]));
        for (int j = 0; j < kAssets; ++j) host.set_cell(i, j, Cell::of(b.C[kAssets * i + j]));
    }
    std::vector<XLOPER*> args;
    // Four 256-row single-column ranges, then the 256 x 256 block, then 1.0, matching the argument
    // order of the direct basvol call.
    for (int c = 0; c < 4; ++c) args.push_back(values.sref(300, c, kAssets, 1));
    args.push_back(values.sref(0, 0, kAssets, kAssets));
    args.push_back(values.number(1.0));
    const Registration* basvol_ws = host.find_function("BASVOL");
    for (auto _ : state) benchmark::DoNotOptimize(host.call(*basvol_ws, args));
    // The shared host records each request it serves; emptying the record keeps it from carrying
    // into later benchmarks.
    host.clear_call_log();
}
BENCHMARK(BasvolThroughExport256);

// Four assets in two baskets of two give six pairwise correlations in C. ret picks the output, and
// opaque(FA) hides the first basket's forwards each pass.
void BasketSpreadAt(benchmark::State& state, int ret) {
    double FA[] = {50, 40}, FB[] = {60, 70}, sA[] = {0.3, 0.35}, sB[] = {0.25, 0.2};
    const double WA[] = {1, 1}, WB[] = {1.0 / 3, 2.0 / 3}, Ts[] = {0.75, 0.75};
    const double C[] = {0.6, 0.5, 0.4, 0.3, 0.35, 0.45};
    for (auto _ : state) {
        opaque(FA);
        benchmark::DoNotOptimize(basket_spread_greeks(FA, FB, sA, sB, WA, WB, Ts, Ts, C, 15, 0.05, 0.75, 1, ret, 1, 3, 2, 2));
    }
}
void BasketSpreadValue(benchmark::State& state) { BasketSpreadAt(state, kBasketSpreadValue); }
void BasketSpreadCharm(benchmark::State& state) { BasketSpreadAt(state, kBasketSpreadCharm); }
BENCHMARK(BasketSpreadValue);
BENCHMARK(BasketSpreadCharm);

}  // namespace
