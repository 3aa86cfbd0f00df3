// The double buffer every temporal pass draws through: what its allocation leaves in the targets,
// and what a failed allocation leaves behind.
#include <array>

#include "framework/PingPong.h"
#include "framework/RenderTarget.h"
#include "sdk/ScopedBindings.h"
#include "tests/gl/GLTestFixture.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

constexpr int kSide = 4;
const Pixel kTransparent = {0.0f, 0.0f, 0.0f, 0.0f};

// A side of two targets whose storage arrives holding a picture, as memory a driver recycles
// does; it refuses to allocate once `sidesLeft` sides were made.
struct RecycledSide {
    bool Allocate(int* sidesLeft) {
        if (*sidesLeft <= 0) return false;
        --*sidesLeft;
        for (framework::RenderTarget& target : targets) {
            if (!target.Allocate(kSide, kSide, GL_RGBA8)) return false;
            ffglex::ScopedFBOBinding bind(target.GetFBOID());
            glClearColor(0.8f, 0.4f, 0.2f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return true;
    }
    void Release() {
        for (framework::RenderTarget& target : targets) target.Release();
    }
    bool IsAllocated() const { return targets[0].IsAllocated() && targets[1].IsAllocated(); }

    framework::RenderTarget targets[2];
};

std::array<const framework::RenderTarget*, 2> sideTargets(const RecycledSide& side) {
    return {&side.targets[0], &side.targets[1]};
}

class PingPongTest : public GLTest {};

TEST_F(PingPongTest, AllocationClearsEveryTargetOfBothSides) {
    framework::PingPong<RecycledSide> pair;
    int sidesLeft = 2;
    ASSERT_TRUE(pair.Allocate(&sidesLeft));
    for (const RecycledSide* side : {&pair.Current(), &pair.Next()})
        for (const framework::RenderTarget* target : sideTargets(*side))
            for (const Pixel& texel : readTarget(*target))
                ASSERT_TRUE(pixelNear(texel, kTransparent, 0.0f));
    pair.Release();
    expectNoGLError("allocation");
}

TEST_F(PingPongTest, AFailedAllocationReleasesTheSideAlreadyMade) {
    framework::PingPong<RecycledSide> pair;
    int sidesLeft = 1;
    EXPECT_FALSE(pair.Allocate(&sidesLeft));
    EXPECT_EQ(sidesLeft, 0);
    EXPECT_FALSE(pair.IsAllocated());
    for (const RecycledSide* side : {&pair.Current(), &pair.Next()})
        for (const framework::RenderTarget* target : sideTargets(*side))
            EXPECT_FALSE(target->IsAllocated());

    sidesLeft = 2;
    EXPECT_TRUE(pair.Allocate(&sidesLeft));
    EXPECT_TRUE(pair.IsAllocated());
    pair.Release();
}

}  // namespace
}  // namespace gltest
