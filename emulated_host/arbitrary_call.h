// Arbitrary worksheet calls decoded from a stream of bytes, for the fuzz targets and the soak:
// the function (by its row in the registration table, so that a function that joins later keeps
// the rows of the others), then each argument as any host value a sheet can hand over — numbers
// (NaN, infinities, denormals and huge ones included), strings, booleans, errors, missing, nil,
// integers, array constants and references to cells of every kind (uncalculated included), in
// shapes up to and past every limit the functions have.
//
// Encoding, one byte at a time (a stream that runs out reads as zeros):
//   call      := row:u8 argument*               (row modulo the worksheet rows)
//   argument  := kind:u8 ...                    (kind modulo kArgumentKinds)
//     0..9    an element, as below (missing and nil as themselves; uncalculated as a reference
//             to one uncalculated cell)
//     10      array constant: rows-1:u8 columns-1:u8, then each element
//     11      array constant of a listed shape: shape:u8 fill:element exceptions
//     12, 13  reference (one sheet / named sheet): rows-1:u8 columns-1:u8, then each cell
//     14, 15  reference of a listed shape: shape:u8 fill:element exceptions
//   element   := kind:u8 ...                    (kind modulo kElementKinds)
//     0 raw double:8 bytes little-endian   1 listed number:u8   2 small integer:i8
//     3 string: length:u8 (at most 40) bytes    4 boolean:u8     5 listed error:u8
//     6 nil (an empty cell)   7 missing   8 uncalculated cell (a number 0 in an array)
//     9 host integer: i16 little-endian
//   exceptions := count:u8 (index:u16 element){count}   (index modulo the cells of the shape)
// A call holds at most 131,584 cells in all: a shape beyond what is left becomes a single cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emulated_host/emulated_host.h"
#include "emulated_host/host_values.h"

class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    double raw_double();
    bool exhausted() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr int kArgumentKinds = 16;
constexpr int kElementKinds = 10;
enum ArgumentKind {
    kArgArray = 10,
    kArgListedArray = 11,
    kArgSheetRef = 12,
    kArgNamedRef = 13,
    kArgListedSheetRef = 14,
    kArgListedNamedRef = 15,
};
enum ElementKind {
    kElementRaw,
    kElementListed,
    kElementSmall,
    kElementString,
    kElementBoolean,
    kElementError,
    kElementNil,
    kElementMissing,
    kElementUncalculated,
    kElementInteger,
};

// The numbers, errors and shapes the listed kinds choose from (index modulo the list's size).
const std::vector<double>& listed_numbers();
const std::vector<uint16_t>& listed_errors();
struct Shape {
    int rows;
    int columns;
};
const std::vector<Shape>& listed_shapes();

// The worksheet functions of the host, in registration order (the 81 rows, whether or not the
// add-in has a model behind the row yet).
std::vector<const Registration*> worksheet_functions(const EmulatedHost& host);

// Decodes one call: clears the host's sheet and sets the cells the references point at; the
// values live in store. Returns the function (null when its row has no export behind it) with
// exactly its arity of arguments in args.
const Registration* decode_call(ByteReader& in, const std::vector<const Registration*>& functions,
                                EmulatedHost& host, ValueStore& store, std::vector<XLOPER*>& args);

// True when a worksheet function's answer is one a cell can show: a finite number or an error.
bool is_cell_answer(const XLOPER* answer);
