// The temporary value pool and the host call wrapper.
#include "addin/host_call.h"

#include <gtest/gtest.h>

#include "emulated_host/emulated_host.h"

namespace {

TEST(HostCall, PoolHandsOutWholeValuesUntilFull) {
    pool_reset();
    // The pool holds as many whole XLOPERs as fit in kPoolBytes. Each one follows the previous,
    // and one more returns null.
    const std::size_t fit = kPoolBytes / sizeof(XLOPER);
    XLOPER* previous = nullptr;
    for (std::size_t i = 0; i < fit; ++i) {
        XLOPER* x = make_num(static_cast<double>(i));
        ASSERT_NE(x, nullptr) << i;
        if (previous != nullptr) {
            EXPECT_EQ(x, previous + 1) << "temporaries are sizeof apart";
        }
        previous = x;
    }
    EXPECT_EQ(make_num(1.0), nullptr) << "full pool";
    pool_reset();
    EXPECT_NE(make_missing(), nullptr);
    pool_reset();
}

TEST(HostCall, AllocRoundsUpToEven) {
    pool_reset();
    // A 3-byte request uses 4 bytes, so the next allocation starts 4 bytes later.
    auto* a = static_cast<char*>(pool_alloc(3));
    auto* b = static_cast<char*>(pool_alloc(1));
    EXPECT_EQ(b - a, 4);
    // A request for the whole pool fails once any of it has been used.
    EXPECT_EQ(pool_alloc(kPoolBytes), nullptr);
    pool_reset();
}

TEST(HostCall, MakeFamily) {
    pool_reset();
    char text[] = "?EURO";
    // The string is not copied: its first character is overwritten with the length, so "?EURO"
    // gets 4.
    const XLOPER* s = make_str(text);
    EXPECT_EQ(s->xltype, xltypeStr);
    EXPECT_EQ(s->val.str, text) << "no copy";
    EXPECT_EQ(text[0], 4) << "length byte";
    EXPECT_EQ(make_int(64)->val.w, 64);
    EXPECT_EQ(make_int(64)->xltype, xltypeInt);
    EXPECT_EQ(make_bool(true)->val.xbool, 1);
    EXPECT_EQ(make_err(xlerrNA)->val.err, xlerrNA);
    EXPECT_EQ(make_missing()->xltype, xltypeMissing);
    EXPECT_EQ(make_num(2.5)->val.num, 2.5);
    pool_reset();
}

TEST(HostCall, EmptiesThePoolAfterEveryCall) {
    EmulatedHost host;
    pool_reset();
    XLOPER* before = make_num(1.0);
    XLOPER coerced{};
    // Arguments built from the pool before the call; the call empties the pool afterwards.
    EXPECT_EQ(host_call(xlCoerce, &coerced, 2, make_num(2.0), make_int(xltypeInt)), xlretSuccess);
    EXPECT_EQ(coerced.val.w, 2);
    // The next temporary reuses the first slot.
    EXPECT_EQ(make_num(3.0), before) << "pool reset after the call";
    // An unknown function number is answered with xlretInvXlfn.
    EXPECT_EQ(host_call(0x7777, nullptr, 0), xlretInvXlfn);
    pool_reset();
}

}  // namespace
