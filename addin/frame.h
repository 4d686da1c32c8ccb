// What every worksheet function shares: collecting host values into doubles, the order in which
// errors are detected, the RetType check, the model call and the returned host value.
// A worksheet function is declared once with QX_WORKSHEET; the frame does the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "addin/description.h"
#include "addin/xloper.h"
#include "models/pricing_result.h"

// The error marker: no error recorded.
constexpr int kNoError = -1;

// Most arguments any worksheet function takes, and most cells in one range argument.
constexpr int kMaxArgs = 24;
constexpr int kMaxRangeArgs = 9;
constexpr int kMaxRangeCells = 256;

// A leading argument allowed more cells than kMaxRangeCells (a correlation matrix or a packed
// triangle of correlations), in any shape, read row by row: its position and its most cells.
struct LargeRange {
    static constexpr int kNone = -1;
    int index = kNone;
    int max_cells = 0;
};

// What a body hands back: a number, or a refusal with a host error code.
struct CellResult {
    double value = 0.0;
    int error = kNoError;
    CellResult(double v) : value(v) {}  // NOLINT: a number is the usual answer
    static CellResult refuse(uint16_t code) {
        CellResult r(0.0);
        r.error = code;
        return r;
    }
};

// Arguments of a function whose first K arguments may be ranges.
struct RangeArgs {
    struct Range {
        double cells[kMaxRangeCells];
        // 1: a single number (cells[0]); n > 1: a one-row or one-column range of n numbers;
        // 0: a two-dimensional block, passed over.
        int length;
    };
    Range range[kMaxRangeArgs];
    double scalar[kMaxArgs];  // indexed by argument position, for positions K..N-1
    bool present[kMaxArgs];   // the argument at this position gave a single number
    int count;                // single numbers collected, in ranges and scalars alike
    int ranges;               // range arguments of more than one cell
    int arity;                // arguments collected
    int range_args;           // leading arguments collected as ranges

    // The large argument, if the function declares one. Its cells live here, on the heap, in row
    // order; range[large_index].length is its cell count whatever its shape (a two-dimensional
    // block included), and it counts as a single number or as a range like any leading argument.
    int large_index = LargeRange::kNone;
    std::vector<double> large;
    int large_rows = 0;
    int large_columns = 0;

    // The shortest of the leading ranges (a single number counts as length 1).
    int shortest_range() const;
    // The cells of leading argument i, wherever they are held.
    const double* cells(int i) const;
};

// The usual pattern of a range function: every leading argument a range of more than one cell
// and every other argument a single number, or all arguments single numbers.
bool ranges_or_all_numbers(const RangeArgs& args);

using DirectBody = CellResult (*)(const double* args, int ret);
using ArrayBody = void (*)(const double* args, PricingResult& out);
using RangePattern = bool (*)(const RangeArgs& args);
using RangeBody = CellResult (*)(const RangeArgs& args, int ret);

// Position and accepted range of the RetType (or other checked integer) argument.
struct RetCheck {
    static constexpr int kNone = -1;
    static constexpr int kLast = -2;  // the last argument, the usual place
    int index = kNone;
    int min = 0;
    int max = 0;
};

struct WorksheetFunction {
    const char* name;
    int arity;
    int range_args;  // leading arguments collected as ranges; 0 for a scalar function
    RetCheck ret;
    DirectBody direct;
    ArrayBody array;
    RangePattern pattern;
    RangeBody range;
    LargeRange large = {};  // a range function's one argument beyond 256 cells, if any
    // What a user reads about the function (format in addin/description.h), its source file
    // (the model family is its folder), and its direct-call export's description, if any.
    const char* description = nullptr;
    const char* source = nullptr;
    const char* export_name = nullptr;
    const char* export_description = nullptr;
};

// Declaration helpers, one per kind of worksheet function.
constexpr RetCheck ret_type(int min, int max) { return {RetCheck::kLast, min, max}; }
constexpr RetCheck ret_type_at(int index, int min, int max) { return {index, min, max}; }
constexpr RetCheck no_ret_type() { return {}; }

constexpr WorksheetFunction direct_function(RetCheck ret, DirectBody body) {
    return {nullptr, 0, 0, ret, body, nullptr, nullptr, nullptr};
}
constexpr WorksheetFunction array_function(RetCheck ret, ArrayBody body) {
    return {nullptr, 0, 0, ret, nullptr, body, nullptr, nullptr};
}
constexpr WorksheetFunction range_function(int range_args, RetCheck ret, RangePattern pattern,
                                           RangeBody body) {
    return {nullptr, 0, range_args, ret, nullptr, nullptr, pattern, body};
}
// Lets leading argument index of a range function hold up to max_cells cells in any shape.
constexpr WorksheetFunction with_large_range(int index, int max_cells, WorksheetFunction f) {
    f.large = {index, max_cells};
    return f;
}
// Attaches the function's description; twins share one text.
constexpr WorksheetFunction described(const char* text, WorksheetFunction f) {
    f.description = text;
    return f;
}
// Attaches the description of the direct-call export that prices the same model.
constexpr WorksheetFunction with_export(const char* export_name, const char* text,
                                        WorksheetFunction f) {
    f.export_name = export_name;
    f.export_description = text;
    return f;
}
constexpr WorksheetFunction named(const char* name, int arity, WorksheetFunction f,
                                  const char* source = nullptr) {
    f.name = name;
    f.source = source;
    f.arity = arity;
    if (f.ret.index == RetCheck::kLast) f.ret.index = arity - 1;
    return f;
}

