// The declarations of exports.inc turned into a table of data.
#include "directlib/export_table.h"

#include <string_view>

// The first expansion emits only each export's namespace of parameters and resolved rules, which
// the table entries below refer to.
#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...) QX_DIRECT_SHAPE(NAME, PARAMS, RULES)
#include "directlib/exports.inc"
#undef QX_DIRECT

namespace {

#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...)                                  \
    ExportInfo{#NAME, SUMMARY, qx_direct_##NAME::params, qx_direct_##NAME::rules,     \
               &invoke_typed<QX_MAP(QX_PARAM_TYPE, QX_UNPAREN PARAMS)>},
// One entry per declaration, in exports.inc order, each with an invoker typed by that export's
// parameter types.
const ExportInfo kExports[] = {
#include "directlib/exports.inc"
};
#undef QX_DIRECT

}  // namespace

std::span<const ExportInfo> export_table() { return kExports; }

const ExportInfo* find_export(const char* name) {
    // A linear scan comparing exact names; the first match wins.
    for (const ExportInfo& e : kExports) {
        if (std::string_view(e.name) == name) return &e;
    }
    return nullptr;
}
