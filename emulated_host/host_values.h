// Host values as the spreadsheet builds them for an add-in call: numbers, counted strings,
// booleans, errors, missing arguments, array constants and references. A ValueStore owns the
// memory behind every value it makes until it is destroyed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "addin/xloper.h"

class ValueStore {
public:
    XLOPER* number(double value);
    XLOPER* string(const std::string& text);  // longer than 255 characters is cut
    XLOPER* boolean(bool value);
    XLOPER* error(uint16_t code);
    XLOPER* missing();
    XLOPER* nil();
    XLOPER* integer(int16_t value);
    // Array constant of rows x columns elements given row by row (copied).
    XLOPER* array(int rows, int columns, const std::vector<XLOPER>& elements);
    // Reference to the rectangle of rows x columns cells from (row, column), 0-based: a single
    // rectangle on the current sheet (xltypeSRef) or on a named sheet (xltypeRef).
    XLOPER* sref(int row, int column, int rows = 1, int columns = 1);
    XLOPER* ref(int row, int column, int rows = 1, int columns = 1);
    // Forgets every value made so far (their pointers become invalid).
    void clear();
    // A copy of value (whatever it points at must outlive the store).
    XLOPER* add(const XLOPER& value);

private:
    std::deque<XLOPER> values_;
    std::deque<std::string> strings_;
    std::deque<std::vector<XLOPER>> arrays_;
    std::deque<XLMREF> mrefs_;
};

// Counted string from text, and text from a counted string.
std::string counted(const std::string& text);
std::string text_of(const char* counted_string);
