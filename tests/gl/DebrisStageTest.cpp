// The debris stage of one instance: gating, the frame's passes into the output framebuffer with
// the host's state kept, pieces that survive a change of size, a release that starts them dead,
// and the one failure latch of the three programs.
#include <string>
#include <utility>

#include "debris/DebrisStage.h"
#include "tests/gl/DebrisTest.h"

namespace gltest {
namespace {

using framework::Material;
constexpr Material kAutoLight = Material::Light;

debris::DebrisSettings material(float option, float amount) {
    return debris::resolveDebrisSettings(
        {.debris = amount, .collide = 1.0f, .ground = 1.0f, .material = option, .inertia = 1.0f},
        kAutoLight);
}

debris::DebrisSettings sparks(float amount) {
    return material(9.0f, amount);
}

// Big soft puffs that show at any size.
debris::DebrisSettings gasFire() {
    return material(7.0f, 1.0f);
}

int livingPieces(const debris::DebrisTargets& targets) {
    int alive = 0;
    for (const Pixel& p : readTarget(targets.Current().state[1])) alive += p[0] > 0.0f;
    return alive;
}

class DebrisStageTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(quad_.Initialise());
    }
    void TearDown() override {
        stage_.Clean();
        quad_.Release();
        GLTest::TearDown();
    }

    // One frame as the pipeline runs it: gating, a main pass that draws an opaque subject of one
    // colour on the left half of the source target and leaves the right half transparent (with
    // every channel written), then the debris passes into `out`.
    bool frame(const debris::DebrisSettings& settings, int width, int height, Target& out) {
        const framework::RenderTarget* source = stage_.PrepareSource(settings, width, height);
        if (source == nullptr) return false;
        EXPECT_EQ(source->GetWidth(), width);
        EXPECT_EQ(source->GetHeight(), height);
        GLint previous = 0;
        GLboolean mask[4];
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glBindFramebuffer(GL_FRAMEBUFFER, source->GetFBOID());
        glViewport(0, 0, width, height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width / 2, height);
        glClearColor(kFill[0], kFill[1], kFill[2], kFill[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return stage_.Run({.settings = settings,
                           .step = 1.0f / 60.0f,
                           .physicsField = phys_.texture.texture(),
                           .maskField = mask_.texture.texture(),
                           .motionField = 0,
                           .outputFramebuffer = out.framebuffer(),
                           .outputViewport = {0, 0, out.width(), out.height()},
                           .quad = quad_});
    }

    static constexpr Pixel kFill{0.6f, 0.4f, 0.2f, 1.0f};
    debris::DebrisStage stage_;
    ffglex::FFGLScreenQuad quad_;
    // Pieces are born everywhere: on the outline, under a fast body.
    Picture mask_{CpuImage(8, 8, {1.0f, 0.5f, 0.5f, 1.0f})};
    Picture phys_{CpuImage(8, 8, {0.3f, 0.1f, 0.0f, 0.0f})};
};

TEST_F(DebrisStageTest, OffFramesPrepareNothing) {
    EXPECT_EQ(stage_.PrepareSource(sparks(0.001f), 32, 18), nullptr);
    EXPECT_EQ(
        stage_.PrepareSource(
            debris::resolveDebrisSettings({1.0f, 1.0f, 1.0f, 0.0f, 1.0f}, kAutoLight), 32, 18),
        nullptr);
    EXPECT_EQ(stage_.PrepareSource(sparks(1.0f), 0, 18), nullptr);
    EXPECT_FALSE(stage_.GetTargets().IsAllocated());
    EXPECT_FALSE(stage_.HasFailed());
}

TEST_F(DebrisStageTest, FramesDrawIntoTheOutputWithTheHostStateKept) {
    Target out(96, 54);
    // A host that left blending on and another framebuffer bound.
    Target hostBound(4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, hostBound.framebuffer());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_SRC_ALPHA);
    glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_MIN);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(frame(gasFire(), 96, 54, out));

