// Cost of a European price: the model alone, a textbook formula on the same normal
// approximation, EURO through its export with host values, and a batch line of the command line.
#include <benchmark/benchmark.h>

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

void TextbookCall(benchmark::State& state) {
    double S = 100, K = 100, T = 1, r = 0.05, q = 0.02, v = 0.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(S);
        const double st = v * std::sqrt(T);
        const double d1 = (std::log(S / K) + (r - q + v * v / 2) * T) / st;
        benchmark::DoNotOptimize(std::exp(-q * T) * S * textbook_n(d1) - std::exp(-r * T) * K * textbook_n(d1 - st));
    }
}
BENCHMARK(TextbookCall);

void EuroGreeks(benchmark::State& state) {
    double S = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(S);
        benchmark::DoNotOptimize(euro_greeks(S, 100, 1, 0.05, 0.02, 0.2, 1, 0));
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

// Per line of the batch command line: parsing, the call and printing included.
void CliBatchLine(benchmark::State& state) {
    const int lines = 20000;
    const std::string input = "/tmp/quentax_bench_lines.txt";
    if (FILE* f = std::fopen(input.c_str(), "w")) {
        for (int i = 0; i < lines; ++i) std::fputs("EURO(100,100,0.05,0.02,0.2,365.25,1,0)\n", f);
        std::fclose(f);
    }
    const std::string command = std::string(QUENTAX_CLI_PATH) + " - <" + input + " >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("quentax failed");
    }
    state.SetItemsProcessed(state.iterations() * lines);
    std::remove(input.c_str());
}
BENCHMARK(CliBatchLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
