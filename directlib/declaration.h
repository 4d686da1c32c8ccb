// How an export of the direct-call library is declared: its parameters with their types, the
// conditions that refuse a call (checked in order, each written so that NaN fails it) and the
// model call. One declaration per export in directlib/exports.inc; from it come the export
// itself, its prototype in the generated C header (and through that the Python client), and the
// table the tests and the call driver read.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "models/day_count.h"
#include "numerics/offset_arrays.h"

#if defined(_WIN32) && !defined(_WIN64)
#define QX_DLL_CALL __stdcall
#else
#define QX_DLL_CALL
#endif

enum class ParamType { Double, Int, DoubleArray, IntArray };

template <class T>
constexpr ParamType param_type_of();
template <>
constexpr ParamType param_type_of<double>() { return ParamType::Double; }
template <>
constexpr ParamType param_type_of<int>() { return ParamType::Int; }
template <>
constexpr ParamType param_type_of<const double*>() { return ParamType::DoubleArray; }
template <>
constexpr ParamType param_type_of<const int*>() { return ParamType::IntArray; }

struct Param {
    ParamType type;
    const char* name;
};

// One argument of a call, whatever its type: ints are held exactly as doubles.
struct Arg {
    double number = 0.0;
    const double* doubles = nullptr;
    const int* ints = nullptr;
};
inline Arg make_arg(double x) { return {x, nullptr, nullptr}; }
inline Arg make_arg(int x) { return {static_cast<double>(x), nullptr, nullptr}; }
inline Arg make_arg(const double* p) { return {0.0, p, nullptr}; }
inline Arg make_arg(const int* p) { return {0.0, nullptr, p}; }

// A bound: a number, or the value of another parameter plus a number (arg("count", 10)).
struct Bound {
    double value = 0.0;
    const char* param = nullptr;
    int index = -1;
    constexpr Bound(double v) : value(v) {}  // NOLINT: a number is the usual bound
    constexpr Bound(double v, const char* p) : value(v), param(p) {}
};
constexpr Bound arg(const char* name, double plus = 0.0) { return Bound(plus, name); }

// Which elements of an array parameter a rule reads: count (or count squared, a matrix row by
// row) taken from another parameter.
struct Elements {
    const char* count = nullptr;
    bool squared = false;
};
constexpr Elements elements(const char* count) { return {count, false}; }
constexpr Elements matrix_elements(const char* count) { return {count, true}; }

enum class RuleKind {
    Below,     // refused when x < lo
    AtMost,    // refused when x <= lo
    AtLeast,   // refused when x >= lo
    Above,     // refused when x > lo
    Outside,   // refused when x < lo or x > hi
    Inside,    // refused when lo <= x <= hi
    NotOneOf,  // refused when x is none of the listed values
};

constexpr int kMaxRuleNames = 8;
constexpr int kMaxRuleValues = 8;

struct Rule {
    RuleKind kind;
    Bound lo;
    Bound hi;
    Elements each;  // count == nullptr: the named parameters themselves
    std::array<const char*, kMaxRuleNames> names{};
    std::array<int, kMaxRuleNames> index{};
    int named = 0;
    int count_index = -1;
    std::array<int, kMaxRuleValues> values{};  // NotOneOf's values
    int listed = 0;
    // Tested only while the parameter `when` holds one of when_values.
    const char* when = nullptr;
    int when_index = -1;
    std::array<int, kMaxRuleValues> when_values{};
    int when_listed = 0;

    // The rule applies only while the parameter name has one of the values.
    template <class... V>
    constexpr Rule only_when(const char* name, V... vs) const {
        static_assert(sizeof...(V) >= 1 && sizeof...(V) <= kMaxRuleValues);
        Rule r = *this;
        r.when = name;
        r.when_values = {vs...};
        r.when_listed = static_cast<int>(sizeof...(V));
        return r;
    }
};

template <class... Names>
constexpr Rule make_rule(RuleKind kind, Bound lo, Bound hi, Elements each, Names... names) {
    static_assert(sizeof...(Names) >= 1 && sizeof...(Names) <= kMaxRuleNames);
    Rule r{kind, lo, hi, each};
    r.names = {names...};
    r.named = static_cast<int>(sizeof...(Names));
    return r;
}

