// Four threads call every export of the direct-call library, and the model routines behind the
// exports, at once, all on the same input arrays: each call, accepted or refused, must give bit
// for bit what it gave in a serial run, and no input array may change. Built under
// ThreadSanitizer in its own lane, where any data race in an export or in the model routines
// behind it fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "directlib/export_bodies.h"
#include "tests/directlib/direct_call.h"

// The model routines behind the exports, called from this process: the bodies of exports.inc
// compiled here once more, each behind the same refusals, over the models linked into the test.
// (A first pass brings the models' headers in at namespace scope; it declares nothing else.)
#define QX_DIRECT(...)
#include "directlib/exports.inc"
#undef QX_DIRECT
namespace in_process {
#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...) \
    QX_DIRECT_DEFINE(static, NAME, PARAMS, RULES, __VA_ARGS__)
#include "directlib/exports.inc"
#undef QX_DIRECT
}  // namespace in_process

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 4;
// Every output of every model: each accepted call again with each output selector in these
// ranges (values a call's own rules refuse are refused, which is checked as well).
constexpr int kLastRetType = 26;
constexpr int kLastRetMonth = 3;

// Each export's model routines, by the export's name.
struct ModelRoutines {
    const char* name;
    void* function;
};
#define QX_DIRECT(NAME, ...) ModelRoutines{#NAME, reinterpret_cast<void*>(&in_process::NAME)},
const ModelRoutines kModelRoutines[] = {
#include "directlib/exports.inc"
};
#undef QX_DIRECT

void* model_routines(const char* name) {
    for (const ModelRoutines& m : kModelRoutines) {
        if (std::string_view(m.name) == name) return m.function;
    }
    return nullptr;
}

struct Prepared {
    const DirectCall* call;
    void* function;         // the export in the loaded library, or its model routines here
    std::vector<Arg> args;  // arrays point into the shared call's values
};

Arg shared_arg(const DirectCall& call, std::size_t i) {
    const CallValue& v = call.values[i];
    Arg a;
    if (!v.is_array) {
        a.number = v.number;
    } else if (!v.is_null) {
        if (call.info->params[i].type == ParamType::DoubleArray) {
            a.doubles = v.doubles.empty() ? &v.number : v.doubles.data();
        } else {
            a.ints = v.ints.empty() ? reinterpret_cast<const int*>(&v.number) : v.ints.data();
        }
    }
    return a;
}

struct Outcome {
    double value;
    double status;
    bool operator==(const Outcome& o) const {
        return std::memcmp(&value, &o.value, sizeof value) == 0 && std::memcmp(&status, &o.status, sizeof status) == 0;
    }
};

Outcome run(const Prepared& p) {
    Outcome o{0.0, 12345.0};
    o.value = p.call->info->invoke(p.function, p.args.data(), &o.status);
    return o;
}

int param_position(const DirectCall& call, std::string_view name) {
    for (std::size_t i = 0; i < call.info->params.size(); ++i) {
        if (call.info->params[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The call again with its output selector `name` set to each of first..last.
void add_selector_sweep(const DirectCall& call, std::string_view name, int first, int last,
                        std::deque<DirectCall>& calls) {
    const int at = param_position(call, name);
    if (at < 0) return;
    for (int k = first; k <= last; ++k) {
        if (k == static_cast<int>(call.values[at].number)) continue;
        calls.push_back(call);
        calls.back().values[at].number = k;
    }
}

TEST(DirectThreads, FourThreadsOnSharedArraysMatchTheSerialRunBitForBit) {
    DirectLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(QUENTAX_DLL_PATH, error)) << error;
    // Every call of the twins file with its output selectors swept, and for the first call of
    // each export its refusal rows.
    std::deque<DirectCall> calls;
    std::ifstream twins(QUENTAX_DLL_TWINS);
    ASSERT_TRUE(twins) << QUENTAX_DLL_TWINS;
    std::string line, previous;
    while (std::getline(twins, line)) {
        if (line.empty() || line[0] == '#') continue;
        DirectCall call;
        ASSERT_TRUE(parse_direct_call(line.substr(0, line.find(' ')), call, error)) << error;
        calls.push_back(call);
        add_selector_sweep(call, "RetType", 0, kLastRetType, calls);
        add_selector_sweep(call, "RetMonth", 1, kLastRetMonth, calls);
        if (call.info->name != previous) {
            for (const RefusalRow& row : refusal_rows(call)) calls.push_back(row.call);
        }
        previous = call.info->name;
    }
    const std::deque<DirectCall> pristine = calls;
    // Each call through the export and through its model routines, side by side.
    std::vector<Prepared> prepared;
    for (const DirectCall& call : calls) {
        for (void* function : {library.symbol(call.info->name), model_routines(call.info->name)}) {
            Prepared p{&call, function, {}};
            ASSERT_NE(p.function, nullptr) << call.info->name;
            for (std::size_t i = 0; i < call.values.size(); ++i) p.args.push_back(shared_arg(call, i));
            prepared.push_back(std::move(p));
        }
    }
    std::vector<Outcome> serial;
    for (const Prepared& p : prepared) serial.push_back(run(p));
    // The routines here are the export's own, so their serial results are the export's.
    int accepted = 0;
    for (std::size_t i = 0; i < serial.size(); i += 2) {
        EXPECT_TRUE(serial[i] == serial[i + 1]) << format_direct_call(*prepared[i].call);
        if (serial[i].status == 0.0) ++accepted;
    }
    EXPECT_GT(accepted, 200);
    std::printf("threads: %zu calls (%d accepted), each through the export and its model routines\n",
                calls.size(), accepted);

    // The model routines and the exports each in rounds of their own, so that a mismatch names
    // the path. ThreadSanitizer does not see every race: synchronisation inside the runtime
    // orders many of the threads' accesses for it (a race planted in the spread option's state
    // went unreported in most runs). The bit-for-bit comparison caught it in every run.
    for (const std::size_t path : {std::size_t{1}, std::size_t{0}}) {
        std::vector<std::size_t> round;
        for (std::size_t i = path; i < prepared.size(); i += 2) round.push_back(i);
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const std::size_t n = round.size();
                for (int pass = 0; pass < kRounds; ++pass) {
                    // Each thread starts at its own place, so that different exports overlap.
                    for (std::size_t k = 0; k < n; ++k) {
                        const std::size_t i = round[(k + static_cast<std::size_t>(t) * n / kThreads) % n];
                        if (!(run(prepared[i]) == serial[i])) ++mismatches;
                    }
                }
            });
        }
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(mismatches.load(), 0) << (path == 1 ? "the model routines" : "the exports");
    }
    EXPECT_GT(prepared.size(), 50u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        for (std::size_t v = 0; v < calls[i].values.size(); ++v) {
            const auto& a = calls[i].values[v].doubles;
            const auto& b = pristine[i].values[v].doubles;
            EXPECT_TRUE(a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0) &&
                        calls[i].values[v].ints == pristine[i].values[v].ints)
                << calls[i].info->name << " changed its input array " << v;
        }
    }
}

}  // namespace
