#include "addin/frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "addin/host_call.h"

namespace {

// A reference or array coerced to xltypeMulti by the host, released with xlFree when it goes out
// of scope. Only a value the host filled is released: code 0, or 64 (a cell not yet calculated,
// which the host answers with a value to release). Any other answer leaves it untouched.
class CoercedArray {
public:
    explicit CoercedArray(XLOPER* source) {
        code_ = host_call(xlCoerce, &value_, 2, source, make_int(xltypeMulti));
        held_ = code_ == xlretSuccess || code_ == xlretUncalced;
    }
    ~CoercedArray() {
        if (held_) host_call(xlFree, nullptr, 1, &value_);
    }
    CoercedArray(const CoercedArray&) = delete;
    CoercedArray& operator=(const CoercedArray&) = delete;

    bool ok() const { return code_ == xlretSuccess && (value_.xltype & kTypeMask) == xltypeMulti; }
    int rows() const { return value_.val.array.rows; }
    int columns() const { return value_.val.array.columns; }
    int cells() const { return rows() * columns(); }
    const XLOPER& cell(int i) const { return value_.val.array.lparray[i]; }

private:
    XLOPER value_{};
    int code_ = xlretFailed;
    bool held_ = false;
};

uint16_t type_of(const XLOPER* x) { return x == nullptr ? xltypeMissing : x->xltype & kTypeMask; }

bool is_reference_or_array(uint16_t type) {
    return type == xltypeRef || type == xltypeSRef || type == xltypeMulti;
}

XLOPER* set_error(XLOPER& result, int code) {
    result.xltype = xltypeErr;
    result.val.err = static_cast<uint16_t>(code);
    return &result;
}

XLOPER* set_cell_result(XLOPER& result, const CellResult& r) {
    if (r.error != kNoError) return set_error(result, r.error);
    result.xltype = xltypeNum;
    result.val.num = r.value;
    return &result;
}

// A non-finite number is no cell value: the host shows #NUM! instead.
CellResult finite_or_num(const CellResult& r) {
    return r.error == kNoError && !std::isfinite(r.value) ? CellResult::refuse(xlerrNum) : r;
}

// Truncates RetType into ret; false when it is outside the function's accepted range.
bool checked_ret(const RetCheck& check, double raw, int& ret) {
    ret = 0;
    if (check.index < 0) return true;
    ret = truncate_to_int(raw);
    return ret >= check.min && ret <= check.max;
}

CellResult price_scalar(const WorksheetFunction& f, const Collected& c, const double* slots) {
    if (c.err != kNoError) return CellResult::refuse(static_cast<uint16_t>(c.err));
    if (c.count != f.arity) return CellResult::refuse(xlerrValue);
    int ret = 0;
    if (!checked_ret(f.ret, f.ret.index >= 0 ? slots[f.ret.index] : 0.0, ret)) {
        return CellResult::refuse(xlerrNum);
    }
    if (f.direct != nullptr) return f.direct(slots, ret);
    if (ret < 0 || ret >= PricingResult::kSize) return CellResult::refuse(xlerrNum);
    // Every element starts as NaN, so an output the model did not write shows as #NUM!.
    auto block = std::make_unique<PricingResult>();
    for (double& v : block->v) v = std::numeric_limits<double>::quiet_NaN();
    f.array(slots, *block);
    return (*block)[ret];
}

CellResult price_ranges(const WorksheetFunction& f, int err, const RangeArgs& args) {
    if (err != kNoError) return CellResult::refuse(static_cast<uint16_t>(err));
    if (!f.pattern(args)) return CellResult::refuse(xlerrValue);
    int ret = 0;
    if (f.ret.index >= 0 && !args.present[f.ret.index]) return CellResult::refuse(xlerrValue);
    if (!checked_ret(f.ret, f.ret.index >= 0 ? args.scalar[f.ret.index] : 0.0, ret)) {
        return CellResult::refuse(xlerrNum);
    }
    return f.range(args, ret);
}

// Runs one of the above, turning a failure into the cell's error: an exception from a model (an
// allocation that failed, a computation that could not finish) and a non-finite number are #NUM!.
template <class Price>
CellResult guarded(Price price) noexcept {
    try {
        return finite_or_num(price());
    } catch (...) {
        return CellResult::refuse(xlerrNum);
    }
}

XLOPER* run_scalar(const WorksheetFunction& f, XLOPER& result, XLOPER* const* argv) {
    double slots[kMaxArgs];
    const Collected c = collect_scalar_args(argv, f.arity, slots);
    return set_cell_result(result, guarded([&] { return price_scalar(f, c, slots); }));
}

XLOPER* run_ranges(const WorksheetFunction& f, XLOPER& result, XLOPER* const* argv) {
    auto args = std::make_unique<RangeArgs>();
    const int err = collect_range_args(argv, f.arity, f.range_args, *args, f.large);
    return set_cell_result(result, guarded([&] { return price_ranges(f, err, *args); }));
}

// The element of a coerced single value, stored as a scalar would be. Returns the error to record
// (kNoError when the element was a number or an empty cell).
int take_single(const XLOPER& cell, double& slot, int& count) {
    switch (type_of(&cell)) {
        case xltypeNum:
            slot = cell.val.num;
            ++count;
            return kNoError;
        case xltypeErr: return cell.val.err;
        case xltypeNil: return kNoError;
        default: return xlerrValue;
    }
}

// Copies every cell of a coerced array, row by row, into dest; false if one is not a number.
bool copy_numbers(const CoercedArray& coerced, double* dest) {
    for (int c = 0; c < coerced.cells(); ++c) {
        if (type_of(&coerced.cell(c)) != xltypeNum) return false;
        dest[c] = coerced.cell(c).val.num;
    }
    return true;
}

// Records how many numbers leading argument i holds: one is a single number, more a range.
void record_length(RangeArgs& out, int i, int length) {
    out.range[i].length = length;
    if (length == 1) {
        out.present[i] = true;
        ++out.count;
    } else {
        ++out.ranges;
    }
}

// The large leading argument: a number, or a reference or array of at most max_cells numbers
// in any shape. Returns the error to report, or kNoError.
int collect_large(XLOPER* arg, int max_cells, RangeArgs& out, int i) {
    RangeArgs::Range& range = out.range[i];
    const uint16_t type = type_of(arg);
    if (type == xltypeErr) return arg->val.err;
    if (type == xltypeNum) {
        out.large.assign(1, arg->val.num);
        out.large_rows = out.large_columns = 1;
    } else {
        if (!is_reference_or_array(type)) return xlerrValue;
        CoercedArray coerced(arg);
        if (!coerced.ok() || coerced.cells() > max_cells) return xlerrValue;
        out.large.resize(coerced.cells());
        if (!copy_numbers(coerced, out.large.data())) return xlerrValue;
        out.large_rows = coerced.rows();
        out.large_columns = coerced.columns();
    }
    if (out.large.size() == 1) range.cells[0] = out.large[0];
    record_length(out, i, static_cast<int>(out.large.size()));
    return kNoError;
}

}  // namespace