// The refusal conditions, as the declarations write them.
template <class... N>
constexpr Rule below(Bound lo, N... names) { return make_rule(RuleKind::Below, lo, 0.0, {}, names...); }
template <class... N>
constexpr Rule at_most(Bound lo, N... names) { return make_rule(RuleKind::AtMost, lo, 0.0, {}, names...); }
template <class... N>
constexpr Rule at_least(Bound lo, N... names) { return make_rule(RuleKind::AtLeast, lo, 0.0, {}, names...); }
template <class... N>
constexpr Rule above(Bound lo, N... names) { return make_rule(RuleKind::Above, lo, 0.0, {}, names...); }
template <class... N>
constexpr Rule outside(Bound lo, Bound hi, N... names) {
    return make_rule(RuleKind::Outside, lo, hi, {}, names...);
}
template <class... N>
constexpr Rule inside(Bound lo, Bound hi, N... names) {
    return make_rule(RuleKind::Inside, lo, hi, {}, names...);
}
// none_of(name, {v1, v2, ...}): refused unless the parameter is one of the values.
constexpr Rule none_of(const char* name, std::array<int, kMaxRuleValues> values, int listed) {
    Rule r = make_rule(RuleKind::NotOneOf, 0.0, 0.0, {}, name);
    r.values = values;
    r.listed = listed;
    return r;
}
template <class... V>
constexpr Rule not_one_of(const char* name, V... vs) {
    static_assert(sizeof...(V) >= 1 && sizeof...(V) <= kMaxRuleValues);
    return none_of(name, {vs...}, static_cast<int>(sizeof...(V)));
}
// The same conditions on every element of arrays.
template <class... N>
constexpr Rule each_below(Elements each, Bound lo, N... names) {
    return make_rule(RuleKind::Below, lo, 0.0, each, names...);
}
template <class... N>
constexpr Rule each_outside(Elements each, Bound lo, Bound hi, N... names) {
    return make_rule(RuleKind::Outside, lo, hi, each, names...);
}

// Position of a parameter by name; an unknown name stops the compilation.
template <std::size_t P>
consteval int param_index(const Param (&params)[P], const char* name) {
    for (std::size_t i = 0; i < P; ++i) {
        if (std::string_view(params[i].name) == name) return static_cast<int>(i);
    }
    throw "a rule names a parameter the export does not have";
}

template <std::size_t P, std::size_t R>
consteval std::array<Rule, R> resolve(const Param (&params)[P], std::array<Rule, R> rules) {
    for (Rule& r : rules) {
        for (int k = 0; k < r.named; ++k) r.index[k] = param_index(params, r.names[k]);
        if (r.lo.param != nullptr) r.lo.index = param_index(params, r.lo.param);
        if (r.hi.param != nullptr) r.hi.index = param_index(params, r.hi.param);
        if (r.each.count != nullptr) r.count_index = param_index(params, r.each.count);
        if (r.when != nullptr) r.when_index = param_index(params, r.when);
    }
    return rules;
}

// Whether a value breaks a rule: every comparison is written so that NaN breaks it.
inline double bound_value(const Bound& b, const Arg* args) {
    return b.index >= 0 ? args[b.index].number + b.value : b.value;
}
inline bool listed_in(double x, const std::array<int, kMaxRuleValues>& values, int listed) {
    for (int k = 0; k < listed; ++k) {
        if (x == values[k]) return true;
    }
    return false;
}
inline bool breaks(const Rule& r, double x, const Arg* args) {
    const double lo = bound_value(r.lo, args);
    switch (r.kind) {
        case RuleKind::Below: return !(x >= lo);
        case RuleKind::AtMost: return !(x > lo);
        case RuleKind::AtLeast: return !(x < lo);
        case RuleKind::Above: return !(x <= lo);
        case RuleKind::Outside: return !(x >= lo && x <= bound_value(r.hi, args));
        case RuleKind::Inside: return !(x < lo || x > bound_value(r.hi, args));
        case RuleKind::NotOneOf: return !listed_in(x, r.values, r.listed);
    }
    return true;
}
inline bool applies(const Rule& r, const Arg* args) {
    return r.when_index < 0 || listed_in(args[r.when_index].number, r.when_values, r.when_listed);
}

