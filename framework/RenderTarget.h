// One 2D colour texture (clamp to edge, linear filtering unless asked otherwise) with its
// framebuffer.
#pragma once

#include <GL/glew.h>

#include <cassert>

namespace framework {

enum class TextureFilter {
    Linear,
    Nearest,  // for targets read texel by texel, such as packed simulation state
};

class RenderTarget {
public:
    RenderTarget() = default;
    // GL objects go in Release, while the context is current; reaching here with one still held
    // is a leak.
    ~RenderTarget() { assert(framebuffer_ == 0 && texture_ == 0); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // The longest side a texture can have in the current context.
    static int MaxSide();
    // Fails without touching anything when the target already holds a framebuffer.
    bool Allocate(int width, int height, GLenum internalFormat,
                  TextureFilter filter = TextureFilter::Linear);
    // Deletes what the target holds; harmless when empty.
    void Release();
    // Clears the whole target to transparent black; the viewport is left alone.
    void ClearToTransparent() const;

    bool IsAllocated() const { return framebuffer_ != 0; }
    GLuint GetFBOID() const { return framebuffer_; }
    GLuint GetTextureID() const { return texture_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    GLenum GetInternalFormat() const { return format_; }

private:
    int width_ = 0;
    int height_ = 0;
    GLenum format_ = 0;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

}  // namespace framework
