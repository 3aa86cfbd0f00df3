// What a host's resize does to the targets that follow the viewport: the analysis fields keep
// their targets and history while the aspect ratio stays and restart when it changes; the echo
// targets follow every size and restart empty while the capture timing runs on.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "pipeline/FieldSet.h"
#include "sdk/PluginDispatcher.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

using ViewportResizeTest = ProbeTest;

// An opaque grey that survives the stabiliser's 8-bit targets exactly.
Pixel grey(int level) {
    const float v = static_cast<float>(level) / 255.0f;
    return {v, v, v, 1.0f};
}

std::vector<GLuint> fieldTextures(const pipeline::FieldSet& fields) {
    std::vector<GLuint> names = {fields.rawMask[0].GetTextureID(), fields.rawMask[1].GetTextureID(),
                                 fields.inertia.GetTextureID()};
    for (const framework::PingPong<framework::RenderTarget>* pair : {&fields.mask, &fields.motion})
        for (const framework::RenderTarget* target : {&pair->Current(), &pair->Next()})
            names.push_back(target->GetTextureID());
    for (int output : {pipeline::FieldSet::kSpringOutput, pipeline::FieldSet::kPhysicsOutput})
        for (const framework::RenderTarget* target :
             {&fields.physics.Current().outputs[output], &fields.physics.Next().outputs[output]})
            names.push_back(target->GetTextureID());
    std::sort(names.begin(), names.end());  // which side is current changes every frame
    return names;
}

// The fields are uniform for a uniform input; their centre texel stands for all of them.
Pixel centreTexel(const framework::RenderTarget& target) {
    const std::vector<Pixel> texels = readTarget(target);
    return texels[static_cast<size_t>(target.GetHeight() / 2 * target.GetWidth() +
                                      target.GetWidth() / 2)];
}

class ViewportResizeFieldTest : public ViewportResizeTest {
protected:
    // One frame of a uniform grey input at a small GL viewport; the recorded viewport alone sets
    // the field size. Returns the luma the mask field holds (a) and this frame's raw motion (g).
    struct Fields {
        float luma;
        float rawMotion;
    };
    Fields frame(ProbeEffect* effect, int level) {
        Target input(32, 18);
        const Target output(32, 18);
        input.upload(uniformPicture(32, 18, grey(level)));
        EXPECT_EQ(process(effect, input, output, {0, 0, 32, 18}), ffgl::kSuccess);
        const pipeline::FieldSet& fields = effect->GetPipeline().GetFields();
        return {centreTexel(fields.mask.Current())[3], centreTexel(fields.motion.Current())[1]};
    }
};

TEST_F(ViewportResizeFieldTest, SameAspectKeepsTheFieldTargetsAndAnAspectChangeRestartsThem) {
    ProbeEffect* effect = instantiate({0, 0, 1920, 1080});
    ASSERT_NE(effect, nullptr);
    const pipeline::FieldSet& fields = effect->GetPipeline().GetFields();
    for (int i = 0; i < 3; ++i) frame(effect, 102);  // past the two warm-up frames
    EXPECT_EQ(fields.GetSize(), (pipeline::Size{480, 270}));
    const std::vector<GLuint> before = fieldTextures(fields);

    // 1280 x 720 has the same field size: same targets, and the temporal passes go on. A luma
    // step of 0.1 is smoothed (not taken at once) and counts as motion.
    resize(effect, {0, 0, 1280, 720});
    Fields after = frame(effect, 128);
    EXPECT_EQ(fields.GetSize(), (pipeline::Size{480, 270}));
    EXPECT_EQ(fieldTextures(fields), before);
    EXPECT_GT(after.luma, 102.0f / 255.0f + 0.01f);
    EXPECT_LT(after.luma, 128.0f / 255.0f - 0.02f);
    EXPECT_GT(after.rawMotion, 0.1f);

    // 1280 x 640 changes the field height: every field target is made again at 480 x 240 and
    // the next two frames take the raw field without history and see no motion.
    resize(effect, {0, 0, 1280, 640});
    for (int level : {153, 179}) {
        SCOPED_TRACE(level);
        after = frame(effect, level);
        EXPECT_NEAR(after.luma, static_cast<float>(level) / 255.0f, 2e-3f);
        EXPECT_EQ(after.rawMotion, 0.0f);
    }
    EXPECT_EQ(fields.GetSize(), (pipeline::Size{480, 240}));
    for (const framework::RenderTarget* target :
         {&fields.rawMask[0], &fields.rawMask[1], &fields.mask.Next(), &fields.motion.Next(),
          &fields.physics.Next().outputs[pipeline::FieldSet::kPhysicsOutput],
          &fields.physics.Next().outputs[pipeline::FieldSet::kSpringOutput]}) {
        EXPECT_EQ(target->GetWidth(), 480);
        EXPECT_EQ(target->GetHeight(), 240);
    }
    // The inertia field is reduced by four on each side.
    for (const framework::RenderTarget* target : {&fields.inertia, &fields.inertiaScratch}) {
        EXPECT_EQ(target->GetWidth(), 120);
        EXPECT_EQ(target->GetHeight(), 60);
    }
    after = frame(effect, 204);
    EXPECT_LT(after.luma, 204.0f / 255.0f - 0.02f);
    EXPECT_GT(after.rawMotion, 0.1f);
}