// Elements a rule over arrays reads; none when the count is not positive.
inline long long rule_elements(const Rule& r, const Arg* args) {
    const double count = args[r.count_index].number;
    if (!(count > 0)) return 0;
    const long long n = static_cast<long long>(count);
    return r.each.squared ? n * n : n;
}

// The first refusal: a null array, then the rules in their order.
template <std::size_t R>
bool refused(const Param* params, int param_count, const std::array<Rule, R>& rules,
             const Arg* args) {
    for (int i = 0; i < param_count; ++i) {
        const bool is_array =
            params[i].type == ParamType::DoubleArray || params[i].type == ParamType::IntArray;
        if (is_array && args[i].doubles == nullptr && args[i].ints == nullptr) return true;
    }
    for (const Rule& r : rules) {
        if (!applies(r, args)) continue;
        for (int k = 0; k < r.named; ++k) {
            const Arg& a = args[r.index[k]];
            if (r.count_index < 0) {
                if (breaks(r, a.number, args)) return true;
                continue;
            }
            const long long n = rule_elements(r, args);
            for (long long i = 0; i < n; ++i) {
                if (breaks(r, a.doubles != nullptr ? a.doubles[i] : a.ints[i], args)) return true;
            }
        }
    }
    return false;
}

// The frame of every export: status 0.0 on entry; a refusal, an exception from the model or a
// non-finite result gives status -1.0 and 0.0. Nothing is thrown out of an export.
template <std::size_t R, class Price>
double run_export(double* status, const Param* params, int param_count,
                  const std::array<Rule, R>& rules, const Arg* args, Price price) noexcept {
    if (status == nullptr) return 0.0;
    *status = 0.0;
    try {
        if (!refused(params, param_count, rules, args)) {
            const double value = price();
            if (std::isfinite(value)) return value;
        }
    } catch (...) {
    }
    *status = -1.0;
    return 0.0;
}

// A work vector of count doubles from dvector, indices 0..count-1, released by dvector_free
// when the export returns or the model throws.
class WorkVector {
public:
    explicit WorkVector(int count) : count_(count), v_(dvector(0, count - 1)) {}
    // A copy of the caller's count values, which the model may then change.
    template <class T>
    WorkVector(const T* values, int count) : WorkVector(count) {
        for (int i = 0; i < count; ++i) v_[i] = values[i];
    }
    ~WorkVector() { dvector_free(v_, 0, count_ - 1); }
    WorkVector(const WorkVector&) = delete;
    WorkVector& operator=(const WorkVector&) = delete;
    double* data() { return v_; }
    double& operator[](int i) { return v_[i]; }

private:
    int count_;
    double* v_;
};

// Day counts to years, as every export converts them.
inline double years(double days) { return days / kDaysPerYear; }

// The preprocessor side of a declaration: a parameter is written (type, Name).
#define QX_UNPAREN(...) __VA_ARGS__
#define QX_CAT_(a, b) a##b
#define QX_CAT(a, b) QX_CAT_(a, b)
#define QX_PARAM_TYPE_(type, name) type
#define QX_PARAM_NAME_(type, name) name
#define QX_PARAM_TYPE(p) QX_PARAM_TYPE_ p
#define QX_PARAM_NAME(p) QX_PARAM_NAME_ p
#define QX_PARAM_DECL(p) QX_PARAM_TYPE(p) QX_PARAM_NAME(p)
#define QX_PARAM_INFO(p) Param{param_type_of<QX_PARAM_TYPE(p)>(), QX_STRING(QX_PARAM_NAME(p))}
#define QX_PARAM_ARG(p) make_arg(QX_PARAM_NAME(p))
#define QX_STRING_(x) #x
#define QX_STRING(x) QX_STRING_(x)

#define QX_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, \
                  a18, a19, a20, a21, a22, a23, a24, n, ...)                                  \
    n
#define QX_COUNT(...)                                                                          \
    QX_COUNT_(__VA_ARGS__, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, \
              6, 5, 4, 3, 2, 1, 0)
