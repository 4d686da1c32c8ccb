// The add-in loaded into the emulated host the way the spreadsheet loads it, for tests that call
// worksheet functions through their exports with host values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"

// Off Windows the emulated host also plays the system (help viewer, module paths) for the add-in;
// on Windows the add-in calls the real system.
#if defined(_WIN32)
constexpr bool kHostPlaysTheSystem = false;
#else
constexpr bool kHostPlaysTheSystem = true;
#endif

class AddinTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.load_addin(QUENTAX_ADDIN_PATH, error)) << error;
    }

    // Calls the registered function and checks that the call released every value the host
    // coerced for it, and released nothing the host never handed out.
    const XLOPER* call(const std::string& name, const std::vector<XLOPER*>& args) {
        const Registration* f = host.find_function(name);
        EXPECT_NE(f, nullptr) << name << " is not registered";
        if (f == nullptr) return nullptr;
        const XLOPER* result = host.call(*f, args);
        EXPECT_EQ(host.outstanding(), 0) << name << " left coerced values unfreed";
        EXPECT_EQ(host.bad_frees(), 0) << name << " freed a value the host never handed out";
        return result;
    }

    // Number arguments, for the common case.
    std::vector<XLOPER*> numbers(const std::vector<double>& xs) {
        std::vector<XLOPER*> args;
        for (double x : xs) args.push_back(values.number(x));
        return args;
    }

    EmulatedHost host;
    ValueStore values;
};

// What a cell shows: a number, or an error code.
struct Shown {
    bool is_error;
    double number;
    int error;
};

inline Shown shown(const XLOPER* x) {
    if (x == nullptr) return {true, 0, -1};
    if ((x->xltype & 0x0FFF) == xltypeNum) return {false, x->val.num, 0};
    if ((x->xltype & 0x0FFF) == xltypeErr) return {true, 0, x->val.err};
    return {true, 0, -2};
}
