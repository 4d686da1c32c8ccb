// Calc's values on their way to a worksheet body and back: UNO arguments as the host values the
// add-in's frame collects, and the frame's result as the double Calc shows (a number, or an error
// carried in a NaN).
#pragma once

#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include <cstdint>
#include <vector>

#include "addin/xloper.h"

// Calc's error codes (what a cell shows).
constexpr uint16_t kCalcErrorNull = 521;     // #NULL!
constexpr uint16_t kCalcErrorNum = 503;      // #NUM!
constexpr uint16_t kCalcErrorValue = 519;    // #VALUE!
constexpr uint16_t kCalcErrorRef = 524;      // #REF!
constexpr uint16_t kCalcErrorName = 525;     // #NAME?
constexpr uint16_t kCalcErrorDiv0 = 532;     // #DIV/0!
constexpr uint16_t kCalcErrorNA = 0x7FFF;    // #N/A

// Calc's code for a host error code.
uint16_t calc_error_code(int host_error);
// The double Calc reads as its error code: a quiet NaN with the code in the low 16 bits of the
// mantissa.
double calc_error(uint16_t calc_code);
// What the frame's result shows in a cell: its number, or its error as calc_error.
double calc_result(const XLOPER& result);

// The most cells of one block argument converted; a larger block stands for a block no function
// accepts (every function refuses more cells than this, tested), so its cells are never copied.
constexpr int kMaxCalcBlockCells = 65536;

// One argument of a call from Calc as the host value the frame collects:
//   void (an omitted trailing argument) or an empty block: a missing argument;
//   a number: a number; a string: text; a boolean: a boolean;
//   a block (a range, an inline array, a single cell): an array of host values, row by row,
//   where an empty string or void is an empty cell, as a blank cell of a range is.
// Built in place (it points into itself): not copyable.
class CalcArgument {
public:
    using Block = css::uno::Sequence<css::uno::Sequence<css::uno::Any>>;
    explicit CalcArgument(const css::uno::Any& value);
    explicit CalcArgument(const Block& block);
    CalcArgument(const CalcArgument&) = delete;
    CalcArgument& operator=(const CalcArgument&) = delete;

    XLOPER* host_value() { return &value_; }

private:
    void set_block(const Block& block);

    XLOPER value_{};
    XLOPER single_{};            // the cell of a one-cell block
    std::vector<XLOPER> cells_;  // the cells of a larger block
};

// Runs the worksheet function of registration row `row` over args and returns what the cell shows.
double evaluate_row(int row, CalcArgument* args, int count);

template <std::size_t N>
double evaluate(int row, CalcArgument (&args)[N]) {
    return evaluate_row(row, args, static_cast<int>(N));
}
