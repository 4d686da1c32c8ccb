// The batch command line's cost per line, parsing and printing included, to set beside the
// export's cost per call (Export/EURO): a run of many EURO lines less a run of one line (the
// start-up), divided by the extra lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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
