// Saves the host's GL state that a plugin call may change and puts it back when the call ends, so
// the host finds its context as it left it whatever path the call took. In between, the plugin
// works from a known state: whatever the host left on that would change what a pass draws or
// uploads (blending, tests, masks, samplers, pixel unpack state) is switched off.
#pragma once

#include <GL/glew.h>

#include <array>

#include "sdk/HostFrame.h"

namespace ffglex {

class HostStateGuard {
public:
    static constexpr int kUnits = 16;
    static constexpr int kCapabilities = 9;

    HostStateGuard();
    ~HostStateGuard();
    HostStateGuard(const HostStateGuard&) = delete;
    HostStateGuard& operator=(const HostStateGuard&) = delete;

    // The host's draw framebuffer and viewport as the call found them.
    const HostFrame& Frame() const { return frame_; }

private:
    struct Blending {
        GLint sourceRgb = GL_ONE, destinationRgb = GL_ZERO;
        GLint sourceAlpha = GL_ONE, destinationAlpha = GL_ZERO;
        GLint equationRgb = GL_FUNC_ADD, equationAlpha = GL_FUNC_ADD;
        std::array<GLfloat, 4> colour{};
    };
    struct PixelStore {
        GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0, buffer = 0;
    };

    void save();
    void neutralise() const;

    HostFrame frame_;
    GLint readFramebuffer_ = 0;
    GLint program_ = 0;
    GLint activeUnit_ = GL_TEXTURE0;
    std::array<GLint, kUnits> textures_{}, samplers_{};
    GLint vertexArray_ = 0, elementBuffer_ = 0, arrayBuffer_ = 0;
    std::array<GLboolean, kCapabilities> enabled_{};
    Blending blending_;
    std::array<GLint, 4> scissorBox_{};
    std::array<GLboolean, 4> colorMask_{};
    GLboolean depthMask_ = GL_TRUE;
    std::array<GLint, 2> polygonMode_{};
    std::array<GLfloat, 4> clearColor_{};
    PixelStore pack_, unpack_;
};

}  // namespace ffglex
