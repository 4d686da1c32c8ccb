// Fuzzes every export of the direct-call library, read from its declaration table so that each
// export that joins is fuzzed without a change here: the export by its row, then each parameter
// (doubles as any bit pattern or a listed number, ints likewise) and, after them, the elements
// of every array, allocated on the heap with exactly as many elements as its count parameter
// says (its square for a matrix), so that a read past the end is caught. Whatever the input, the
// status must be 0 or -1 (and a refused call return 0), and no input array may change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>

#include "directlib/export_table.h"
#include "emulated_host/arbitrary_call.h"

namespace {

// Counts beyond this are folded below it: enough to pass every limit an export has.
constexpr long long kMaxCount = 70000;

const std::vector<int>& listed_ints() {
    static const std::vector<int> ints = {0,    1,    2,     3,     -1,    4,     5,     6,      7,
                                          8,    9,    10,    11,    12,    16,    17,    255,    256,
                                          257,  366,  367,   1999,  2000,  2001,  20000, 20001,  36600,
                                          36601, 65535, 65536, std::numeric_limits<int>::max(),
                                          std::numeric_limits<int>::min()};
    return ints;
}

double read_double(ByteReader& in) {
    switch (in.byte() % 3) {
        case 0: return in.raw_double();
        case 1: return listed_numbers()[in.byte() % listed_numbers().size()];
        default: return static_cast<int8_t>(in.byte());
    }
}

int read_int(ByteReader& in) {
    switch (in.byte() % 3) {
        case 0: {
            const uint32_t low = in.u16();
            return static_cast<int>(low | (static_cast<uint32_t>(in.u16()) << 16));
        }
        case 1: return listed_ints()[in.byte() % listed_ints().size()];
        default: return static_cast<int8_t>(in.byte());
    }
}

bool is_array(ParamType t) { return t == ParamType::DoubleArray || t == ParamType::IntArray; }

// The parameter that counts the elements of array parameter a, and whether it counts the rows of
// a square matrix: the count a rule over its elements names, else a parameter named count or n.
int count_of(const ExportInfo& e, std::size_t a, bool& squared) {
    squared = false;
    const std::string_view name = e.params[a].name;
    for (const Rule& r : e.rules) {
        if (r.each.count == nullptr) continue;
        for (int k = 0; k < r.named; ++k) {
            if (name != r.names[static_cast<std::size_t>(k)]) continue;
            squared = r.each.squared;
            for (std::size_t p = 0; p < e.params.size(); ++p) {
                if (std::string_view(e.params[p].name) == r.each.count) return static_cast<int>(p);
            }
        }
    }
    for (std::size_t p = 0; p < e.params.size(); ++p) {
        const std::string_view n = e.params[p].name;
        if (e.params[p].type == ParamType::Int && (n == "count" || n == "n")) return static_cast<int>(p);
    }
    return -1;
}

void* library() {
    static void* handle = [] {
        void* h = dlopen(QUENTAX_DLL_PATH, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) std::abort();
        return h;
    }();
    return handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = export_table();
    if (table.empty()) return 0;
    ByteReader in(data, size);
    const ExportInfo& e = table[in.byte() % table.size()];
    void* fn = dlsym(library(), e.name);
    if (fn == nullptr) std::abort();
    const std::size_t n = e.params.size();
    std::vector<Arg> args(n);
    for (std::size_t p = 0; p < n; ++p) {
        if (e.params[p].type == ParamType::Double) args[p] = make_arg(read_double(in));
        if (e.params[p].type == ParamType::Int) {
            int x = read_int(in);
            if (x > kMaxCount) x = static_cast<int>(x % (kMaxCount + 1));
            args[p] = make_arg(x);
        }
    }
    // Arrays of exactly the counted length, and a copy of each to compare after the call.
    std::vector<std::unique_ptr<double[]>> doubles(n);
    std::vector<std::unique_ptr<int[]>> ints(n);
    std::vector<std::vector<double>> before(n);
    for (std::size_t p = 0; p < n; ++p) {
        if (!is_array(e.params[p].type)) continue;
        bool squared = false;
        const int c = count_of(e, p, squared);
        long long length = c < 0 ? 0 : static_cast<long long>(args[static_cast<std::size_t>(c)].number);
        if (length < 0) length = 0;
        if (squared) length = length * length > kMaxCount ? 0 : length * length;
        const auto count = static_cast<std::size_t>(length);
        if (e.params[p].type == ParamType::DoubleArray) {
            doubles[p] = std::make_unique<double[]>(count);
            for (std::size_t k = 0; k < count; ++k) before[p].push_back(doubles[p][k] = read_double(in));
            args[p] = make_arg(static_cast<const double*>(doubles[p].get()));
        } else {
            ints[p] = std::make_unique<int[]>(count);
            for (std::size_t k = 0; k < count; ++k) before[p].push_back(ints[p][k] = read_int(in));
            args[p] = make_arg(static_cast<const int*>(ints[p].get()));
        }
    }
    double status = 12345.0;
    const double value = e.invoke(fn, args.data(), &status);
    if (status != 0.0 && status != -1.0) std::abort();
    if (status == -1.0 && value != 0.0) std::abort();
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t k = 0; k < before[p].size(); ++k) {
            const double now = doubles[p] ? doubles[p][k] : ints[p][k];
            if (std::memcmp(&now, &before[p][k], sizeof now) != 0) std::abort();
        }
    }
    return 0;
}
