// What the benchmarks share: a clean vector-register state before each one, inputs the compiler
// cannot see through, and worksheet calls through the add-in's exports with host values.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/formula.h"
#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"

// Clears the upper halves of the vector registers. Code that leaves them dirty (AVX code without
// a vzeroupper on its way out) makes every later SSE instruction pay a merge, and doubles the
// cost of glibc's exp; each benchmark starts from the clean state.
inline void clear_upper_halves() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) asm volatile("vzeroupper" ::: "memory");
#endif
}

// Makes the doubles at a opaque: the compiler must assume they were read and changed, so nothing
// computed from them is hoisted out of the timing loop. (Google Benchmark's DoNotOptimize on a
// double lvalue can be miscompiled by GCC 12 into a garbage value: results are passed to it as
// values only.)
inline void hide(double* a) { asm volatile("" : : "r"(a) : "memory"); }

// Makes x opaque in memory: the compiler must assume it was read and changed. Safe for doubles,
// where benchmark::DoNotOptimize on an lvalue may leave a stale register in x.
template <class T>
inline void opaque(T& x) {
    asm volatile("" : "+m"(x) : : "memory");
}

// The add-in loaded once into an emulated host, shared by every export benchmark.
EmulatedHost& shared_host();

// A worksheet formula parsed once into host values, called through the function's export.
class ExportCall {
public:
    // Empty error() when the formula parsed and names a registered function.
    explicit ExportCall(const std::string& formula);
    const std::string& error() const { return error_; }
    XLOPER* call() { return shared_host().call(*function_, call_.args); }
    // The number the call returned, or NaN for an error value.
    double value();

private:
    ValueStore store_;
    ParsedCall call_;
    const Registration* function_ = nullptr;
    std::string error_;
};
