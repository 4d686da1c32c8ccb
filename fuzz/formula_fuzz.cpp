// Fuzzes the whole worksheet path: arbitrary text as a formula through the command line's parser,
// then, when it names a registered function, through the add-in's export with the emulated host.
// Whatever the input, nothing may crash, leak a coerced value or return a non-value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/formula.h"
#include "emulated_host/emulated_host.h"

namespace {

EmulatedHost& host() {
    static EmulatedHost* h = [] {
        auto* created = new EmulatedHost;
        std::string error;
        if (!created->load_addin(QUENTAX_ADDIN_PATH, error)) std::abort();
        return created;
    }();
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ValueStore store;
    ParsedCall call;
    std::string error;
    if (!parse_formula(text, store, call, error)) return 0;
    EmulatedHost& h = host();
    const Registration* function = h.find_function(call.name);
    if (function == nullptr || static_cast<int>(call.args.size()) > function->arity()) return 0;
    while (static_cast<int>(call.args.size()) < function->arity()) call.args.push_back(store.missing());
    const XLOPER* answer = h.call(*function, call.args);
    const uint16_t type = answer == nullptr ? 0 : answer->xltype & kTypeMask;
    if (type != xltypeNum && type != xltypeErr) std::abort();
    if (h.outstanding() != 0 || h.bad_frees() != 0) std::abort();
    h.clear_call_log();  // the host's record of requests would otherwise grow with every run
    return 0;
}
