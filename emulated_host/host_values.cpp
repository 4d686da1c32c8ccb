/*
 * Builds host values the way the spreadsheet passes them to the add-in. Each maker fills a zeroed
 * XLOPER and hands it to add, which copies it into values_ and returns the copy's address. A
 * string, element list or reference table is first appended to its own deque, and the XLOPER
 * points into it. Appending to a deque moves no existing element, so every pointer handed out
 * stays valid until clear.
 */
#include "emulated_host/host_values.h"

#include <algorithm>

namespace {

// Last row and column are inclusive: row 2 with 3 rows gives rwFirst 2 and rwLast 4. Rows are cast
// to 16 bits and columns to 8 bits.
XLREF rectangle(int row, int column, int rows, int columns) {
    XLREF r;
    r.rwFirst = static_cast<uint16_t>(row);
    r.rwLast = static_cast<uint16_t>(row + rows - 1);
    r.colFirst = static_cast<uint8_t>(column);
    r.colLast = static_cast<uint8_t>(column + columns - 1);
    return r;
}

}  // namespace

std::string counted(const std::string& text) {
    // The length has to fit the single leading byte: 300 characters of text give 256 bytes, a
    // length byte of 255 and the first 255 characters.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    std::string s(1, static_cast<char>(n));
    s.append(text, 0, n);
    return s;
}

std::string text_of(const char* counted_string) {
    if (counted_string == nullptr) return {};
    // The length byte is read as unsigned char, so lengths from 128 to 255 do not turn negative. A
    // null pointer gives empty text.
    return std::string(counted_string + 1, static_cast<unsigned char>(counted_string[0]));
}

// Every pointer made so far, including those into strings, arrays and reference tables, becomes
// invalid.
void ValueStore::clear() {
    values_.clear();
    strings_.clear();
    arrays_.clear();
    mrefs_.clear();
}

XLOPER* ValueStore::add(const XLOPER& value) {
    values_.push_back(value);
    return &values_.back();
}

XLOPER* ValueStore::number(double value) {
    XLOPER x{};
    x.xltype = xltypeNum;
    x.val.num = value;
    return add(x);
}

XLOPER* ValueStore::string(const std::string& text) {
    // The counted copy is stored before the value, so val.str points at memory the store owns.
    strings_.push_back(counted(text));
    XLOPER x{};
    x.xltype = xltypeStr;
    x.val.str = strings_.back().data();
    return add(x);
}

XLOPER* ValueStore::boolean(bool value) {
    XLOPER x{};
    x.xltype = xltypeBool;
    x.val.xbool = value ? 1 : 0;
    return add(x);
}

XLOPER* ValueStore::error(uint16_t code) {
    XLOPER x{};
    x.xltype = xltypeErr;
    x.val.err = code;
    return add(x);
}

XLOPER* ValueStore::missing() {
    XLOPER x{};
    x.xltype = xltypeMissing;
    return add(x);
}

XLOPER* ValueStore::nil() {
    XLOPER x{};
    x.xltype = xltypeNil;
    return add(x);
}

XLOPER* ValueStore::integer(int16_t value) {
    XLOPER x{};
    x.xltype = xltypeInt;
    x.val.w = value;
    return add(x);
}

XLOPER* ValueStore::array(int rows, int columns, const std::vector<XLOPER>& elements) {
    // The elements are copied, so the caller's vector may go away after the call. Rows times
    // columns is not checked against the element count.
    arrays_.push_back(elements);
    XLOPER x{};
    x.xltype = xltypeMulti;
    x.val.array.lparray = arrays_.back().data();
    x.val.array.rows = static_cast<uint16_t>(rows);
    x.val.array.columns = static_cast<uint16_t>(columns);
    return add(x);
}

XLOPER* ValueStore::sref(int row, int column, int rows, int columns) {
    XLOPER x{};
    x.xltype = xltypeSRef;
    x.val.sref.count = 1;
    x.val.sref.ref = rectangle(row, column, rows, columns);
    return add(x);
}

XLOPER* ValueStore::ref(int row, int column, int rows, int columns) {
    XLMREF m{};
    m.count = 1;
    m.reftbl[0] = rectangle(row, column, rows, columns);
    mrefs_.push_back(m);
    XLOPER x{};
    x.xltype = xltypeRef;
    x.val.mref.lpmref = &mrefs_.back();
    // Every reference made here names sheet id 1.
    x.val.mref.idSheet = 1;
    return add(x);
}