int truncate_to_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

Collected collect_scalar_args(XLOPER* const* argv, int n, double* slots) {
    Collected c;
    for (int i = 0; i < n; ++i) {
        const XLOPER* arg = argv[i];
        const uint16_t type = type_of(arg);
        if (type == xltypeNum) {
            slots[i] = arg->val.num;
            ++c.count;
        } else if (type == xltypeErr) {
            c.err = arg->val.err;
        } else if (type == xltypeMissing) {
            // stays uncounted
        } else if (is_reference_or_array(type)) {
            CoercedArray coerced(argv[i]);
            if (!coerced.ok() || coerced.cells() != 1) return {xlerrValue, c.count};
            const int err = take_single(coerced.cell(0), slots[i], c.count);
            if (err != kNoError) c.err = err;
        } else {
            c.err = xlerrValue;
        }
    }
    return c;
}

int RangeArgs::shortest_range() const {
    int shortest = range_args > 0 ? range[0].length : 0;
    for (int i = 1; i < range_args; ++i) shortest = std::min(shortest, range[i].length);
    return shortest;
}

const double* RangeArgs::cells(int i) const {
    return i == large_index ? large.data() : range[i].cells;
}

bool ranges_or_all_numbers(const RangeArgs& args) {
    if (args.ranges == 0) return args.count == args.arity;
    return args.ranges == args.range_args && args.count == args.arity - args.range_args;
}

int collect_range_args(XLOPER* const* argv, int n, int k, RangeArgs& out, LargeRange large) {
    out.count = 0;
    out.ranges = 0;
    out.arity = n;
    out.range_args = k;
    out.large_index = large.index >= 0 && large.index < k ? large.index : LargeRange::kNone;
    out.large.clear();
    out.large_rows = out.large_columns = 0;
    for (int i = 0; i < kMaxArgs; ++i) out.present[i] = false;
    for (int i = 0; i < k; ++i) {
        RangeArgs::Range& range = out.range[i];
        range.length = 0;
        if (i == out.large_index) {
            const int err = collect_large(argv[i], large.max_cells, out, i);
            if (err != kNoError) return err;
            continue;
        }
        const XLOPER* arg = argv[i];
        const uint16_t type = type_of(arg);
        if (type == xltypeErr) return arg->val.err;
        if (type == xltypeNum) {
            range.cells[0] = arg->val.num;
            record_length(out, i, 1);
            continue;
        }
        if (!is_reference_or_array(type)) return xlerrValue;
        CoercedArray coerced(argv[i]);
        if (!coerced.ok() || coerced.cells() > kMaxRangeCells) return xlerrValue;
        const int cells = coerced.cells();
        if (cells == 1) {
            if (type_of(&coerced.cell(0)) != xltypeNum) return xlerrValue;
            range.cells[0] = coerced.cell(0).val.num;
            record_length(out, i, 1);
        } else if (coerced.rows() == 1 || coerced.columns() == 1) {
            if (!copy_numbers(coerced, range.cells)) return xlerrValue;
            record_length(out, i, cells);
        }
    }
    for (int i = k; i < n; ++i) {
        const XLOPER* arg = argv[i];
        const uint16_t type = type_of(arg);
        int err = kNoError;
        if (type == xltypeNum) {
            out.scalar[i] = arg->val.num;
            out.present[i] = true;
            ++out.count;
        } else if (type == xltypeErr) {
            return arg->val.err;
        } else if (type == xltypeMissing) {
            continue;
        } else if (is_reference_or_array(type)) {
            CoercedArray coerced(argv[i]);
            if (!coerced.ok() || coerced.cells() == 0 || (coerced.rows() > 1 && coerced.columns() > 1)) {
                return xlerrValue;
            }
            const int before = out.count;
            err = take_single(coerced.cell(0), out.scalar[i], out.count);
            out.present[i] = out.count > before;
        } else {
            err = xlerrValue;
        }
        if (err != kNoError) return err;
    }
    return kNoError;
}

