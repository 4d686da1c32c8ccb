// The host value has the host's published layout for the process's bitness: on 32-bit Windows an
// 8-byte value part and the type code at byte 8 (16 bytes in all); with 64-bit pointers the
// pointer-sized members widen the value part to 16 bytes, the type code sits at byte 16 and the
// value takes 24. A host reading our results or handing us arrays relies on every offset.
#include <gtest/gtest.h>

#include <cstddef>

#include "addin/xloper.h"

namespace {

std::ptrdiff_t offset(const XLOPER& x, const void* member) {
    return static_cast<const char*>(member) - reinterpret_cast<const char*>(&x);
}

TEST(HostValueLayout, MatchesThePublishedLayoutForThisBitness) {
    constexpr std::ptrdiff_t pointer = sizeof(void*);
    static_assert(pointer == 4 || pointer == 8);
    const XLOPER x{};
    EXPECT_EQ(sizeof(XLOPER), pointer == 4 ? 16u : 24u);
    EXPECT_EQ(alignof(XLOPER), 8u);
    EXPECT_EQ(offset(x, &x.xltype), 2 * pointer);
    EXPECT_EQ(offset(x, &x.val.num), 0);
    EXPECT_EQ(offset(x, &x.val.str), 0);
    EXPECT_EQ(offset(x, &x.val.err), 0);
    EXPECT_EQ(offset(x, &x.val.array.lparray), 0);
    EXPECT_EQ(offset(x, &x.val.array.rows), pointer);
    EXPECT_EQ(offset(x, &x.val.array.columns), pointer + 2);
    EXPECT_EQ(offset(x, &x.val.mref.lpmref), 0);
    EXPECT_EQ(offset(x, &x.val.mref.idSheet), pointer);
    EXPECT_EQ(offset(x, &x.val.sref.count), 0);
    EXPECT_EQ(offset(x, &x.val.sref.ref), 2);
    EXPECT_EQ(sizeof(XLREF), 6u);
}

}  // namespace
