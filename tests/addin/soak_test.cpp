// The soak: many mixed calls through the add-in (every function, good arguments and bad), after
// which no coerced value is outstanding and resident memory has not grown. The short run here;
// scripts/fuzz.sh runs a million calls (QUENTAX_SOAK_CALLS).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "emulated_host/arbitrary_call.h"
#include "tests/addin/addin_fixture.h"
#include "tests/addin/resident_memory.h"

namespace {

// Numbers a model accepts somewhere: prices, strikes, rates, volatilities, days, flags.
constexpr double kGoodNumbers[] = {100, 95, 105, 0.05, 0.02, 0.3, 0.2, 0.5, 365, 91.3125, 30, 1, 0, 2, 3, 10, 0.9};

void put_double(std::vector<uint8_t>& out, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// One call in the encoding of emulated_host/arbitrary_call.h: a random function, each argument
// most often a good number or a short column of good numbers, otherwise a bad value.
std::vector<uint8_t> mixed_call(std::mt19937& random, int functions) {
    std::uniform_int_distribution<int> percent(0, 99), good(0, std::size(kGoodNumbers) - 1), any(0, 255);
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(random() % static_cast<unsigned>(functions)));
    // Half the calls all single good numbers (which suit the range functions too), the others
    // with columns and bad values among them.
    const bool all_good = percent(random) < 50;
    for (int i = 0; i < 24; ++i) {
        const int p = all_good ? 0 : percent(random);
        if (p < 70) {
            out.push_back(kElementRaw);
            put_double(out, kGoodNumbers[good(random)]);
        } else if (p < 85) {
            const int rows = 1 + any(random) % 12;
            out.insert(out.end(), {kArgArray, static_cast<uint8_t>(rows - 1), 0});
            for (int r = 0; r < rows; ++r) {
                out.push_back(kElementRaw);
                put_double(out, kGoodNumbers[good(random)]);
            }
        } else {
            // A bad value: a string, an error, missing, nil, a boolean, an integer, a number no
            // sheet computes, a block, a reference to an uncalculated cell.
            constexpr double kOdd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                       -1e300, 1e-320, -1};
            switch (any(random) % 9) {
                case 0: out.insert(out.end(), {kElementString, 3, 'a', 'b', 'c'}); break;
                case 1: out.insert(out.end(), {kElementError, static_cast<uint8_t>(any(random))}); break;
                case 2: out.push_back(kElementMissing); break;
                case 3: out.push_back(kElementNil); break;
                case 4: out.insert(out.end(), {kElementBoolean, 1}); break;
                case 5: out.insert(out.end(), {kElementInteger, 7, 0}); break;
                case 6:
                    out.push_back(kElementRaw);
                    put_double(out, kOdd[any(random) % std::size(kOdd)]);
                    break;
                case 7: out.insert(out.end(), {kArgListedSheetRef, 4, kElementListed, 2, 0}); break;
                default: out.push_back(kElementUncalculated); break;
            }
        }
    }
    return out;
}

using Soak = AddinTest;

TEST_F(Soak, MixedCallsLeaveNothingOutstandingAndMemoryFlat) {
    const long calls = count_from_environment("QUENTAX_SOAK_CALLS", 20000);
    const std::vector<const Registration*> functions = worksheet_functions(host);
    ASSERT_FALSE(functions.empty());
    std::mt19937 random(20);
    long answered = 0, numbers = 0, refused_output = 0;
    long before = -1;
    testing::internal::CaptureStderr();  // the library's own diagnostics
    for (long k = 0; k < calls; ++k) {
        if (k == calls / 10) before = resident_kilobytes();  // after the first tenth warms up
        const std::vector<uint8_t> bytes = mixed_call(random, static_cast<int>(functions.size()));
        ByteReader in(bytes.data(), bytes.size());
        ValueStore store;
        std::vector<XLOPER*> args;
        const Registration* f = decode_call(in, functions, host, store, args);
        if (f == nullptr) continue;
        const XLOPER* answer = host.call(*f, args);
        ++answered;
        if (!is_cell_answer(answer)) ++refused_output;
        else if ((answer->xltype & kTypeMask) == xltypeNum) ++numbers;
        ASSERT_EQ(host.outstanding(), 0) << f->function_text << " call " << k;
        ASSERT_EQ(host.bad_frees(), 0) << f->function_text << " call " << k;
        host.clear_call_log();  // the emulated host's own record of requests, not the add-in's memory
    }
    const long after = resident_kilobytes();
    testing::internal::GetCapturedStderr();
    std::printf("soak: %ld calls, %ld answered, %ld numbers; resident %ld kB after the first tenth, %ld kB at the end\n",
                calls, answered, numbers, before, after);
    EXPECT_EQ(refused_output, 0) << "answers a cell cannot show";
    EXPECT_GT(numbers, answered / 20) << "too few good calls to soak the models";
    if (kResidentMemoryMeaningful && before > 0 && after > 0) {
        EXPECT_LT(after - before, 2048) << "resident memory grew";
    }
}

}  // namespace
