/*
 * Builds test programs, draws them into textures and reads the texels back, all on one context
 * that is created on first use. Suite set-up creates that context, and each test's SetUp makes it
 * current before it loads the quad; targets and programs need it current too. A draw goes through
 * drawQuad or drawQuadPair, after which Target::read hands the result to the comparisons. These
 * helpers reset the framebuffer bindings they change to 0 instead of restoring the earlier ones,
 * while textures bound through bindTexture stay on their units.
 */
#include "tests/gl/GLTestFixture.h"

#include <cmath>
#include <cstdlib>

#include "glsl/fullscreen_vert.h"
#include "runner/host/EglContext.h"

namespace gltest {

namespace {

// Kept until the process ends, with the GL driver loaded, so that the leak checker of the
// sanitiser build can still name every allocation it reports.
runner::EglContext& sharedContext() {
    // The initialiser runs on the first call only; later calls return the same context.
    static runner::EglContext* context = [] {
        auto* made = new runner::EglContext;
        if (!made->create()) {
            // A missing context fails the run: GL behaviour must be tested, never skipped.
            std::fprintf(stderr, "no GL context: %s\n", made->error().c_str());
            std::abort();
        }
        return made;
    }();
    return *context;
}

GLuint compileStage(GLenum stage, std::string_view text) {
    const GLuint shader = glCreateShader(stage);
    const char* source = text.data();
    // The length is passed because a string_view need not end in a null character.
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ADD_FAILURE() << "shader compile failed: " << log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string_view fullscreenVertexText() {
    return glsl::fullscreen_vert;
}

GLuint buildProgram(std::string_view vertexText, std::string_view fragmentText) {
    // Both stages compile before either result is checked, so one run reports the errors of both.
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexText);
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentText);
    if (vs == 0 || fs == 0) {
        // glDeleteShader ignores 0, so the stage that did compile is freed without a separate
        // test.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // The quad supplies position at 0 and uv at 1.
    glBindAttribLocation(program, 0, "vPosition");
    glBindAttribLocation(program, 1, "vUV");
    glLinkProgram(program);
    // A shader deleted while attached is only marked; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ADD_FAILURE() << "program link failed: " << log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

Target::Target(int width, int height, GLenum internalFormat) : width_(width), height_(height) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // A fatal ASSERT returns from its function and cannot be used in a constructor, so this check
    // is non-fatal.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Target::~Target() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void Target::upload(const std::vector<Pixel>& texels) {
    // Returning here keeps glTexSubImage2D from reading past the end of a short vector; the
    // calling test still continues.
    ASSERT_EQ(texels.size(), static_cast<size_t>(width_ * height_));
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<Pixel> Target::read() const {
    std::vector<Pixel> texels(static_cast<size_t>(width_ * height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, texels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return texels;
}

Pixel Target::at(int x, int y) const {
    // Rows start at the bottom, so (1, 2) in a target 4 wide is index 9. Each call reads back the
    // whole target; call read() once when checking many texels.
    return read()[static_cast<size_t>(y * width_ + x)];
}

void GLTest::SetUpTestSuite() {
    sharedContext();
}

void GLTest::SetUp() {
    ASSERT_TRUE(sharedContext().makeCurrent());
    ASSERT_TRUE(quad_.Initialise());
}

void GLTest::TearDown() {
    // The quad is released first, so the error check also covers its release.
    quad_.Release();
    expectNoGLError("end of test");
}

void GLTest::drawQuad(Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, target.width(), target.height());
    quad_.Draw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLTest::drawQuadPair(Target& first, Target& second) {
    GLuint framebuffer = 0;
    // Each Target's own framebuffer has a single attachment, so a temporary one joins the two
    // textures.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first.texture(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second.texture(),
                           0);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A new framebuffer enables only colour attachment 0; without this call the second output
    // would be discarded. The setting belongs to the framebuffer and goes with it.
    glDrawBuffers(2, buffers);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, first.width(), first.height());
    quad_.Draw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

void GLTest::bindTexture(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
    // The location comes from `program`, but the value goes to the program in use, so they must be
    // the same. A misspelled name is ignored silently.
    glUniform1i(glGetUniformLocation(program, sampler), unit);
}

void GLTest::setFloat(GLuint program, const char* name, float v) {
    glUniform1f(glGetUniformLocation(program, name), v);
}

void GLTest::setVec2(GLuint program, const char* name, float x, float y) {
    glUniform2f(glGetUniformLocation(program, name), x, y);
}

void GLTest::setVec4(GLuint program, const char* name, float x, float y, float z, float w) {
    glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}

void expectNoGLError(const char* where) {
    // glGetError also clears the flag it returns, so an error reported here is not reported again
    // by a later check.
    const GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "GL error 0x" << std::hex << error << " at " << where;
}

::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected, float tolerance) {
    for (size_t c = 0; c < actual.size(); ++c) {
        // The negated comparison makes NaN fail, since a comparison with NaN is false; testing for
        // `> tolerance` would let it pass.
        if (!(std::fabs(actual[c] - expected[c]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                   << actual[3] << ") differs from (" << expected[0] << ", " << expected[1] << ", "
                   << expected[2] << ", " << expected[3] << ") in channel " << c << " by more than "
                   << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gltest
