// Render targets and the shared pool of render-size targets.
#include <gtest/gtest.h>

#include "framework/RenderTarget.h"
#include "framework/SharedTargetPool.h"
#include "sdk/ScopedBindings.h"
#include "tests/gl/GLTestFixture.h"

namespace {

class RenderTargetTest : public gltest::GLTest {};

// Texture parameters are queried through the binding point, so the texture is bound for the query.
// The active unit is left with no 2D texture, whatever it held before.
GLint textureParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

TEST_F(RenderTargetTest, AllocatesAFilteredClampedTextureWithItsFramebuffer) {
    // Each format gets a fresh target, because a held one refuses a new allocation.
    for (GLenum format : {GL_RGBA8, GL_RGBA16F, GL_RGBA32F}) {
        framework::RenderTarget target;
        ASSERT_TRUE(target.Allocate(7, 5, format));
        EXPECT_EQ(target.GetWidth(), 7);
        EXPECT_EQ(target.GetHeight(), 5);
        GLint internal = 0;
        // The internal format belongs to a mipmap level, not to the texture's parameters, so it
        // needs its own query on the bound texture.
        glBindTexture(GL_TEXTURE_2D, target.GetTextureID());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(static_cast<GLenum>(internal), format);
        EXPECT_EQ(textureParameter(target.GetTextureID(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(target.GetTextureID(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        target.Release();
        EXPECT_FALSE(target.IsAllocated());
        EXPECT_EQ(target.GetWidth(), 0);
        // A second release must find nothing left to free and do no harm.
        target.Release();
    }
}

TEST_F(RenderTargetTest, AllocatingAHeldTargetFailsWithoutTouchingIt) {
    framework::RenderTarget target;
    ASSERT_TRUE(target.Allocate(4, 4, GL_RGBA8));
    const GLuint framebuffer = target.GetFBOID();
    // Size and format both differ from the held ones, so any part of the refused request that got
    // through would show in the checks below.
    EXPECT_FALSE(target.Allocate(8, 8, GL_RGBA16F));
    EXPECT_EQ(target.GetFBOID(), framebuffer);
    EXPECT_EQ(target.GetWidth(), 4);
    EXPECT_EQ(target.GetInternalFormat(), GLenum(GL_RGBA8));
    target.Release();
}

TEST_F(RenderTargetTest, AllocationRestoresTheFramebuffersBoundBefore) {
    // Two different framebuffers on the draw and read points reveal an allocation that saves only
    // one binding and restores it to both.
    gltest::Target draw(2, 2), read(2, 2);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw.framebuffer());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read.framebuffer());
    framework::RenderTarget target;
    ASSERT_TRUE(target.Allocate(3, 3, GL_RGBA16F));
    GLint boundDraw = 0, boundRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
    EXPECT_EQ(static_cast<GLuint>(boundDraw), draw.framebuffer());
    EXPECT_EQ(static_cast<GLuint>(boundRead), read.framebuffer());
    // Unbinds both points before the target is released and the two framebuffers go out of scope.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.Release();
}

TEST_F(RenderTargetTest, PoolSharesOneTargetPerSizeAndKeepsItForTheLastHolder) {
    // The entry count belongs to the whole pool, not to this test, so later checks compare with
    // this baseline instead of with 0.
    const size_t before = framework::SharedTargetPool::EntryCount();
    framework::SharedTargetPool::Handle a, b, c;
    ASSERT_TRUE(framework::SharedTargetPool::Acquire(a, 32, 18));
    ASSERT_TRUE(framework::SharedTargetPool::Acquire(b, 32, 18));
    ASSERT_TRUE(framework::SharedTargetPool::Acquire(c, 16, 16));
    EXPECT_EQ(a.Target().GetFBOID(), b.Target().GetFBOID());
    EXPECT_NE(a.Target().GetFBOID(), c.Target().GetFBOID());
    EXPECT_EQ(a.Target().GetInternalFormat(), GLenum(GL_RGBA8));
    // Three handles but two sizes, hence two new entries: 32 x 18 shared by a and b, and 16 x 16
    // for c.
    EXPECT_EQ(framework::SharedTargetPool::EntryCount(), before + 2);

    const GLuint texture = b.Target().GetTextureID();
    framework::SharedTargetPool::Release(a);
    EXPECT_TRUE(a.IsEmpty());
    // b still holds the 32 x 18 entry, so releasing a may empty the handle but not delete the
    // texture.
    EXPECT_TRUE(glIsTexture(texture));
    // Asking again for the size already held keeps the same entry.
    ASSERT_TRUE(framework::SharedTargetPool::Acquire(b, 32, 18));
    EXPECT_EQ(b.Target().GetTextureID(), texture);
    // Moving a handle to another size drops its old entry.
    ASSERT_TRUE(framework::SharedTargetPool::Acquire(b, 16, 16));
    // b was the last holder of that size once a had let go, so the move frees the texture
    // immediately.
    EXPECT_FALSE(glIsTexture(texture));
    // The 16 x 16 entry already exists through c, so b joins it instead of allocating another.
    EXPECT_EQ(b.Target().GetFBOID(), c.Target().GetFBOID());
    framework::SharedTargetPool::Release(b);
    framework::SharedTargetPool::Release(c);
    // Releasing an empty handle has to be a no-op; the count must return to the baseline exactly.
    framework::SharedTargetPool::Release(c);
    EXPECT_EQ(framework::SharedTargetPool::EntryCount(), before);
}

TEST_F(RenderTargetTest, ClearToTransparentClearsTheWholeTargetAndKeepsTheViewport) {
    framework::RenderTarget target;
    ASSERT_TRUE(target.Allocate(3, 2, GL_RGBA16F));
    // A visible clear colour left by the caller shows whether the target is cleared with its own
    // transparent black or with whatever was set.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glViewport(1, 1, 1, 1);  // a caller's viewport smaller than the target
    target.ClearToTransparent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Elements 0 and 2 are x and width; a viewport left at the size of the target would read 0 and
    // 3.
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[2], 1);
    std::vector<gltest::Pixel> texels(6);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFBOID());
    glReadPixels(0, 0, 3, 2, GL_RGBA, GL_FLOAT, texels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Zero is exact in half floats, so no tolerance is needed.
    for (const gltest::Pixel& texel : texels)
        EXPECT_PIXEL_NEAR(texel, (gltest::Pixel{0, 0, 0, 0}), 0.0f);
    target.Release();
}

}  // namespace
