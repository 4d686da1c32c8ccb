// The direct-call library's exports on the numbers of the worksheet rows (bench/rows.h), beside
// the export and the model of the same row: Direct/<row>. A direct call checks its arguments,
// writes its status and calls the same model routine; one call computes what the row's model does.
#include <benchmark/benchmark.h>

#include <QuentaxDLL.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/rows.h"

namespace {

using Direct = double (*)(const double* a, double* status);

struct DirectRow {
    const char* label;
    Direct call;
};

int whole(double x) { return static_cast<int>(x); }

// In each row's worksheet order: see bench/rows_other.cpp.
const DirectRow kDirectRows[] = {
    {"EURO", [](const double* a, double* st) {
         return dEURO(a[0], a[1], a[2], a[3], a[4], a[5], whole(a[6]), whole(a[7]), st);
     }},
    {"AMERB/1000", [](const double* a, double* st) {
         return dAMERB(a[0], a[1], a[2], a[3], a[4], a[5], whole(a[6]), whole(a[7]), whole(a[8]), st);
     }},
    {"BRRR", [](const double* a, double* st) {
         return dBRRR(a[0], a[1], a[4], a[2], a[3], a[5], a[6], a[7], whole(a[8]), whole(a[9]), whole(a[10]), st);
     }},
    {"LKBK", [](const double* a, double* st) {
         return dLKBK(a[0], a[1], a[2], a[3], a[4], a[5], whole(a[6]), whole(a[7]), st);
     }},
    {"DIGITAL", [](const double* a, double* st) {
         return dDIGITAL(a[0], a[1], a[2], a[6], a[3], a[4], a[5], whole(a[7]), whole(a[8]), st);
     }},
    {"RBOW", [](const double* a, double* st) {
         return dRBOW(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], whole(a[8]), whole(a[9]), st);
     }},
    {"CMPDV", [](const double* a, double* st) {
         return dCMPDV(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], whole(a[9]), whole(a[10]), st);
     }},
    {"SPRDOPT/rho0.5", [](const double* a, double* st) {
         return dSPRDOPT(a[0], a[1], a[2], a[3], a[4], a[5], a[6], rows::years(a[7]), whole(a[8]), whole(a[9]), st);
     }},
};

void run_direct(benchmark::State& state, Direct call, const std::string& formula) {
    clear_upper_halves();
    std::vector<double> a = rows::numbers_of(formula);
    double status = 0;
    for (auto _ : state) {
        hide(a.data());
        benchmark::DoNotOptimize(call(a.data(), &status));
    }
    state.counters["value"] = call(a.data(), &status);
    if (status != 0) state.SkipWithError("the direct call refused its arguments");
}

const int registered = [] {
    const std::vector<rows::Row> all = rows::all();
    for (const DirectRow& d : kDirectRows) {
        for (const rows::Row& row : all) {
            if (row.label != d.label) continue;
            benchmark::RegisterBenchmark(("Direct/" + row.label).c_str(),
                                         [c = d.call, f = row.formula](benchmark::State& s) { run_direct(s, c, f); });
        }
    }
    return 0;
}();

}  // namespace