    // Blending as the host set it, on every draw buffer the pieces' layers use.
    for (GLuint buffer = 0; buffer < 4; ++buffer) {
        SCOPED_TRACE(buffer);
        EXPECT_TRUE(glIsEnabledi(GL_BLEND, buffer));
        const std::pair<GLenum, GLint> expected[] = {
            {GL_BLEND_SRC_RGB, GL_ONE},
            {GL_BLEND_DST_RGB, GL_ONE},
            {GL_BLEND_SRC_ALPHA, GL_ZERO},
            {GL_BLEND_DST_ALPHA, GL_SRC_ALPHA},
            {GL_BLEND_EQUATION_RGB, GL_FUNC_REVERSE_SUBTRACT},
            {GL_BLEND_EQUATION_ALPHA, GL_MIN}};
        for (const auto& [name, value] : expected) {
            GLint actual = 0;
            glGetIntegeri_v(name, buffer, &actual);
            EXPECT_EQ(actual, value) << std::hex << name;
        }
    }
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[1]);
    GLint draw = 0, read = 0, program = 0, unit = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(draw), hostBound.framebuffer());
    EXPECT_EQ(static_cast<GLuint>(read), hostBound.framebuffer());
    EXPECT_EQ(program, 0);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(viewport[2], 96);
    EXPECT_EQ(viewport[3], 54);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    EXPECT_GT(livingPieces(stage_.GetTargets()), 0);
    EXPECT_EQ(stage_.GetFrameCounter(), 8u);
    EXPECT_NEAR(stage_.GetClock(), 8.0f / 60.0f, 1e-5f);
    // The output replaced what was there (written with every channel, without blending): the
    // subject where no piece covers it, pieces flying off over the transparent right half.
    const Pixel fill{153.0f / 255.0f, 102.0f / 255.0f, 51.0f / 255.0f, 1.0f};
    const std::vector<Pixel> picture = out.read();
    int subject = 0, pieces = 0;
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 96; ++x) {
            const Pixel& p = picture[static_cast<size_t>(y * 96 + x)];
            if (x < 48) subject += pixelNear(p, fill, 1e-5f);
            if (x >= 48) pieces += p[3] > 0.0f;
        }
    EXPECT_GT(subject, 48 * 54 / 2);
    EXPECT_GT(pieces, 0);
}

TEST_F(DebrisStageTest, PiecesSurviveASizeChangeAndStartDeadAfterARelease) {
    Target out(40, 24), larger(64, 36);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(frame(sparks(1.0f), 40, 24, out));
    const std::vector<Pixel> before = readTarget(stage_.GetTargets().Current().state[0]);
    ASSERT_GT(livingPieces(stage_.GetTargets()), 0);

    ASSERT_NE(stage_.PrepareSource(sparks(1.0f), 64, 36), nullptr);
    const std::vector<Pixel> after = readTarget(stage_.GetTargets().Current().state[0]);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_PIXEL_NEAR(after[i], before[i], 0.0f);
    ASSERT_TRUE(frame(sparks(1.0f), 64, 36, larger));
    EXPECT_GT(livingPieces(stage_.GetTargets()), 0);

    stage_.Clean();
    stage_.Clean();
    EXPECT_FALSE(stage_.GetTargets().IsAllocated());
    ASSERT_NE(stage_.PrepareSource(sparks(1.0f), 64, 36), nullptr);
    EXPECT_EQ(livingPieces(stage_.GetTargets()), 0);
    EXPECT_EQ(stage_.GetFrameCounter(), 5u);
}

class DebrisStageProgramsTest : public GLTest {};

TEST_F(DebrisStageProgramsTest, ACompileFailureLatchesEveryDebrisProgramUntilFree) {
    debris::DebrisPrograms programs;
    debris::DebrisPrograms::Texts broken = debris::DebrisPrograms::FixedTexts();
    const std::string piecesText = std::string(broken.pieces) + "float x = ;\n";
    broken.pieces = piecesText;
    // Leaf Paper compiles; the broken text fails for the next material and frees every program.
    EXPECT_TRUE(programs.Ensure(Material::LeafPaper));
    EXPECT_FALSE(programs.Ensure(Material::GasFire, broken));
    EXPECT_TRUE(programs.HasFailed());
    EXPECT_FALSE(programs.simulation.IsReady());
    EXPECT_FALSE(programs.composite.IsReady());
    EXPECT_FALSE(programs.Pieces(Material::LeafPaper).IsReady());
    EXPECT_FALSE(programs.Ensure(Material::LeafPaper));  // latched: not even the good texts
    programs.Free();
    EXPECT_FALSE(programs.HasFailed());
    EXPECT_TRUE(programs.Ensure(Material::GasFire));
    EXPECT_TRUE(programs.IsReady(Material::GasFire));
    EXPECT_FALSE(programs.Pieces(Material::LeafPaper).IsReady());  // each material's on first use
    programs.Free();
}

}  // namespace
}  // namespace gltest