TEST_F(ViewportResizeFieldTest, TheFieldStepRestartsWithTheFieldTargets) {
    ProbeEffect* effect = instantiate({0, 0, 1920, 1080});
    ASSERT_NE(effect, nullptr);
    const auto stepAt = [&](double hostTime) {
        EXPECT_EQ(ffglex::Dispatch(ffgl::kSetTime, ffPointer(&hostTime), effect).UIntValue,
                  ffgl::kSuccess);
        frame(effect, 128);
        return effect->GetPipeline().GetFieldStep();
    };
    EXPECT_FLOAT_EQ(stepAt(10.0), 1.0f / 60.0f);  // no earlier time
    EXPECT_FLOAT_EQ(stepAt(12.0), 1.0f / 15.0f);  // a jump of 2 s is clamped
    resize(effect, {0, 0, 1280, 640});            // new field height: the clock starts again
    EXPECT_FLOAT_EQ(stepAt(12.01), 1.0f / 60.0f);
    EXPECT_NEAR(stepAt(12.02), 0.01f, 1e-6f);
}

TEST_F(ViewportResizeTest, EchoTargetsFollowTheViewportAndCaptureTimingRunsOn) {
    const Pixel first = {0.2f, 0.4f, 0.6f, 1.0f};
    const Pixel second = {0.3f, 0.15f, 0.05f, 0.5f};  // half covering: an old echo would show
    Target smallInput(96, 16), smallOutput(96, 16);
    Target largeInput(128, 24), largeOutput(128, 24);
    smallInput.upload(uniformPicture(96, 16, first));
    largeInput.upload(uniformPicture(128, 24, second));
    ProbeEffect* effect = instantiate({0, 0, 96, 16});
    ASSERT_NE(effect, nullptr);

    setParameter(effect, "Interval", 1.0f);  // capture 1 stamps the picture
    ASSERT_EQ(process(effect, smallInput, smallOutput, {0, 0, 96, 16}), ffgl::kSuccess);
    const framework::RenderTarget& newest = effect->GetEcho().Current();
    EXPECT_EQ(newest.GetWidth(), 96);
    EXPECT_PIXEL_NEAR(centreTexel(newest), first, 1e-3f);

    // Interval 2: the next frame is capture 2 only if the count was not restarted by the resize.
    setParameter(effect, "Interval", 2.0f);
    resize(effect, {0, 0, 128, 24});
    ASSERT_EQ(process(effect, largeInput, largeOutput, {0, 0, 128, 24}), ffgl::kSuccess);
    EXPECT_EQ(effect->GetCaptureCount(), 2u);
    // The newest echo is the live picture over an empty echo; the other side was cleared.
    const struct {
        const char* name;
        const framework::RenderTarget& target;
        Pixel expected;
    } sides[] = {{"newest", effect->GetEcho().Current(), second},
                 {"older", effect->GetEcho().Next(), Pixel{0.0f, 0.0f, 0.0f, 0.0f}}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        EXPECT_EQ(side.target.GetWidth(), 128);
        EXPECT_EQ(side.target.GetHeight(), 24);
        for (const Pixel& texel : readTarget(side.target))
            ASSERT_TRUE(pixelNear(texel, side.expected, 1e-3f));
    }
}

}  // namespace
}  // namespace gltest
