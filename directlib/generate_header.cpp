// Writes the public C header of QuentaxDLL from the export declarations: one prototype per export
// with its parameter names, a comment with its summary and its refusals.
#include <cstdio>
#include <string>

#include "directlib/export_table.h"

namespace {

const char* c_type(ParamType t) {
    switch (t) {
        case ParamType::Double: return "double";
        case ParamType::Int: return "int";
        case ParamType::DoubleArray: return "const double*";
        case ParamType::IntArray: return "const int*";
    }
    return "?";
}

std::string number(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", x);
    return buffer;
}

std::string bound(const Bound& b) { return b.param != nullptr ? b.param : number(b.value); }

// "Price, Strike < 0" and the like, in the words of the rule.
std::string describe(const Rule& r) {
    std::string names;
    for (int k = 0; k < r.named; ++k) names += (k > 0 ? ", " : "") + std::string(r.names[k]);
    if (r.each.count != nullptr) {
        names = "any of " + names + " [i < " + r.each.count + (r.each.squared ? "^2" : "") + "]";
    }
    switch (r.kind) {
        case RuleKind::Below: return names + " < " + bound(r.lo);
        case RuleKind::AtMost: return names + " <= " + bound(r.lo);
        case RuleKind::Above: return names + " > " + bound(r.lo);
        case RuleKind::Outside: return names + " outside " + bound(r.lo) + ".." + bound(r.hi);
    }
    return names;
}

}  // namespace

int main() {
    std::printf(
        "/* QuentaxDLL: pricing models as directly callable functions. Generated at build time from\n"
        "   the library's export declarations. Every function returns one double and ends with a\n"
        "   status pointer: 0.0 on success; -1.0 when the arguments are refused (the conditions\n"
        "   below, NaN included, and any null pointer), the model fails or its result is not\n"
        "   finite, and then the function returns 0.0. Arrays are indexed from 0 and never\n"
        "   written. Days are calendar days, converted at 365.25 a year. */\n"
        "#ifndef QUENTAX_DLL_H\n"
        "#define QUENTAX_DLL_H\n\n"
        "#if defined(_WIN32)\n"
        "#define QX_DLL_CALL __stdcall\n"
        "#define QX_DLL_API __declspec(dllimport)\n"
        "#else\n"
        "#define QX_DLL_CALL\n"
        "#define QX_DLL_API\n"
        "#endif\n\n"
        "#ifdef __cplusplus\n"
        "extern \"C\" {\n"
        "#endif\n");
    for (const ExportInfo& e : export_table()) {
        std::string refusals;
        for (const Rule& r : e.rules) refusals += (refusals.empty() ? "" : "; ") + describe(r);
        std::printf("\n/* %s. Refused: %s. */\n", e.summary, refusals.c_str());
        std::printf("QX_DLL_API double QX_DLL_CALL %s(", e.name);
        for (const Param& p : e.params) std::printf("%s %s, ", c_type(p.type), p.name);
        std::printf("double* status);\n");
    }
    std::printf(
        "\n#ifdef __cplusplus\n"
        "}\n"
        "#endif\n\n"
        "#endif\n");
    return 0;
}
