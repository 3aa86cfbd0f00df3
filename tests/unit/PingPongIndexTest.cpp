// Which side of a double buffer is current, and the warm-up, through flips, reallocation and
// release; a side without GL objects stands in, so nothing here needs a context.
#include <gtest/gtest.h>

#include <array>

#include "framework/PingPong.h"

namespace {

struct PlainSide {
    bool Allocate() { return allocated = true; }
    void Release() { allocated = false; }
    bool IsAllocated() const { return allocated; }

    bool allocated = false;
};

std::array<const framework::RenderTarget*, 0> sideTargets(const PlainSide&) {
    return {};
}

TEST(PingPongIndexTest, FlipsSwapTheSidesAndRunTheWarmUpDownWhileReleaseKeepsTheSide) {
    framework::PingPong<PlainSide> pair;
    const PlainSide* const a = &pair.Current();
    const PlainSide* const b = &pair.Next();
    ASSERT_NE(a, b);
    ASSERT_TRUE(pair.Allocate());
    EXPECT_EQ(&pair.Current(), a);

    // Two flips of warm-up, then history counts.
    const struct {
        const PlainSide* current;
        const PlainSide* next;
        float warm;
    } flips[] = {{b, a, 0.0f}, {a, b, 1.0f}, {b, a, 1.0f}};
    EXPECT_EQ(pair.Warm(), 0.0f);
    for (const auto& flip : flips) {
        pair.Flip();
        EXPECT_EQ(&pair.Current(), flip.current);
        EXPECT_EQ(&pair.Next(), flip.next);
        EXPECT_EQ(pair.Warm(), flip.warm);
        EXPECT_EQ(pair.IsWarm(), flip.warm == 1.0f);
    }

    // A new allocation and a release restart the warm-up but keep the side; a reset goes back
    // to the first side.
    ASSERT_TRUE(pair.Allocate());
    EXPECT_EQ(&pair.Current(), b);
    EXPECT_FALSE(pair.IsWarm());
    pair.Flip();
    pair.Flip();
    ASSERT_TRUE(pair.IsWarm());
    pair.Release();
    EXPECT_FALSE(pair.IsAllocated());
    EXPECT_EQ(&pair.Current(), b);
    EXPECT_FALSE(pair.IsWarm());
    pair.Reset();
    EXPECT_EQ(&pair.Current(), a);
}

}  // namespace
