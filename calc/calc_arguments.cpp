/*
 * Turns Calc's UNO arguments into the XLOPER host values the frame reads, and turns the frame's
 * XLOPER result back into the double Calc shows. A scalar Any is mapped by its type class. A
 * sequence of sequences becomes an xltypeMulti array whose cells live inside the CalcArgument
 * itself: single_ holds a one-cell block and cells_ a larger one, so host_value stays valid as
 * long as the argument lives. evaluate_row checks the row's arity, hands the arguments to
 * run_worksheet and maps the result: a number passes through, and an error becomes Calc's code
 * carried in a NaN.
 */
#include "calc/calc_arguments.h"

#include <algorithm>
#include <cstring>
#include <rtl/ustring.hxx>

#include "addin/frame.h"
#include "addin/registration_table.h"

namespace {

// The text of a string argument is never read: the frame refuses text wherever it meets it.
char g_text_placeholder[] = {0};

// in_block separates a cell from a whole argument: void is an empty cell (Nil) inside a block but
// an omitted argument (Missing) outside one.
void set_from_any(XLOPER& x, const css::uno::Any& value, bool in_block) {
    switch (value.getValueTypeClass()) {
        case css::uno::TypeClass_VOID:
            x.xltype = in_block ? xltypeNil : xltypeMissing;
            return;
        case css::uno::TypeClass_DOUBLE:
            x.xltype = xltypeNum;
            x.val.num = *static_cast<const double*>(value.getValue());
            return;
        case css::uno::TypeClass_STRING:
            // Only inside a block does an empty string count as blank; as a whole argument it is
            // still text, and the frame refuses it.
            if (in_block && static_cast<const rtl::OUString*>(value.getValue())->isEmpty()) {
                x.xltype = xltypeNil;  // a blank cell of a range
                return;
            }
            x.xltype = xltypeStr;
            x.val.str = g_text_placeholder;
            return;
        case css::uno::TypeClass_BOOLEAN:
            x.xltype = xltypeBool;
            x.val.xbool = *static_cast<const sal_Bool*>(value.getValue()) ? 1 : 0;
            return;
        default: {
            double number = 0.0;
            if (value >>= number) {  // the other numeric types, widened
                x.xltype = xltypeNum;
                x.val.num = number;
            } else {
                x.xltype = xltypeStr;  // anything else is no number: refused as text is
                x.val.str = g_text_placeholder;
            }
        }
    }
}

}  // namespace

// Any host code not listed, including an unknown one, shows as #VALUE!.
uint16_t calc_error_code(int host_error) {
    switch (host_error) {
        case xlerrNull: return kCalcErrorNull;
        case xlerrDiv0: return kCalcErrorDiv0;
        case xlerrValue: return kCalcErrorValue;
        case xlerrRef: return kCalcErrorRef;
        case xlerrName: return kCalcErrorName;
        case xlerrNum: return kCalcErrorNum;
        case xlerrNA: return kCalcErrorNA;
        default: return kCalcErrorValue;
    }
}

// Example: kCalcErrorValue is 519, or 0x207, which gives the bits 0x7FF8000000000207. memcpy
// copies the bits without breaking aliasing rules.
double calc_error(uint16_t calc_code) {
    const uint64_t bits = 0x7FF8000000000000ULL | calc_code;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double calc_result(const XLOPER& result) {
    if ((result.xltype & kTypeMask) == xltypeNum) return result.val.num;
    if ((result.xltype & kTypeMask) == xltypeErr) return calc_error(calc_error_code(result.val.err));
    return calc_error(kCalcErrorValue);
}

// Only a sequence that extracts as a sequence of sequences of Any becomes a block. Any other
// sequence falls through to set_from_any, where it cannot be read as a number and is refused as
// text.
CalcArgument::CalcArgument(const css::uno::Any& value) {
    if (value.getValueTypeClass() == css::uno::TypeClass_SEQUENCE) {
        Block block;
        if (value >>= block) {
            set_block(block);
            return;
        }
    }
    set_from_any(value_, value, false);
}

CalcArgument::CalcArgument(const Block& block) { set_block(block); }

// The block is as wide as its longest row, and shorter rows are padded with Nil. Example: two rows
// of 3 and 1 values give 6 cells, and cells 1 and 2 of the second row are Nil.
void CalcArgument::set_block(const Block& block) {
    const int rows = block.getLength();
    int columns = 0;
    for (const auto& row : block) columns = std::max(columns, static_cast<int>(row.getLength()));
    if (rows == 0 || columns == 0) {
        value_.xltype = xltypeMissing;
        return;
    }
    value_.xltype = xltypeMulti;
    if (static_cast<long>(rows) * columns > kMaxCalcBlockCells) {
        // More cells than any function accepts: a block the frame refuses by its size alone.
        value_.val.array.lparray = nullptr;
        value_.val.array.rows = 256;
        value_.val.array.columns = 512;
        return;
    }
    // A one-cell block uses single_, so it needs no vector allocation.
    XLOPER* cells = &single_;
    if (rows * columns > 1) {
        cells_.resize(static_cast<std::size_t>(rows) * columns);
        cells = cells_.data();
    }
    for (int r = 0; r < rows; ++r) {
        const css::uno::Sequence<css::uno::Any>& row = block[r];
        for (int c = 0; c < columns; ++c) {
            XLOPER& cell = cells[r * columns + c];
            if (c < row.getLength()) {
                set_from_any(cell, row[c], true);
            } else {
                cell.xltype = xltypeNil;
            }
        }
    }
    value_.val.array.lparray = cells;
    value_.val.array.rows = static_cast<uint16_t>(rows);
    value_.val.array.columns = static_cast<uint16_t>(columns);
}

double evaluate_row(int row, CalcArgument* args, int count) {
    const WorksheetFunction* f = registration_table[row].function;
    // A row with no function, or a call with the wrong number of arguments, shows #VALUE! without
    // running anything.
    if (f == nullptr || count != f->arity) return calc_error(kCalcErrorValue);
    XLOPER* argv[kMaxArgs];
    for (int i = 0; i < count; ++i) argv[i] = args[i].host_value();
    XLOPER result{};
    run_worksheet(*f, result, argv);
    return calc_result(result);
}
