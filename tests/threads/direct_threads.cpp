// Four threads call every export of the direct-call library at once, all on the same input
// arrays: each call, accepted or refused, must give bit for bit what it gave in a serial run,
// and no input array may change. Built under ThreadSanitizer in its own lane, where any data race
// in an export or in the model routines behind it fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/directlib/direct_call.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 10;

struct Prepared {
    const DirectCall* call;
    void* export_function;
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
    o.value = p.call->info->invoke(p.export_function, p.args.data(), &o.status);
    return o;
}

TEST(DirectThreads, FourThreadsOnSharedArraysMatchTheSerialRunBitForBit) {
    DirectLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(QUENTAX_DLL_PATH, error)) << error;
    // Every call of the twins file, and for the first call of each export its refusal rows.
    std::deque<DirectCall> calls;
    std::ifstream twins(QUENTAX_DLL_TWINS);
    ASSERT_TRUE(twins) << QUENTAX_DLL_TWINS;
    std::string line, previous;
    while (std::getline(twins, line)) {
        if (line.empty() || line[0] == '#') continue;
        DirectCall call;
        ASSERT_TRUE(parse_direct_call(line.substr(0, line.find(' ')), call, error)) << error;
        calls.push_back(call);
        if (call.info->name != previous) {
            for (const RefusalRow& row : refusal_rows(call)) calls.push_back(row.call);
        }
        previous = call.info->name;
    }
    const std::deque<DirectCall> pristine = calls;
    std::vector<Prepared> prepared;
    for (const DirectCall& call : calls) {
        Prepared p{&call, library.symbol(call.info->name), {}};
        ASSERT_NE(p.export_function, nullptr) << call.info->name;
        for (std::size_t i = 0; i < call.values.size(); ++i) p.args.push_back(shared_arg(call, i));
        prepared.push_back(std::move(p));
    }
    std::vector<Outcome> serial;
    for (const Prepared& p : prepared) serial.push_back(run(p));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::size_t n = prepared.size();
            for (int round = 0; round < kRounds; ++round) {
                // Each thread starts at its own place, so that different exports overlap.
                for (std::size_t k = 0; k < n; ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t) * n / kThreads) % n;
                    if (!(run(prepared[i]) == serial[i])) ++mismatches;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_GT(prepared.size(), 25u);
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
