// Every registered worksheet function, whatever a sheet hands it: each argument in turn set to
// an extreme number, a string, an error, a missing value or a block, the others at 1 or at 100.
// Each call
// must come back with a number or an error value, release every coerced value, and (under the
// sanitizers) do nothing undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/addin/addin_fixture.h"

namespace {

using Robustness = AddinTest;

bool is_number_or_error(const XLOPER* x) {
    if (x == nullptr) return false;
    const uint16_t type = x->xltype & 0x0FFF;
    if (type == xltypeNum) return std::isfinite(x->val.num);
    return type == xltypeErr;
}

TEST_F(Robustness, EveryFunctionAnswersEveryArgument) {
    const std::vector<std::function<XLOPER*(ValueStore&)>> kinds = {
        [](ValueStore& v) { return v.number(0); },
        [](ValueStore& v) { return v.number(-1); },
        [](ValueStore& v) { return v.number(2.5); },
        [](ValueStore& v) { return v.number(1e300); },
        [](ValueStore& v) { return v.number(-1e300); },
        [](ValueStore& v) { return v.number(1e-300); },
        [](ValueStore& v) { return v.string("1"); },
        [](ValueStore& v) { return v.error(xlerrDiv0); },
        [](ValueStore& v) { return v.missing(); },
        [](ValueStore& v) { return v.boolean(true); },
        [](ValueStore& v) { return v.array(1, 2, {*v.number(1), *v.number(2)}); },
        [](ValueStore& v) { return v.array(2, 2, {*v.number(1), *v.number(2), *v.number(3), *v.number(4)}); },
    };
    int calls = 0;
    testing::internal::CaptureStderr();  // the library's own diagnostics are expected here
    for (double base : {1.0, 100.0}) {
        for (const Registration& r : host.registrations()) {
            if (r.macro_type != "1") continue;
            for (int position = 0; position < r.arity(); ++position) {
                for (std::size_t k = 0; k < kinds.size(); ++k) {
                    ValueStore store;
                    std::vector<XLOPER*> args;
                    for (int i = 0; i < r.arity(); ++i) args.push_back(store.number(base));
                    args[position] = kinds[k](store);
                    const XLOPER* answer = call(r.function_text, args);
                    ++calls;
                    EXPECT_TRUE(is_number_or_error(answer))
                        << r.function_text << " argument " << position << " kind " << k << " base " << base;
                }
            }
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(calls, 0);
}

}  // namespace