XLOPER* run_worksheet(const WorksheetFunction& f, XLOPER& result, XLOPER* const* argv) {
    result.xltype = xltypeNum;
    result.val.num = 0.0;
    try {
        return f.range_args > 0 ? run_ranges(f, result, argv) : run_scalar(f, result, argv);
    } catch (...) {
        // A computation that could not finish (memory, a failed lattice) is no number.
        return set_error(result, xlerrNum);
    }
}

namespace {

// A leading argument from doubles, collected as collect_range_args collects the host value it
// stands for: a direct number is a single value, a missing argument is unusable, an infinity is
// the error #NUM!; a block is a coerced range whose every cell must be a number (finite).
int collect_numeric_leading(const NumericArg& arg, int i, const LargeRange& large, RangeArgs& out) {
    RangeArgs::Range& range = out.range[i];
    range.length = 0;
    const bool is_large = i == out.large_index;
    const int cells = arg.cells == nullptr ? 0 : (arg.block ? arg.rows * arg.columns : 1);
    if (!arg.block) {
        if (cells == 0 || std::isnan(arg.cells[0])) return xlerrValue;
        if (std::isinf(arg.cells[0])) return xlerrNum;
    } else {
        if (cells <= 0 || cells > (is_large ? large.max_cells : kMaxRangeCells)) return xlerrValue;
        const bool line = arg.rows == 1 || arg.columns == 1;
        // A two-dimensional block is passed over unread, unless it is the large argument.
        if (!line && !is_large) return kNoError;
        for (int c = 0; c < cells; ++c) {
            if (!std::isfinite(arg.cells[c])) return xlerrValue;
        }
    }
    if (is_large) {
        out.large.assign(arg.cells, arg.cells + cells);
        out.large_rows = arg.block ? arg.rows : 1;
        out.large_columns = arg.block ? arg.columns : 1;
    } else {
        std::copy(arg.cells, arg.cells + cells, range.cells);
    }
    if (cells == 1) range.cells[0] = arg.cells[0];
    record_length(out, i, cells);
    return kNoError;
}

}  // namespace

NumericPricer::NumericPricer(const WorksheetFunction& f, const NumericArg* leading)
    : f_(f), args_(f.range_args > 0 ? std::make_unique<RangeArgs>() : nullptr) {
    if (!args_) return;
    RangeArgs& out = *args_;
    out.count = 0;
    out.ranges = 0;
    out.arity = f.arity;
    out.range_args = f.range_args;
    out.large_index = f.large.index >= 0 && f.large.index < f.range_args ? f.large.index
                                                                         : LargeRange::kNone;
    for (bool& p : out.present) p = false;
    for (int i = 0; i < f.range_args && leading_error_ == kNoError; ++i) {
        leading_error_ = collect_numeric_leading(leading[i], i, f.large, out);
    }
    leading_count_ = out.count;
}

CellResult NumericPricer::price(const double* row) {
    if (!args_) {
        // A scalar function: the last error wins, a missing argument stays uncounted.
        Collected c;
        for (int i = 0; i < f_.arity; ++i) {
            if (std::isinf(row[i])) {
                c.err = xlerrNum;
            } else if (!std::isnan(row[i])) {
                ++c.count;
            }
        }
        return guarded([&] { return price_scalar(f_, c, row); });
    }
    // A range function: the leading ranges are collected once; the first error met wins.
    RangeArgs& args = *args_;
    args.count = leading_count_;
    int err = leading_error_;
    for (int i = f_.range_args; i < f_.arity; ++i) {
        args.present[i] = false;
        if (err != kNoError || std::isnan(row[i])) continue;
        if (std::isinf(row[i])) {
            err = xlerrNum;
            continue;
        }
        args.scalar[i] = row[i];
        args.present[i] = true;
        ++args.count;
    }
    return guarded([&] { return price_ranges(f_, err, args); });
}
