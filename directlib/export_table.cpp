// The declarations of exports.inc turned into a table of data.
#include "directlib/export_table.h"

#include <string_view>

namespace {

template <class T>
T as_param(const Arg& a);
template <>
double as_param<double>(const Arg& a) { return a.number; }
template <>
int as_param<int>(const Arg& a) { return static_cast<int>(a.number); }
template <>
[[maybe_unused]] const double* as_param<const double*>(const Arg& a) { return a.doubles; }
template <>
[[maybe_unused]] const int* as_param<const int*>(const Arg& a) { return a.ints; }

// The call through the export's own signature, with the platform's calling convention.
template <class... P>
double invoke_typed(void* fn, const Arg* args, double* status) {
    using Fn = double(QX_DLL_CALL*)(P..., double*);
    const auto f = reinterpret_cast<Fn>(fn);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return f(as_param<P>(args[I])..., status);
    }(std::index_sequence_for<P...>{});
}

}  // namespace

#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...) QX_DIRECT_SHAPE(NAME, PARAMS, RULES)
#include "directlib/exports.inc"
#undef QX_DIRECT

namespace {

#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...)                                  \
    ExportInfo{#NAME, SUMMARY, qx_direct_##NAME::params, qx_direct_##NAME::rules,     \
               &invoke_typed<QX_MAP(QX_PARAM_TYPE, QX_UNPAREN PARAMS)>},
const ExportInfo kExports[] = {
#include "directlib/exports.inc"
};
#undef QX_DIRECT

}  // namespace

std::span<const ExportInfo> export_table() { return kExports; }

const ExportInfo* find_export(const char* name) {
    for (const ExportInfo& e : kExports) {
        if (std::string_view(e.name) == name) return &e;
    }
    return nullptr;
}
