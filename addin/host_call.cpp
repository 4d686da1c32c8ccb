/*
 * Hands out host values from a fixed byte pool and passes them to the host's Excel4v callback.
 * Each make_ function takes one XLOPER-sized block through pool_alloc and sets its type tag.
 * Callers build arguments with them inline and pass the pointers to host_call. host_call copies
 * them into an array, calls the host, and then rewinds the pool, so every request starts again
 * from offset zero. Values from the make_ functions therefore last only until the host_call that
 * uses them returns, and they come back null once the pool is exhausted.
 */
#include "addin/host_call.h"

#include <cstdarg>

#include "addin/platform.h"

namespace {

// Every temporary is one host value; keeping the pool aligned for them keeps each one aligned.
alignas(XLOPER) unsigned char g_pool[kPoolBytes];
std::size_t g_pool_offset = 0;

// Host calls in this add-in pass at most eleven arguments; the bound keeps a caller's mistake
// from reading past the stack array.
constexpr int kMaxHostArgs = 30;

XLOPER* new_temporary(uint16_t type) {
    auto* value = static_cast<XLOPER*>(pool_alloc(sizeof(XLOPER)));
    if (value != nullptr) value->xltype = type;
    return value;
}

}  // namespace

void* pool_alloc(std::size_t count) {
    // The first test keeps the sum in the second from wrapping for a huge count. Example: at
    // offset 1008, a 24-byte value fails because 1032 exceeds 1024.
    if (count > kPoolBytes || g_pool_offset + count > kPoolBytes) return nullptr;
    void* block = g_pool + g_pool_offset;
    // Rounds the advance up to even: count 5 moves the offset by 6, and count 24 moves it by 24.
    g_pool_offset += (count + 1) & ~static_cast<std::size_t>(1);
    return block;
}

void pool_reset() { g_pool_offset = 0; }

int host_call(int function, XLOPER* result, int count, ...) {
    XLOPER* args[kMaxHostArgs] = {};
    if (count < 0 || count > kMaxHostArgs) {
        pool_reset();
        return xlretInvCount;
    }
    va_list list;
    va_start(list, count);
    for (int i = 0; i < count; ++i) args[i] = va_arg(list, XLOPER*);
    va_end(list);
    const int code = Excel4v(function, result, count, args);
    pool_reset();
    return code;
}

XLOPER* make_num(double value) {
    XLOPER* x = new_temporary(xltypeNum);
    if (x != nullptr) x->val.num = value;
    return x;
}

XLOPER* make_str(char* counted_string) {
    XLOPER* x = new_temporary(xltypeStr);
    if (x == nullptr) return nullptr;
    counted_string[0] = static_cast<char>(platform_text_length(counted_string + 1) & 0xFF);
    x->val.str = counted_string;
    return x;
}

XLOPER* make_int(short value) {
    XLOPER* x = new_temporary(xltypeInt);
    if (x != nullptr) x->val.w = value;
    return x;
}

XLOPER* make_bool(bool value) {
    XLOPER* x = new_temporary(xltypeBool);
    if (x != nullptr) x->val.xbool = value ? 1 : 0;
    return x;
}

XLOPER* make_err(unsigned short code) {
    XLOPER* x = new_temporary(xltypeErr);
    if (x != nullptr) x->val.err = code;
    return x;
}

XLOPER* make_missing() { return new_temporary(xltypeMissing); }
