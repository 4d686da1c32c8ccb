// A book of one million EURO rows priced by the frame's numeric pricer in a plain C++ loop, one
// RetType at a time: the baseline for the Python package's array calls, which run the same
// loop behind numpy (bench/book_bench.py compares the two and prints the ratios).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "addin/frame.h"

extern const WorksheetFunction qx_ws_EURO;

namespace {

constexpr int kRows = 1000000;
constexpr double kGolden = 0.6180339887498949;

// The book of bench/book_bench.py: inputs spread by fractional parts of multiples of the golden
// ratio, the rate and yield the same for every row.
struct Book {
    std::vector<double> price, strike, vol, days, opt;
    Book() {
        for (int i = 0; i < kRows; ++i) {
            const double u = std::fmod(i * kGolden, 1.0);
            price.push_back(50.0 + 100.0 * u);
            strike.push_back(60.0 + 80.0 * std::fmod(i * kGolden * 2.0, 1.0));
            vol.push_back(0.05 + 0.75 * std::fmod(i * kGolden * 3.0, 1.0));
            days.push_back(1.0 + 1499.0 * std::fmod(i * kGolden * 5.0, 1.0));
            opt.push_back(i % 2);
        }
    }
};

void EuroBookLoop(benchmark::State& state) {
    static const Book book;
    const double ret = static_cast<double>(state.range(0));
    std::vector<double> values(kRows);
    std::vector<int16_t> codes(kRows);
    for (auto _ : state) {
        NumericPricer pricer(qx_ws_EURO, nullptr);
        double row[8] = {0, 0, 0.05, 0.02, 0, 0, 0, ret};
        for (int i = 0; i < kRows; ++i) {
            row[0] = book.price[i];
            row[1] = book.strike[i];
            row[4] = book.vol[i];
            row[5] = book.days[i];
            row[6] = book.opt[i];
            const CellResult r = pricer.price(row);
            values[i] = r.error == kNoError ? r.value : NAN;
            codes[i] = static_cast<int16_t>(r.error);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(codes.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(EuroBookLoop)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