// Truncation toward zero, saturating at the ends of int (NaN gives 0).
int truncate_to_int(double x);

// Scalar collection into slots[0..n-1]: the error to report (the last one met, or 15 at once
// for a failed coercion) and the count of numbers collected.
struct Collected {
    int err = kNoError;
    int count = 0;
};
Collected collect_scalar_args(XLOPER* const* argv, int n, double* slots);

// Range collection: the first K arguments as ranges, the rest as scalars. Returns the first
// error met, or kNoError. The leading argument large.index, if any, may hold up to
// large.max_cells cells of any shape (more is #VALUE!), collected into out.large.
int collect_range_args(XLOPER* const* argv, int n, int k, RangeArgs& out, LargeRange large = {});

// The whole call: collect, check, price, and fill result. Never throws: an exception from a
// model (an allocation that failed, a computation that could not finish) shows as #NUM!, and so
// does a non-finite number or a PricingResult element the model did not write.
XLOPER* run_worksheet(const WorksheetFunction& f, XLOPER& result, XLOPER* const* argv);

// Parameter and argument lists of an export with N host value arguments.
#define QX_P1 XLOPER* a0
#define QX_P2 QX_P1, XLOPER* a1
#define QX_P3 QX_P2, XLOPER* a2
#define QX_P4 QX_P3, XLOPER* a3
#define QX_P5 QX_P4, XLOPER* a4
#define QX_P6 QX_P5, XLOPER* a5
#define QX_P7 QX_P6, XLOPER* a6
#define QX_P8 QX_P7, XLOPER* a7
#define QX_P9 QX_P8, XLOPER* a8
#define QX_P10 QX_P9, XLOPER* a9
#define QX_P11 QX_P10, XLOPER* a10
#define QX_P12 QX_P11, XLOPER* a11
#define QX_P13 QX_P12, XLOPER* a12
#define QX_P14 QX_P13, XLOPER* a13
#define QX_P15 QX_P14, XLOPER* a14
#define QX_P16 QX_P15, XLOPER* a15
#define QX_P17 QX_P16, XLOPER* a16
#define QX_P18 QX_P17, XLOPER* a17
#define QX_P19 QX_P18, XLOPER* a18
#define QX_P20 QX_P19, XLOPER* a19
#define QX_P21 QX_P20, XLOPER* a20
#define QX_P22 QX_P21, XLOPER* a21
#define QX_P23 QX_P22, XLOPER* a22
#define QX_P24 QX_P23, XLOPER* a23
#define QX_A1 a0
#define QX_A2 QX_A1, a1
#define QX_A3 QX_A2, a2
#define QX_A4 QX_A3, a3
#define QX_A5 QX_A4, a4
#define QX_A6 QX_A5, a5
#define QX_A7 QX_A6, a6
#define QX_A8 QX_A7, a7
#define QX_A9 QX_A8, a8
#define QX_A10 QX_A9, a9
#define QX_A11 QX_A10, a10
#define QX_A12 QX_A11, a11
#define QX_A13 QX_A12, a12
#define QX_A14 QX_A13, a13
#define QX_A15 QX_A14, a14
#define QX_A16 QX_A15, a15
#define QX_A17 QX_A16, a16
#define QX_A18 QX_A17, a17
#define QX_A19 QX_A18, a18
#define QX_A20 QX_A19, a19
#define QX_A21 QX_A20, a20
#define QX_A22 QX_A21, a21
#define QX_A23 QX_A22, a22
#define QX_A24 QX_A23, a23

// Declares the worksheet function NAME taking ARITY host values: its descriptor qx_ws_NAME (which
// the registration table refers to) and its export, which owns the function's static result.
#define QX_WORKSHEET(NAME, ARITY, KIND)                                                 \
    static_assert(ARITY >= 1 && ARITY <= kMaxArgs, "arity out of range");               \
    extern const WorksheetFunction qx_ws_##NAME = named(#NAME, ARITY, KIND, __FILE__);  \
    extern "C" QX_EXPORT XLOPER* QX_CALL NAME(QX_P##ARITY) {                           \
        static XLOPER result;                                                           \
        XLOPER* const argv[] = {QX_A##ARITY};                                           \
        return run_worksheet(qx_ws_##NAME, result, argv);                               \
    }
