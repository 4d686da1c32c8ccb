// The add-in opened, used, closed and unloaded many times in one process: the registrations,
// names and menus do not pile up, and resident memory stays flat. The short run here; the long
// run raises QUENTAX_RELOAD_CYCLES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"
#include "tests/addin/resident_memory.h"

namespace {

// Under Wine, every load of the Windows add-in keeps a resource its unload does not give back (4,000
// cycles end the 32-bit test process; the later tests of the suite fail after 1,000): the Windows
// lanes run fewer cycles until that is found.
#if defined(_WIN32)
constexpr long kDefaultCycles = 300;
#else
constexpr long kDefaultCycles = 1000;
#endif

TEST(Reload, OpenCloseAndReopenLeaveNoTrace) {
    const long cycles = count_from_environment("QUENTAX_RELOAD_CYCLES", kDefaultCycles);
    EmulatedHost host;
    long before = -1;
    std::size_t registrations = 0;  // as many every time as the first
    for (long k = 0; k < cycles; ++k) {
        if (k == cycles / 10) before = resident_kilobytes();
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
    const long after = resident_kilobytes();
    std::printf("reload: %ld cycles; resident %ld kB after the first tenth, %ld kB at the end\n", cycles, before, after);
    if (kResidentMemoryMeaningful && before > 0 && after > 0) {
        EXPECT_LT(after - before, 2048) << "resident memory grew";
    }
}

}  // namespace
