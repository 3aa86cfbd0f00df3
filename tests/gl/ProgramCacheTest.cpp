// Programs compiled from the same texts in one context are one GL program, freed with its last
// holder; compile errors are reported with the info log and leave nothing behind.
#include <gtest/gtest.h>

#include "sdk/FFGLShader.h"
#include "tests/gl/GLTestFixture.h"

namespace {

// `level` feeds all four output channels, so the linker keeps it as an active uniform and a value
// set on it can be read from any channel.
constexpr const char* kFragment = R"(#version 410 core
in vec2 uv;
out vec4 fragColor;
uniform float level;
void main() { fragColor = vec4(level); }
)";

class ProgramCacheTest : public gltest::GLTest {};

TEST_F(ProgramCacheTest, SameTextsShareOneProgramUntilTheLastFree) {
    ffglex::FFGLShader first, second, other;
    ASSERT_TRUE(first.Compile(gltest::fullscreenVertexText(), kFragment));
    ASSERT_TRUE(second.Compile(gltest::fullscreenVertexText(), kFragment));
    // The added newline leaves the GLSL meaning alone but changes the text, so sharing must go by
    // the text itself.
    ASSERT_TRUE(other.Compile(gltest::fullscreenVertexText(), std::string(kFragment) + "\n"));
    EXPECT_EQ(first.GetGLID(), second.GetGLID());
    EXPECT_NE(first.GetGLID(), other.GetGLID());

    const GLuint shared = first.GetGLID();
    first.FreeGLResources();
    EXPECT_FALSE(first.IsReady());
    // The first holder is empty by now, yet the program has to live on for `second`; only the next
    // free may delete it.
    EXPECT_TRUE(glIsProgram(shared));
    second.FreeGLResources();
    EXPECT_FALSE(glIsProgram(shared));
    other.FreeGLResources();
    first.FreeGLResources();  // a second free of an empty wrapper is harmless
}

TEST_F(ProgramCacheTest, UniformSettersReachTheProgramInUse) {
    ffglex::FFGLShader program;
    ASSERT_TRUE(program.Compile(gltest::fullscreenVertexText(), kFragment));
    gltest::Target target(2, 2);
    // glUniform calls act on the program in use, so it is made current before the setters run.
    glUseProgram(program.GetGLID());
    program.Set("level", 0.25f);
    program.Set("missing", 1.0f);  // ignored
    glUseProgram(0);
    draw(program.GetGLID(), target);
    EXPECT_PIXEL_NEAR(target.at(1, 1), (gltest::Pixel{0.25f, 0.25f, 0.25f, 0.25f}), 1e-6f);
    program.FreeGLResources();
}

TEST_F(ProgramCacheTest, ACompileErrorIsOneLineWithTheInfoLog) {
    ffglex::FFGLShader program;
    testing::internal::CaptureStdout();
    const bool compiled =
        program.Compile(gltest::fullscreenVertexText(), "#version 410 core\nvoid main() { x; }\n");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(compiled);
    EXPECT_FALSE(program.IsReady());
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(printed.rfind("Fragment Shader error: ", 0), 0u) << printed;
    // The first newline must also be the last character, so a multi-line info log has to be folded
    // into one line.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    // Being longer than the prefix and newline alone proves that some log text was printed between
    // them.
    EXPECT_GT(printed.size(), std::string("Fragment Shader error: \n").size());

    testing::internal::CaptureStdout();
    // Here the fragment text is valid, so the message has to name the vertex stage.
    EXPECT_FALSE(program.Compile("#version 410 core\nvoid main() { y; }\n", kFragment));
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Vertex Shader error: ", 0), 0u);
}

TEST_F(ProgramCacheTest, EmptyTextsFailAtOnce) {
    ffglex::FFGLShader program;
    EXPECT_FALSE(program.Compile("", kFragment));
    EXPECT_FALSE(program.Compile(gltest::fullscreenVertexText(), ""));
    EXPECT_FALSE(program.IsReady());
}

}  // namespace
