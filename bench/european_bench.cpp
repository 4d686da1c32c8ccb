// Cost of a European price: the model alone, a textbook formula on the same normal
// approximation, EURO through its export with host values, and a batch line of the command line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"
#include "models/vanilla/european.h"

namespace {

// The five-term approximation written inline, as a textbook pricer would.
inline double textbook_n(double x) {
    const double z = std::fabs(x), t = 1.0 / (1.0 + 0.2316419 * z);
    const double p = t * (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    const double tail = std::exp(-z * z / 2) / 2.506628275 * p;
    return x < 0 ? tail : 1 - tail;
}

// Inputs made opaque on every iteration, so that nothing is folded at compile time.
struct Inputs {
    double S = 100, K = 100, T = 1, r = 0.05, q = 0.02, v = 0.2;
    void hide() {
        benchmark::DoNotOptimize(S);
        benchmark::DoNotOptimize(K);
        benchmark::DoNotOptimize(T);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(v);
    }
};

void TextbookCall(benchmark::State& state) {
    Inputs in;
    for (auto _ : state) {
        in.hide();
        const auto [S, K, T, r, q, v] = in;
        const double st = v * std::sqrt(T);
        const double d1 = (std::log(S / K) + (r - q + v * v / 2) * T) / st;
        benchmark::DoNotOptimize(std::exp(-q * T) * S * textbook_n(d1) - std::exp(-r * T) * K * textbook_n(d1 - st));
    }
}
BENCHMARK(TextbookCall);

void EuroGreeks(benchmark::State& state) {
    Inputs in;
    for (auto _ : state) {
        in.hide();
        benchmark::DoNotOptimize(euro_greeks(in.S, in.K, in.T, in.r, in.q, in.v, 1, 0));
    }
}
BENCHMARK(EuroGreeks);

void EuroThroughExport(benchmark::State& state) {
    EmulatedHost host;
    std::string error;
    if (!host.load_addin(QUENTAX_ADDIN_PATH, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ValueStore values;
    std::vector<XLOPER*> args;
    for (double x : {100.0, 100.0, 0.05, 0.02, 0.2, 365.25, 1.0, 0.0}) args.push_back(values.number(x));
    const Registration* euro = host.find_function("EURO");
    for (auto _ : state) benchmark::DoNotOptimize(host.call(*euro, args));
}
BENCHMARK(EuroThroughExport);

// Per line of the batch command line, parsing and printing included: a run of many lines less
// a run of one line (the start-up), divided by the extra lines.
void CliBatchLine(benchmark::State& state) {
    const int lines = 20000;
    auto write = [](const std::string& path, int n) {
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            for (int i = 0; i < n; ++i) std::fputs("EURO(100,100,0.05,0.02,0.2,365.25,1,0)\n", f);
            std::fclose(f);
        }
    };
    const std::string many = "/tmp/quentax_bench_many.txt", one = "/tmp/quentax_bench_one.txt";
    write(many, lines);
    write(one, 1);
    auto seconds = [](const std::string& input) {
        const std::string command = std::string(QUENTAX_CLI_PATH) + " - <" + input + " >/dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return status == 0 ? took.count() : -1.0;
    };
    for (auto _ : state) {
        const double big = seconds(many), small = seconds(one);
        if (big < 0 || small < 0) {
            state.SkipWithError("quentax failed");
            break;
        }
        state.SetIterationTime((big - small) / (lines - 1));
    }
    std::remove(many.c_str());
    std::remove(one.c_str());
}
BENCHMARK(CliBatchLine)->UseManualTime()->Iterations(10);

}  // namespace
