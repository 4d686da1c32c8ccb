// Fuzzes every registered worksheet function with arbitrary host values built from the input
// (emulated_host/arbitrary_call.h gives the encoding): the function by its registration row, so
// that each function that joins the table is fuzzed without a change here, then every argument
// as a number, string, boolean, error, missing, nil, integer, array constant or reference to
// cells of any kind and shape. Whatever the input, the call must answer a finite number or an
// error value and release every value the host coerced for it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "emulated_host/arbitrary_call.h"

namespace {

struct Loaded {
    EmulatedHost host;
    std::vector<const Registration*> functions;
};

Loaded& loaded() {
    static Loaded* l = [] {
        auto* created = new Loaded;
        std::string error;
        if (!created->host.load_addin(QUENTAX_ADDIN_PATH, error)) std::abort();
        created->functions = worksheet_functions(created->host);
        return created;
    }();
    return *l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Loaded& l = loaded();
    ByteReader in(data, size);
    ValueStore store;
    std::vector<XLOPER*> args;
    const Registration* function = decode_call(in, l.functions, l.host, store, args);
    if (function == nullptr) return 0;
    const XLOPER* answer = l.host.call(*function, args);
    if (!is_cell_answer(answer)) std::abort();
    if (l.host.outstanding() != 0 || l.host.bad_frees() != 0) std::abort();
    l.host.clear_call_log();  // the host's record of requests would otherwise grow with every run
    return 0;
}
