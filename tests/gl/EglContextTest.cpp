// The headless host's contexts share one EGL display: a context that goes must leave the others on
// that display working.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include "runner/host/EglContext.h"

namespace {

TEST(EglContextTest, AContextKeepsWorkingWhenAnotherOnTheDisplayGoes) {
    runner::EglContext first;
    ASSERT_TRUE(first.create()) << first.error();
    {
        // The inner scope ends the second context's life before the first one draws, so whatever
        // its destructor does to the shared display has already happened.
        runner::EglContext second;
        ASSERT_TRUE(second.create()) << second.error();
    }
    // Creating and destroying the second context may have changed which context is current, and
    // the GL calls below act on the current one.
    ASSERT_TRUE(first.makeCurrent());

    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, 1, 1);
    glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<GLubyte, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // Each clear value falls on a whole 8-bit level (0.2 x 255 = 51, 0.8 x 255 = 204), so the
    // comparison needs no tolerance.
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{51, 102, 153, 204}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
