/*
 * Loads a library of exports, turns text calls such as name(1,{1,2},null) into typed argument
 * values, calls an export with copies of those values, and formats results back into text.
 * parse_direct_call uses the export table's parameter types to fill a DirectCall, and
 * invoke_export or invoke_direct_call turns that call into an Arg array for the entry's invoke
 * function. It then checks whether any array argument was written. format_direct_call prints a
 * call in the form the parser reads, and refusal_rows builds, from one valid call and the export's
 * rules, a set of calls that each break one rule.
 */
#include "tests/directlib/direct_call.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

DirectLibrary::~DirectLibrary() {
    if (handle_ == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

// RTLD_NOW resolves every symbol at load, so a missing one makes open fail instead of a later
// call, and RTLD_LOCAL keeps the library's symbols out of the global scope.
bool DirectLibrary::open(const std::string& path, std::string& error) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle_ == nullptr) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) error = dlerror();
#endif
    return handle_ != nullptr;
}

// Returns null when the name is not exported.
void* DirectLibrary::symbol(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

namespace {

bool is_array(ParamType t) { return t == ParamType::DoubleArray || t == ParamType::IntArray; }

// The whole text must be consumed, so "1x" and the empty string fail; NaN spelled as NaN or nan is
// accepted.
bool parse_number(const std::string& text, double& x) {
    if (text == "NaN" || text == "nan") {
        x = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    char* end = nullptr;
    x = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// std::to_chars without a format gives the shortest text that reads back to the same double, and
// NaN prints as "NaN" so parse_number can read it again.
std::string number_text(double x) {
    if (std::isnan(x)) return "NaN";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, r.ptr);
}

// Splits on commas outside braces.
std::vector<std::string> split_args(const std::string& text) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : text) {
        if (c == '{') ++depth;
        if (c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.emplace_back();
        } else if (c != ' ') {
            parts.back() += c;
        }
    }
    return parts;
}

// Success is judged by error still being empty, so error must be empty on entry. Integer arrays
// truncate each element, so 2.9 becomes 2. "{}" is refused, because its single empty part is not a
// number.
bool parse_value(const std::string& text, ParamType type, CallValue& v, std::string& error) {
    v = CallValue{};
    if (!is_array(type)) {
        if (!parse_number(text, v.number)) error = "not a number: " + text;
        return error.empty();
    }
    v.is_array = true;
    if (text == "null") {
        v.is_null = true;
        return true;
    }
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') {
        error = "not an array: " + text;
        return false;
    }
    for (const std::string& item : split_args(text.substr(1, text.size() - 2))) {
        double x = 0;
        if (!parse_number(item, x)) {
            error = "not a number: " + item;
            return false;
        }
        if (type == ParamType::DoubleArray) {
            v.doubles.push_back(x);
        } else {
            v.ints.push_back(static_cast<int>(x));
        }
    }
    return true;
}

}  // namespace

// The name is the text before the first '('. If the table has the same name twice, the last entry
// wins, because the loop does not stop at a match. The argument count must equal the parameter
// count exactly.
bool parse_direct_call(const std::string& text, DirectCall& call, std::string& error,
                       std::span<const ExportInfo> table) {
    const auto open = text.find('(');
    if (open == std::string::npos || text.back() != ')') {
        error = "not a call: " + text;
        return false;
    }
    const std::string name = text.substr(0, open);
    call.info = nullptr;
    for (const ExportInfo& e : table) {
        if (name == e.name) call.info = &e;
    }
    if (call.info == nullptr) {
        error = "no export " + name;
        return false;
    }
    const auto parts = split_args(text.substr(open + 1, text.size() - open - 2));
    if (parts.size() != call.info->params.size()) {
        error = name + " takes " + std::to_string(call.info->params.size()) + " arguments";
        return false;
    }
    call.values.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parse_value(parts[i], call.info->params[i].type, call.values[i], error)) return false;
    }
    return true;
}

// Writes a call in the syntax parse_direct_call reads. An array prints its double elements, then
// its int elements; a parsed value fills only one of the two.
std::string format_direct_call(const DirectCall& call) {
    std::string text = std::string(call.info->name) + "(";
    for (std::size_t i = 0; i < call.values.size(); ++i) {
        const CallValue& v = call.values[i];
        if (i > 0) text += ",";
        if (!v.is_array) {
            text += number_text(v.number);
        } else if (v.is_null) {
            text += "null";
        } else {
            text += "{";
            const std::size_t n = v.doubles.size() + v.ints.size();
            for (std::size_t k = 0; k < n; ++k) {
                if (k > 0) text += ",";
                text += number_text(k < v.doubles.size() ? v.doubles[k] : v.ints[k]);
            }
            text += "}";
        }
    }
    return text + ")";
}

CallOutcome invoke_direct_call(const DirectLibrary& library, const DirectCall& call,
                               bool status_pointer) {
    return invoke_export(library.symbol(call.info->name), call, status_pointer);
}