#define QX_MAP_1(m, x) m(x)
#define QX_MAP_2(m, x, ...) m(x), QX_MAP_1(m, __VA_ARGS__)
#define QX_MAP_3(m, x, ...) m(x), QX_MAP_2(m, __VA_ARGS__)
#define QX_MAP_4(m, x, ...) m(x), QX_MAP_3(m, __VA_ARGS__)
#define QX_MAP_5(m, x, ...) m(x), QX_MAP_4(m, __VA_ARGS__)
#define QX_MAP_6(m, x, ...) m(x), QX_MAP_5(m, __VA_ARGS__)
#define QX_MAP_7(m, x, ...) m(x), QX_MAP_6(m, __VA_ARGS__)
#define QX_MAP_8(m, x, ...) m(x), QX_MAP_7(m, __VA_ARGS__)
#define QX_MAP_9(m, x, ...) m(x), QX_MAP_8(m, __VA_ARGS__)
#define QX_MAP_10(m, x, ...) m(x), QX_MAP_9(m, __VA_ARGS__)
#define QX_MAP_11(m, x, ...) m(x), QX_MAP_10(m, __VA_ARGS__)
#define QX_MAP_12(m, x, ...) m(x), QX_MAP_11(m, __VA_ARGS__)
#define QX_MAP_13(m, x, ...) m(x), QX_MAP_12(m, __VA_ARGS__)
#define QX_MAP_14(m, x, ...) m(x), QX_MAP_13(m, __VA_ARGS__)
#define QX_MAP_15(m, x, ...) m(x), QX_MAP_14(m, __VA_ARGS__)
#define QX_MAP_16(m, x, ...) m(x), QX_MAP_15(m, __VA_ARGS__)
#define QX_MAP_17(m, x, ...) m(x), QX_MAP_16(m, __VA_ARGS__)
#define QX_MAP_18(m, x, ...) m(x), QX_MAP_17(m, __VA_ARGS__)
#define QX_MAP_19(m, x, ...) m(x), QX_MAP_18(m, __VA_ARGS__)
#define QX_MAP_20(m, x, ...) m(x), QX_MAP_19(m, __VA_ARGS__)
#define QX_MAP_21(m, x, ...) m(x), QX_MAP_20(m, __VA_ARGS__)
#define QX_MAP_22(m, x, ...) m(x), QX_MAP_21(m, __VA_ARGS__)
#define QX_MAP_23(m, x, ...) m(x), QX_MAP_22(m, __VA_ARGS__)
#define QX_MAP_24(m, x, ...) m(x), QX_MAP_23(m, __VA_ARGS__)
#define QX_MAP_(m, n, ...) QX_CAT(QX_MAP_, n)(m, __VA_ARGS__)
#define QX_MAP(m, ...) QX_MAP_(m, QX_COUNT(__VA_ARGS__), __VA_ARGS__)

// What both the library and the table make of a declaration: its parameters and resolved rules.
#define QX_DIRECT_SHAPE(NAME, PARAMS, RULES)                                                  \
    namespace qx_direct_##NAME {                                                            \
    constexpr Param params[] = {QX_MAP(QX_PARAM_INFO, QX_UNPAREN PARAMS)};                  \
    constexpr int param_count = static_cast<int>(sizeof params / sizeof params[0]);        \
    constexpr auto rules = resolve(params, std::array{QX_UNPAREN RULES});                  \
    static_assert(param_count + 1 <= 24, "too many parameters");                            \
    }

// The export itself: LINKAGE NAME(params..., double* status), checking the rules and running the
// body (which may throw) inside run_export.
#define QX_DIRECT_DEFINE(LINKAGE, NAME, PARAMS, RULES, ...)                                 \
    QX_DIRECT_SHAPE(NAME, PARAMS, RULES)                                                    \
    LINKAGE double QX_DLL_CALL NAME(QX_MAP(QX_PARAM_DECL, QX_UNPAREN PARAMS), double* status) { \
        const Arg args[] = {QX_MAP(QX_PARAM_ARG, QX_UNPAREN PARAMS)};                      \
        return run_export(status, qx_direct_##NAME::params, qx_direct_##NAME::param_count,  \
                          qx_direct_##NAME::rules, args, [&]() -> double { __VA_ARGS__ }); \
    }
