// Instances made, driven, resized and removed in the order hosts use, one or two at a time.
#include <array>

#include "PluginHost.h"

namespace hosttest {
namespace {

using LifeCycleTest = PluginTest;

// The largest difference picturesNear lets through in any one channel, in steps of 0 to 255: 100
// against 102 passes, 100 against 103 fails. It leaves room for rounding on the way through the
// effect.
constexpr int kTolerance = 2;

// With flashes off, an opaque input comes through the effect unchanged (the live picture covers
// every echo), which makes the output of any frame predictable.
TEST_F(LifeCycleTest, InstanceLivesThroughFramesAndAResize) {
    ASSERT_EQ(driver().initialise(), ffgl::kSuccess);
    runner::EffectSession* session = startSession({0, 0, 40, 24});
    ASSERT_NE(session, nullptr);
    const FFInstanceID effect = session->instance();
    EXPECT_EQ(driver().setHostInfo(effect, "pulsetrail tests", "1.0"), ffgl::kSuccess);
    EXPECT_EQ(driver().setSampleRate(effect, 48000), ffgl::kSuccess);
    EXPECT_EQ(driver().inputStatus(effect, 0), 1u);
    // The plugin takes exactly one input, so index 1 is the first past the end.
    EXPECT_EQ(driver().inputStatus(effect, 1), ffgl::kFail);
    setParameter(effect, "Hits", 0.0f);

    const Picture small = opaqueGradient(40, 24);
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_TRUE(picturesNear(small, render(*session, small, frame), 40, kTolerance));

    // The same instance goes on after the resize, and the frame numbers continue at 2. A frame
    // still rendered at the old size would fail on length alone: 40 x 24 is 3840 bytes, 56 x 36 is
    // 8064.
    ASSERT_TRUE(session->resize({0, 0, 56, 36})) << session->error();
    const Picture large = opaqueGradient(56, 36);
    for (int frame = 2; frame < 4; ++frame)
        EXPECT_TRUE(picturesNear(large, render(*session, large, frame), 56, kTolerance));

    // The instance goes before the library is deinitialised, and `effect` must not be used from
    // here on.
    EXPECT_EQ(session->stop(), ffgl::kSuccess);
    EXPECT_EQ(driver().deinitialise(), ffgl::kSuccess);
    // The library stays loaded, so a host may initialise it again and make new instances.
    ASSERT_EQ(driver().initialise(), ffgl::kSuccess);
    EXPECT_EQ(driver().parameterCount(), 24u);
    runner::EffectSession* again = startSession({0, 0, 16, 16});
    ASSERT_NE(again, nullptr);
    render(*again, opaqueGradient(16, 16), 0);
}

TEST_F(LifeCycleTest, TwoInstancesKeepTheirOwnSizesAndValues) {
    // The two sizes are transposed on purpose: both make 3840 bytes, so swapped sizes would pass
    // the length check in picturesNear and show up only as wrong pixels.
    runner::EffectSession* wide = startSession({0, 0, 40, 24});
    runner::EffectSession* tall = startSession({0, 0, 24, 40});
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    setParameter(wide->instance(), "Hits", 0.0f);
    setParameter(tall->instance(), "Hits", 0.0f);
    setParameter(wide->instance(), "Interval", 2.0f);
    EXPECT_EQ(driver().parameter(tall->instance(), 0), 4.0f);  // Interval keeps its default

    const Picture widePicture = opaqueGradient(40, 24);
    const Picture tallPicture = opaqueGradient(24, 40);
    // Frames alternate between the instances, so state that one leaves behind for the other would
    // spoil the very next picture.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(picturesNear(widePicture, render(*wide, widePicture, frame), 40, kTolerance));
        EXPECT_TRUE(picturesNear(tallPicture, render(*tall, tallPicture, frame), 24, kTolerance));
    }
    // Removing one instance must leave the other's GL objects alone, which frame 4 of the tall one
    // checks.
    EXPECT_EQ(wide->stop(), ffgl::kSuccess);
    EXPECT_TRUE(picturesNear(tallPicture, render(*tall, tallPicture, 4), 24, kTolerance));
}

TEST_F(LifeCycleTest, FrameWithoutAnInputFailsAndTheInstanceCarriesOn) {
    runner::EffectSession* session = startSession({0, 0, 32, 20});
    ASSERT_NE(session, nullptr);
    const FFInstanceID effect = session->instance();
    setParameter(effect, "Hits", 0.0f);
    const Picture picture = opaqueGradient(32, 20);
    render(*session, picture, 0);
    FFGLTextureStruct texture = session->input().record();
    const FFUInt32 fbo = session->framebuffer().name();

    const std::array<FFGLTextureStruct*, 1> nullFirst = {nullptr};
    ProcessOpenGLStruct nullArray{1, nullptr, fbo};
    // Each bad record is wrong in one respect only: noInputs has a valid array but a count of 0,
    // nullArray has a count of 1 but no array.
    FFGLTextureStruct* inputs[] = {&texture};
    ProcessOpenGLStruct noInputs{0, inputs, fbo};
    struct Case {
        const char* what;
        FFMixed record;
    };
    const Case cases[] = {{"no process record", ffPointer(nullptr)},
                          {"zero inputs", ffPointer(&noInputs)},
                          {"null input array", ffPointer(&nullArray)}};
    int frame = 1;
    // A good frame follows each refused call. The cases use up frames 1 to 3, leaving 4 for the
    // check after the null first input.
    for (const Case& c : cases) {
        EXPECT_EQ(driver().call(ffgl::kProcessOpenGL, c.record, effect).UIntValue, ffgl::kFail)
            << c.what;
        EXPECT_TRUE(picturesNear(picture, render(*session, picture, frame++), 32, kTolerance))
            << "after " << c.what;
    }
    EXPECT_EQ(driver().process(effect, nullFirst, fbo), ffgl::kFail) << "null first input";
    EXPECT_TRUE(picturesNear(picture, render(*session, picture, frame), 32, kTolerance));
}

}  // namespace
}  // namespace hosttest
