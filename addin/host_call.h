// The add-in's one way of asking the host for something: temporary host values from a small
// fixed pool, and a call wrapper that empties the pool after every request.
#pragma once

#include <cstddef>

#include "addin/xloper.h"

constexpr std::size_t kPoolBytes = 1024;

// Pointer into the pool, or null when count more bytes do not fit. The offset advances by count
// rounded up to an even number.
void* pool_alloc(std::size_t count);
void pool_reset();

// Passes the count host values that follow as an array to the host's callback, then empties the
// pool. Returns the host's return code. result may be null.
int host_call(int function, XLOPER* result, int count, ...);

// Temporary host values, valid until the next host_call returns; null when the pool is full.
// make_str points at counted_string itself (no copy) after writing its length byte: the
// characters after the first byte, truncated to 8 bits.
XLOPER* make_num(double value);
XLOPER* make_str(char* counted_string);
XLOPER* make_int(short value);
XLOPER* make_bool(bool value);
XLOPER* make_err(unsigned short code);
XLOPER* make_missing();
