// Where the host wants a frame drawn: the draw framebuffer and viewport it had bound when it
// called the plugin. The state guard reads them once per call and hands them down, so no pass
// reads them back from GL.
#pragma once

#include <GL/glew.h>

#include <array>

namespace ffglex {

struct HostFrame {
    std::array<GLint, 4> viewport{};  // x, y, width, height
    GLuint framebuffer = 0;

    // The draw framebuffer and viewport bound now; for hosts and tools that call an effect
    // without the state guard.
    static HostFrame Current();
    // Sets the viewport back to the host's after a pass drew into a target of its own.
    void ApplyViewport() const;
    int Width() const { return viewport[2]; }
    int Height() const { return viewport[3]; }
};

}  // namespace ffglex
