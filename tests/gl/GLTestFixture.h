// Shared fixture of the GL tests: one headless 4.1 core context for the whole binary, programs from
// texts in one line, small float targets, a full-screen draw and read-back, pixel comparisons.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/FFGLScreenQuad.h"

namespace gltest {

using Pixel = std::array<float, 4>;

// The full-screen vertex program the framework's passes use: uv 0..1 from the bottom left.
std::string_view fullscreenVertexText();

// Compiles and links; on failure records a test failure with the info log and returns 0.
GLuint buildProgram(std::string_view vertexText, std::string_view fragmentText);

// An RGBA32F (or other format) texture with its framebuffer, deleted with the object.
class Target {
public:
    Target(int width, int height, GLenum internalFormat = GL_RGBA32F);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Uploads w*h RGBA float texels, bottom row first.
    void upload(const std::vector<Pixel>& texels);
    std::vector<Pixel> read() const;
    Pixel at(int x, int y) const;

    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    GLuint texture_ = 0, framebuffer_ = 0;
};

class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Draws the full-screen quad (position at attribute 0, uv at attribute 1) with `program` into
    // `target`; the caller has set the program's uniforms (program is in use when `setup` runs).
    template <typename Setup>
    void draw(GLuint program, Target& target, Setup&& setup) {
        glUseProgram(program);
        setup();
        drawQuad(target);
        glUseProgram(0);
    }
    // The same into two targets of one size at once (colour outputs 0 and 1).
    template <typename Setup>
    void drawPair(GLuint program, Target& first, Target& second, Setup&& setup) {
        glUseProgram(program);
        setup();
        drawQuadPair(first, second);
        glUseProgram(0);
    }
    void draw(GLuint program, Target& target) {
        draw(program, target, [] {});
    }
    // Binds `texture` to `unit` and points `sampler` of the program in use at it.
    static void bindTexture(GLuint program, const char* sampler, int unit, GLuint texture);
    static void setFloat(GLuint program, const char* name, float v);
    static void setVec2(GLuint program, const char* name, float x, float y);
    static void setVec4(GLuint program, const char* name, float x, float y, float z, float w);

private:
    void drawQuad(Target& target);
    void drawQuadPair(Target& first, Target& second);
    ffglex::FFGLScreenQuad quad_;
};

void expectNoGLError(const char* where);

// Every channel of `actual` within `tolerance` of `expected`; the message shows both pixels.
::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected, float tolerance);

}  // namespace gltest

// Streams like any expectation: EXPECT_PIXEL_NEAR(a, e, 1e-3f) << "at " << x;
#define EXPECT_PIXEL_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(::gltest::pixelNear((actual), (expected), (tolerance)))