// Scalars go into Arg::number, and non-null arrays point at the copies' data. A null argument
// leaves its Arg as default-constructed. When status_pointer is false the export gets a null
// status pointer and the preset status is returned as it was.
CallOutcome invoke_export(void* export_function, const DirectCall& call, bool status_pointer) {
    // The export gets copies; the originals show whether it wrote them.
    std::vector<CallValue> passed = call.values;
    std::vector<Arg> args(passed.size());
    for (std::size_t i = 0; i < passed.size(); ++i) {
        CallValue& v = passed[i];
        if (!v.is_array) {
            args[i].number = v.number;
        } else if (!v.is_null) {
            if (call.info->params[i].type == ParamType::DoubleArray) {
                args[i].doubles = v.doubles.data();
                // An empty vector's data() may be null, so a non-null dummy is passed instead and
                // null stays reserved for the null argument.
                if (args[i].doubles == nullptr) args[i].doubles = &v.number;  // an empty array
            } else {
                args[i].ints = v.ints.data();
                if (args[i].ints == nullptr) args[i].ints = reinterpret_cast<const int*>(&v.number);
            }
        }
    }
    CallOutcome outcome;
    outcome.status = 12345.0;  // the export must overwrite it
    outcome.value = call.info->invoke(export_function, args.data(),
                                      status_pointer ? &outcome.status : nullptr);
    // Bit for bit, so that a NaN element compares equal to itself.
    for (std::size_t i = 0; i < passed.size(); ++i) {
        const auto& a = passed[i].doubles;
        const auto& b = call.values[i].doubles;
        if (a.size() != b.size() ||
            (!a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0) ||
            passed[i].ints != call.values[i].ints) {
            outcome.arrays_kept = false;
        }
    }
    return outcome;
}

// Prints the value and the status separated by a space, for example "8 0".
std::string format_outcome(const CallOutcome& outcome) {
    return number_text(outcome.value) + " " + number_text(outcome.status);
}

namespace {

// A bound with an index is relative to that argument's number, and one without an index is
// absolute. For example, an offset of 10 on count, with count 3, gives 13.
double current(const DirectCall& call, const Bound& b) {
    return b.index >= 0 ? call.values[b.index].number + b.value : b.value;
}

// Values that break a rule: at or just beyond each bound, and NaN for a double.
std::vector<double> breaking_values(const Rule& r, const DirectCall& base, bool is_double) {
    const double step = is_double ? 1e-4 : 1.0;
    const double lo = current(base, r.lo);
    std::vector<double> xs;
    switch (r.kind) {
        case RuleKind::Below: xs = {lo - step}; break;
        case RuleKind::AtMost: xs = {lo}; break;
        case RuleKind::AtLeast: xs = {lo}; break;
        case RuleKind::Above: xs = {lo + step}; break;
        case RuleKind::Outside: xs = {lo - step, current(base, r.hi) + step}; break;
        case RuleKind::Inside: xs = {lo, current(base, r.hi)}; break;
        case RuleKind::NotOneOf: {
            double x = r.values[0];
            while (listed_in(x, r.values, r.listed)) x += 1;
            xs = {x};
            break;
        }
    }
    if (is_double) xs.push_back(std::numeric_limits<double>::quiet_NaN());
    return xs;
}

std::string rule_text(const Rule& r, const char* name) {
    switch (r.kind) {
        case RuleKind::Below: return std::string(name) + " below its bound";
        case RuleKind::AtMost: return std::string(name) + " at or below its bound";
        case RuleKind::AtLeast: return std::string(name) + " at or above its bound";
        case RuleKind::Above: return std::string(name) + " above its bound";
        case RuleKind::Outside: return std::string(name) + " outside its range";
        case RuleKind::Inside: return std::string(name) + " in its refused range";
        case RuleKind::NotOneOf: return std::string(name) + " not an accepted code";
    }
    return name;
}

}  // namespace

// First one row per array parameter with that array set to null. Then, for each rule, each
// parameter it names and each breaking value, a copy of the base call with that value put in. An
// elementwise rule changes only the last array element: Price {1,2,3} under Below 0 becomes
// {1,2,-0.0001}.
std::vector<RefusalRow> refusal_rows(const DirectCall& base) {
    std::vector<RefusalRow> rows;
    const auto& params = base.info->params;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!is_array(params[i].type)) continue;
        RefusalRow row{std::string(params[i].name) + " null", base};
        row.call.values[i] = CallValue{};
        row.call.values[i].is_array = row.call.values[i].is_null = true;
        rows.push_back(row);
    }
    for (const Rule& r : base.info->rules) {
        for (int k = 0; k < r.named; ++k) {
            const int p = r.index[k];
            const bool elementwise = r.count_index >= 0;
            const bool is_double = params[p].type == ParamType::Double ||
                                   params[p].type == ParamType::DoubleArray;
            for (double x : breaking_values(r, base, is_double)) {
                RefusalRow row{rule_text(r, params[p].name) + ": " + number_text(x), base};
                // A rule that applies only for some codes is tested under the first of them.
                if (r.when_index >= 0) row.call.values[r.when_index].number = r.when_values[0];
                CallValue& v = row.call.values[p];
                if (!elementwise) {
                    v.number = x;
                } else if (!v.doubles.empty()) {
                    v.doubles.back() = x;  // the last element the rule reads
                } else if (!v.ints.empty()) {
                    v.ints.back() = static_cast<int>(x);
                }
                rows.push_back(row);
            }
        }
    }
    return rows;
}
