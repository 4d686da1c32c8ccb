// The add-in opened, used, closed and unloaded many times in one process, and the direct-call
// library loaded, called and unloaded as often: the registrations, names and menus do not pile
// up, resident memory stays flat, and no load keeps a thread-local storage index. The short run
// here; the long run raises QUENTAX_RELOAD_CYCLES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"
#include "tests/addin/resident_memory.h"
#include "tests/directlib/direct_call.h"

namespace {

constexpr long kDefaultCycles = 1000;

// The lowest thread-local storage index free in the process, or -1 where there is none to ask
// for (windows.h comes with resident_memory.h). A module that keeps an index at each load moves
// it up by one a cycle, and when the process's 1,088 indexes are gone, the runtime that asks for
// one more aborts the process.
long lowest_free_tls_index() {
#if defined(_WIN32)
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return -1;
    TlsFree(index);
    return static_cast<long>(index);
#else
    return -1;
#endif
}

// What the cycles may not keep: resident memory and thread-local storage indexes.
struct Footprint {
    long resident = -1;  // kilobytes
    long free_tls_index = -1;
};
Footprint footprint() { return {resident_kilobytes(), lowest_free_tls_index()}; }

// Prints and checks the footprint at the end against the one after the first tenth of the cycles.
void expect_flat(const char* what, long cycles, const Footprint& before) {
    const Footprint after = footprint();
    std::printf("reload: %s%ld cycles; resident %ld kB after the first tenth, %ld kB at the end\n",
                what, cycles, before.resident, after.resident);
    if (kResidentMemoryMeaningful && before.resident > 0 && after.resident > 0) {
        EXPECT_LT(after.resident - before.resident, 2048) << "resident memory grew";
    }
    EXPECT_EQ(after.free_tls_index, before.free_tls_index) << "each load kept a thread-local storage index";
}

TEST(Reload, OpenCloseAndReopenLeaveNoTrace) {
    const long cycles = count_from_environment("QUENTAX_RELOAD_CYCLES", kDefaultCycles);
    EmulatedHost host;
    Footprint before;
    std::size_t registrations = 0;  // as many every time as the first
    for (long k = 0; k < cycles; ++k) {
        if (k == cycles / 10) before = footprint();
        std::string error;
        ASSERT_TRUE(host.load_addin(QUENTAX_ADDIN_PATH, error)) << error;
        if (k == 0) registrations = host.registrations().size();
        ASSERT_GT(registrations, 2u) << "the two commands and the worksheet functions";
        ASSERT_EQ(host.registrations().size(), registrations) << "cycle " << k;
        const auto menus = host.menus(10);
        ASSERT_EQ(std::count(menus.begin(), menus.end(), "QUENT&AX"), 1) << "cycle " << k;
        const Registration* euro = host.find_function("EURO");
        ASSERT_NE(euro, nullptr);
        ValueStore values;
        std::vector<XLOPER*> args;
        for (double x : {100.0, 100.0, 0.05, 0.02, 0.2, 365.25, 1.0, 0.0}) args.push_back(values.number(x));
        const XLOPER* answer = host.call(*euro, args);
        ASSERT_TRUE(answer != nullptr && (answer->xltype & kTypeMask) == xltypeNum);
        ASSERT_NEAR(answer->val.num, 9.22699399, 1e-8);
        ASSERT_EQ(host.run_entry("xlAutoClose"), 1);
        ASSERT_TRUE(host.defined_names().empty()) << "cycle " << k;
        host.unload_addin();
        host.clear_call_log();  // the emulated host's own record of requests, not the add-in's memory
        ASSERT_EQ(host.outstanding(), 0) << "cycle " << k;
        ASSERT_TRUE(host.registrations().empty());
    }
    const auto menus = host.menus(10);
    EXPECT_EQ(std::count(menus.begin(), menus.end(), "QUENT&AX"), 0);
    expect_flat("", cycles, before);
}

// The spread option keeps per-thread state, which the first call of a load sets up in the
// module's runtime.
TEST(Reload, DirectLibraryLoadedCalledAndUnloadedLeavesNoTrace) {
    const long cycles = count_from_environment("QUENTAX_RELOAD_CYCLES", kDefaultCycles);
    DirectCall spread, refused;
    std::string error;
    ASSERT_TRUE(parse_direct_call("dSPRDOPT(100,95,5,0.05,0.3,0.25,0.5,1,1,0)", spread, error)) << error;
    ASSERT_TRUE(parse_direct_call("dSPRDOPT(100,95,5,0.05,0.3,0.25,2,1,1,0)", refused, error)) << error;
    Footprint before;
    double first = 0.0;
    for (long k = 0; k < cycles; ++k) {
        if (k == cycles / 10) before = footprint();
        DirectLibrary library;
        ASSERT_TRUE(library.open(QUENTAX_DLL_PATH, error)) << error;
        const CallOutcome priced = invoke_direct_call(library, spread);
        ASSERT_EQ(priced.status, 0.0) << "cycle " << k;
        if (k == 0) first = priced.value;
        ASSERT_EQ(priced.value, first) << "cycle " << k;
        ASSERT_EQ(invoke_direct_call(library, refused).status, -1.0) << "cycle " << k;
    }
    expect_flat("the direct-call library, ", cycles, before);
}

}  // namespace
