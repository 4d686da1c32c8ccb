/*
 * Loads the add-in into one emulated host on first use and prepares worksheet formulas for
 * repeated export calls. ExportCall parses its formula into host values, finds the registered
 * function and checks the argument count, leaving any failure in error_.
 */
#include "bench/bench_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

EmulatedHost& shared_host() {
    // The lambda runs once; a failed load exits with status 2, since no export benchmark can run
    // without the add-in.
    static EmulatedHost* host = [] {
        auto* h = new EmulatedHost;
        std::string error;
        if (!h->load_addin(QUENTAX_ADDIN_PATH, error)) {
            std::fprintf(stderr, "cannot load the add-in: %s\n", error.c_str());
            std::exit(2);
        }
        return h;
    }();
    return *host;
}

ExportCall::ExportCall(const std::string& formula) {
    if (!parse_formula(formula, store_, call_, error_)) return;
    function_ = shared_host().find_function(call_.name);
    if (function_ == nullptr) error_ = "no function " + call_.name;
    else if (function_->arity() != static_cast<int>(call_.args.size())) error_ = "wrong arity: " + formula;
}

double ExportCall::value() {
    const XLOPER* result = call();
    // The mask drops the flag bits above the type code before comparing with xltypeNum.
    return result != nullptr && (result->xltype & 0xFFF) == xltypeNum ? result->val.num : std::nan("");
}
