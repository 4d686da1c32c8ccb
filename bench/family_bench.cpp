// Every worksheet function family twice, on the same numbers: through its export (host values
// in, a number out, RetType 0) and its model routine alone. The rows and what each computes are in
// bench/rows.h; the counter "value" lets the report check that both sides priced alike.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "bench/rows.h"

namespace {

void run_export(benchmark::State& state, const std::string& formula) {
    clear_upper_halves();
    ExportCall call(formula);
    if (!call.error().empty()) {
        state.SkipWithError(call.error().c_str());
        return;
    }
    // The emulated host records every request it serves (a range argument's xlCoerce and
    // xlFree): emptied now and then, the record stays small, as a real host keeps none.
    EmulatedHost& host = shared_host();
    unsigned calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call.call());
        if ((++calls & 255) == 0) host.clear_call_log();
    }
    state.counters["value"] = call.value();
    host.clear_call_log();
}

void run_model(benchmark::State& state, rows::Model model, const std::string& formula) {
    clear_upper_halves();
    std::vector<double> a = rows::numbers_of(formula);
    for (auto _ : state) {
        hide(a.data());
        benchmark::DoNotOptimize(model(a.data()));
    }
    state.counters["value"] = model(a.data());
}

// Lattices of 20000 steps take a good part of a second each.
benchmark::TimeUnit unit_for(const std::string& label) {
    return label.find("/20000") != std::string::npos ? benchmark::kMillisecond
                                                      : benchmark::kNanosecond;
}

const int registered = [] {
    for (const rows::Row& row : rows::all()) {
        benchmark::RegisterBenchmark(("Export/" + row.label).c_str(),
                                     [f = row.formula](benchmark::State& s) { run_export(s, f); })
            ->Unit(unit_for(row.label));
        benchmark::RegisterBenchmark(
            ("Model/" + row.label).c_str(),
            [m = row.model, f = row.formula](benchmark::State& s) { run_model(s, m, f); })
            ->Unit(unit_for(row.label));
    }
    return 0;
}();

}  // namespace
