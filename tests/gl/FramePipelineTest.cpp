// The frame pipeline's wiring seen from inside the process: which pool targets instances share,
// which passes a scope runs, and the bindings Render itself leaves behind on every path.
#include <initializer_list>
#include <vector>

#include "framework/SharedTargetPool.h"
#include "pipeline/FieldSet.h"
#include "pipeline/InputStabiliser.h"
#include "tests/FramePaths.h"
#include "tests/ParameterTable.h"
#include "tests/gl/ProbeTest.h"

namespace gltest {
namespace {

using FramePipelineTest = ProbeTest;

// Wide, so that the analysis fields stay small (480 x 80).
constexpr FFGLViewportStruct kWide{0, 0, 96, 16};

const framework::RenderTarget& currentMaskField(const ProbeEffect& effect) {
    return effect.GetPipeline().GetFields().mask.Current();
}

TEST_F(FramePipelineTest, InstancesAtOneScaleAndSizeShareOneScaledOutputTarget) {
    const Pixel colour = {0.5f, 0.4f, 0.3f, 1.0f};
    Target input(96, 16);
    Target output(96, 16);
    input.upload(uniformPicture(96, 16, colour));
    const size_t entriesBefore = framework::SharedTargetPool::EntryCount();
    ProbeEffect* first = instantiate(kWide);
    ProbeEffect* second = instantiate(kWide);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (ProbeEffect* effect : {first, second}) {
        setParameter(effect, "Render_Scale", testparams::optionValue("Render_Scale", "75%"));
        setParameter(effect, "Hits", 0.0f);
        EXPECT_EQ(process(effect, input, output, kWide), ffgl::kSuccess);
        // 96 x 16 at 0.75 is 72 x 12, raised to the 16-row minimum.
        EXPECT_EQ(effect->GetPipeline().GetScaledOutputSize(), (pipeline::Size{72, 16}));
    }
    EXPECT_EQ(framework::SharedTargetPool::EntryCount(), entriesBefore + 1);

    deinstantiate(first);
    EXPECT_EQ(framework::SharedTargetPool::EntryCount(), entriesBefore + 1);
    // The survivor still draws through the shared target: the opaque picture fills its output.
    glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer());
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(process(second, input, output, kWide), ffgl::kSuccess);
    const std::vector<Pixel> picture = output.read();
    for (size_t i = 0; i < picture.size(); ++i)
        EXPECT_PIXEL_NEAR(picture[i], colour, 2.5f / 255.0f) << "pixel " << i;

    deinstantiate(second);
    EXPECT_EQ(framework::SharedTargetPool::EntryCount(), entriesBefore);
}

TEST_F(FramePipelineTest, FullFrameScopeRunsNoStabiliserUnlessMotionRevealAsksForIt) {
    // A fully transparent input: the alpha mask is 0 everywhere, the full-frame mask 1.
    Target input(96, 16);
    Target output(96, 16);
    input.upload(uniformPicture(96, 16, {0.0f, 0.0f, 0.0f, 0.0f}));
    ProbeEffect* effect = instantiate(kWide);
    ASSERT_NE(effect, nullptr);
    const pipeline::InputStabiliser& stabiliser = effect->GetPipeline().GetStabiliser();

    // "Person" with Edge_Smooth 0.8 (the defaults) stabilises.
    ASSERT_EQ(process(effect, input, output, kWide), ffgl::kSuccess);
    EXPECT_TRUE(stabiliser.IsOn());
    for (const Pixel& texel : readTarget(currentMaskField(*effect))) ASSERT_EQ(texel[0], 0.0f);

    // "Full Frame": no stabiliser and mask mode 2. The mask smoothing is still warming up, so the
    // field is this frame's raw mask.
    setParameter(effect, "Scope", 0.0f);
    ASSERT_EQ(process(effect, input, output, kWide), ffgl::kSuccess);
    EXPECT_FALSE(stabiliser.IsOn());
    for (const Pixel& texel : readTarget(currentMaskField(*effect)))
        ASSERT_TRUE(pixelNear(texel, {1.0f, 1.0f, 1.0f, 0.0f}, 1e-3f));

    // Motion reveal needs stabilised frames whatever the scope.
    setParameter(effect, "Motion_Mode", 1.0f);
    ASSERT_EQ(process(effect, input, output, kWide), ffgl::kSuccess);
    EXPECT_TRUE(stabiliser.IsOn());
}

// Without the dispatcher's guard: Render leaves unit 1 active, nothing bound on any unit, no
// program in use, and the host's draw and read framebuffers and its viewport as they were, on
// every way the picture can reach the host.
TEST_F(FramePipelineTest, RenderLeavesUnitOneActiveAndRestoresItsBindingsOnEveryPath) {
    const FFGLViewportStruct offset{4, 2, 96, 16};
    Target input(96, 16);
    Target host(100, 18);
    Target hostReadSide(8, 8);
    input.upload(uniformPicture(96, 16, {0.3f, 0.5f, 0.2f, 1.0f}));
    ProbeEffect* effect = instantiate(offset);
    ASSERT_NE(effect, nullptr);

    for (const testpaths::FramePath& path : testpaths::kFramePaths) {
        SCOPED_TRACE(path.name);
        setParameter(effect, "Render_Scale", path.renderScale);
        setParameter(effect, "Motion_Mode", path.motionMode);
        setParameter(effect, "Scope", path.scope);
        setParameter(effect, "Studio_3D", path.studio3D);
        setParameter(effect, "Material", path.material);
        setParameter(effect, "Debris", path.debris);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, hostReadSide.framebuffer());
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(process(effect, input, host, offset, Route::Unguarded), ffgl::kSuccess);
        expectNoGLError(path.name);

        GLint value = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
        EXPECT_EQ(value, GL_TEXTURE1);
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
        EXPECT_EQ(static_cast<GLuint>(value), host.framebuffer());
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &value);
        EXPECT_EQ(static_cast<GLuint>(value), hostReadSide.framebuffer());
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{4, 2, 96, 16}));
        for (GLenum unit = 0; unit < 16; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
            EXPECT_EQ(value, 0) << "unit " << unit;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace
}  // namespace gltest
