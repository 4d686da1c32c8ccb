// The floors every closed form is measured against, in the same run: glibc's exp, log and pow,
// the five-term normal approximation the models use, and a textbook Black-Scholes call written on
// it (two discount exps, one log, two normal values: five transcendental calls in all).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_support.h"
#include "numerics/normal.h"

namespace {

// Arguments spread over a realistic range, cycled so that no branch predictor learns one value.
struct Arguments {
    double x[8] = {-1.3, -0.42, 0.07, 0.61, 1.9, -2.4, 0.33, -0.05};
};

template <class F>
void floor_of(benchmark::State& state, F f) {
    clear_upper_halves();
    Arguments args;
    unsigned i = 0;
    for (auto _ : state) {
        hide(args.x);
        benchmark::DoNotOptimize(f(args.x[i++ & 7]));
    }
}

void Exp(benchmark::State& state) { floor_of(state, [](double x) { return std::exp(x); }); }
void Log(benchmark::State& state) { floor_of(state, [](double x) { return std::log(x + 3); }); }
void Pow(benchmark::State& state) { floor_of(state, [](double x) { return std::pow(x + 3, 0.37 + x); }); }
void NormCdf(benchmark::State& state) { floor_of(state, [](double x) { return norm_cdf(x); }); }
BENCHMARK(Exp)->Name("Floor/exp");
BENCHMARK(Log)->Name("Floor/log");
BENCHMARK(Pow)->Name("Floor/pow");
BENCHMARK(NormCdf)->Name("Floor/norm_cdf");

void TextbookCall(benchmark::State& state) {
    clear_upper_halves();
    double in[6] = {100, 100, 1, 0.05, 0.02, 0.2};
    for (auto _ : state) {
        hide(in);
        const double S = in[0], K = in[1], T = in[2], r = in[3], q = in[4], v = in[5];
        const double st = v * std::sqrt(T);
        const double d1 = (std::log(S / K) + (r - q + v * v / 2) * T) / st;
        benchmark::DoNotOptimize(std::exp(-q * T) * S * norm_cdf(d1) -
                                 std::exp(-r * T) * K * norm_cdf(d1 - st));
    }
}
BENCHMARK(TextbookCall)->Name("Floor/textbook_call");

}  // namespace
