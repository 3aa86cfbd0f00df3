// Whichever way a frame takes through the pipeline, the host finds its GL state as it left it:
// both framebuffer bindings, the offset viewport, its program, its active unit and its textures.
#include <GL/glew.h>

#include <array>
#include <span>

#include "PluginHost.h"
#include "runner/GLStateSnapshot.h"
#include "tests/FramePaths.h"

namespace hosttest {
namespace {

class HostStateOnEveryPathTest : public PluginTest {
protected:
    // Away from the framebuffer's corner, as in a host's composition.
    static constexpr FFGLViewportStruct kViewport{8, 4, 96, 16};

    // A host in the middle of its own work: a program in use, textures on units 0, 2 and 5,
    // unit 3 active, and reading from another framebuffer than the one it hands the effect.
    void enterHostWork(GLuint drawFramebuffer, const FFGLViewportStruct& viewport) const {
        glUseProgram(program_);
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE0 + kUnits[i]);
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
        }
        glActiveTexture(GL_TEXTURE3);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readSide_.name());
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                   static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    }
    void leaveHostWork() {
        glUseProgram(0);
        for (GLuint unit : kUnits) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // One process call made in the middle of the host's work; the host's state must be as it
    // was afterwards, with no GL error.
    void expectHostStateKept(runner::EffectSession& session,
                             std::span<FFGLTextureStruct* const> inputs, FFUInt32 expected) {
        const FFUInt32 host = session.framebuffer().name();
        enterHostWork(host, kViewport);
        const runner::GLStateSnapshot before = runner::GLStateSnapshot::capture();
        EXPECT_EQ(driver().process(session.instance(), inputs, host), expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const runner::GLStateSnapshot after = runner::GLStateSnapshot::capture();
        EXPECT_TRUE(before == after) << before.describeDifference(after);
        leaveHostWork();
    }

    void SetUp() override {
        PluginTest::SetUp();
        const char* text = "#version 410 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
        program_ = glCreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &text);
        glGenTextures(3, textures_.data());
        ASSERT_TRUE(readSide_.allocate(4, 4));
    }
    void TearDown() override {
        leaveHostWork();
        glDeleteProgram(program_);
        glDeleteTextures(3, textures_.data());
        readSide_.release();
        input_.release();
        PluginTest::TearDown();
    }

    static constexpr std::array<GLuint, 3> kUnits = {0, 2, 5};
    GLuint program_ = 0;
    std::array<GLuint, 3> textures_{};
    runner::HostFramebuffer readSide_;
    runner::HostTexture input_;
};

TEST_F(HostStateOnEveryPathTest, ProcessCallsRestoreTheHostStateOnEveryPath) {
    runner::EffectSession* session = startSession(kViewport);
    ASSERT_NE(session, nullptr);
    ASSERT_NE(program_, 0u) << "the host's own program did not link";
    input_.allocate(96, 16, 128, 64);
    input_.upload(opaqueGradient(96, 16));
    FFGLTextureStruct record = input_.record();
    const std::array<FFGLTextureStruct*, 1> oneInput = {&record};

    for (const testpaths::FramePath& path : testpaths::kFramePaths) {
        SCOPED_TRACE(path.name);
        setParameter(session->instance(), "Render_Scale", path.renderScale);
        setParameter(session->instance(), "Motion_Mode", path.motionMode);
        setParameter(session->instance(), "Scope", path.scope);
        // The first frame of a path allocates its targets, the second runs in the steady state.
        for (int frame = 0; frame < 2; ++frame)
            expectHostStateKept(*session, oneInput, ffgl::kSuccess);
    }
    SCOPED_TRACE("failing frame without input");
    expectHostStateKept(*session, {}, ffgl::kFail);
}

}  // namespace
}  // namespace hosttest
