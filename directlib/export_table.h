// The export declarations as data: names, parameters, refusal rules, and a way to call each
// export through a pointer to it, for the header generator, the call driver and the tests.
#pragma once

#include <span>

#include "directlib/declaration.h"

// Calls the export at fn with the arguments in args (one per parameter) and the status pointer.
using ExportInvoker = double (*)(void* fn, const Arg* args, double* status);

template <class T>
T as_param(const Arg& a);
template <>
inline double as_param<double>(const Arg& a) { return a.number; }
template <>
inline int as_param<int>(const Arg& a) { return static_cast<int>(a.number); }
template <>
inline const double* as_param<const double*>(const Arg& a) { return a.doubles; }
template <>
inline const int* as_param<const int*>(const Arg& a) { return a.ints; }

// The invoker of an export with parameters P..., through its own signature and the platform's
// calling convention.
template <class... P>
double invoke_typed(void* fn, const Arg* args, double* status) {
    using Fn = double(QX_DLL_CALL*)(P..., double*);
    const auto f = reinterpret_cast<Fn>(fn);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return f(as_param<P>(args[I])..., status);
    }(std::index_sequence_for<P...>{});
}

struct ExportInfo {
    const char* name;
    const char* summary;
    std::span<const Param> params;
    std::span<const Rule> rules;
    ExportInvoker invoke;
};

std::span<const ExportInfo> export_table();

// The declaration of name, or nullptr.
const ExportInfo* find_export(const char* name);
