// Writes the public C header of QuentaxDLL from the export declarations: one prototype per export
// with its parameter names, a comment with its summary and its refusals; or the module definition
// for the Windows import library.
#include <cmath>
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

std::string bound(const Bound& b) {
    if (b.param == nullptr) return number(b.value);
    if (b.value == 0) return b.param;
    return std::string(b.param) + (b.value > 0 ? " + " : " - ") + number(std::fabs(b.value));
}

std::string listed(const std::array<int, kMaxRuleValues>& values, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += (k > 0 ? ", " : "") + std::to_string(values[k]);
    return text;
}

// "Price, Strike < 0" and the like, in the words of the rule.
std::string describe(const Rule& r) {
    std::string names;
    for (int k = 0; k < r.named; ++k) names += (k > 0 ? ", " : "") + std::string(r.names[k]);
    if (r.each.count != nullptr) {
        names = "any of " + names + " [i < " + r.each.count + (r.each.squared ? "^2" : "") + "]";
    }
    std::string text;
    switch (r.kind) {
        case RuleKind::Below: text = names + " < " + bound(r.lo); break;
        case RuleKind::AtMost: text = names + " <= " + bound(r.lo); break;
        case RuleKind::AtLeast: text = names + " >= " + bound(r.lo); break;
        case RuleKind::Above: text = names + " > " + bound(r.lo); break;
        case RuleKind::Outside: text = names + " outside " + bound(r.lo) + ".." + bound(r.hi); break;
        case RuleKind::Inside: text = names + " in " + bound(r.lo) + ".." + bound(r.hi); break;
        case RuleKind::NotOneOf: text = names + " not one of " + listed(r.values, r.listed); break;
    }
    if (r.when != nullptr) text += " (" + std::string(r.when) + " " + listed(r.when_values, r.when_listed) + ")";
    return text;
}

// Bytes of arguments a 32-bit standard-call export takes: 8 a double, 4 an int or a pointer,
// the status pointer included.
int argument_bytes(const ExportInfo& e) {
    int bytes = 4;
    for (const Param& p : e.params) bytes += p.type == ParamType::Double ? 8 : 4;
    return bytes;
}

// The module definition from which a Windows import library maps each standard-call name
// (dEURO@60) onto the plain name the DLL exports.
void print_module_definition() {
    std::printf("LIBRARY QuentaxDLL.dll\nEXPORTS\n");
    for (const ExportInfo& e : export_table()) std::printf("%s@%d\n", e.name, argument_bytes(e));
}

}  // namespace

// quentax_dll_header: the C header; quentax_dll_header --def: the module definition.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--def") {
        print_module_definition();
        return 0;
    }
    std::printf(
        "/* QuentaxDLL: pricing models as directly callable functions. Generated at build time from\n"
        "   the library's export declarations. Every function returns one double and ends with a\n"
        "   status pointer: 0.0 on success; -1.0 when the arguments are refused (the conditions\n"
        "   below, NaN included, and any null pointer), the model fails or its result is not\n"
        "   finite, and then the function returns 0.0. Arrays are indexed from 0 and never\n"
        "   written. Days are calendar days, converted at 365.25 a year. */\n"
        "#ifndef QUENTAX_DLL_H\n"
        "#define QUENTAX_DLL_H\n\n"
        "#if defined(_WIN32) && !defined(_WIN64)\n"
        "#define QX_DLL_CALL __stdcall\n"
        "#define QX_DLL_API __declspec(dllimport)\n"
        "#elif defined(_WIN32)\n"
        "#define QX_DLL_CALL\n"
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
