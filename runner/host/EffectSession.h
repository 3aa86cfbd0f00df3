// One effect instance driven the way a host's render thread drives it: instantiated with a
// viewport inside the host framebuffer, fed one picture per frame through an input texture that
// is larger than the picture, and drawn into the host framebuffer. The host's GL context must be
// current for every call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/host/FrameTime.h"
#include "runner/host/HostDriver.h"
#include "runner/host/HostFramebuffer.h"
#include "runner/host/HostTexture.h"

namespace runner {

class EffectSession {
public:
    // `sendsTime`: the plugin accepts the host's time (capability 5).
    EffectSession(const HostDriver& driver, bool sendsTime)
        : driver_(driver), sendsTime_(sendsTime) {}

    // Input textures get this hardware size for a picture side: the next multiple of 64 above
    // it, so that the texture is always larger than the picture.
    static FFUInt32 hardwareSize(FFUInt32 pictureSize);

    // Makes the host framebuffer (large enough to hold the viewport at its offset) and
    // instantiates the effect. False with error() on failure; nothing is then held.
    bool start(const FFGLViewportStruct& viewport);
    // Tells the effect the new viewport and resizes the host framebuffer to match.
    bool resize(const FFGLViewportStruct& viewport);
    // One frame: uploads the picture (premultiplied RGBA8, bottom-left origin), sends the time
    // and beat, clears the host framebuffer to transparent black, binds it with the viewport and
    // calls process. Leaves the host framebuffer and viewport bound, as a host does. Answers the
    // process call's result.
    FFUInt32 renderFrame(const std::vector<std::uint8_t>& picture, FFUInt32 width, FFUInt32 height,
                         const FrameTime& time);
    // The viewport's pixels of the host framebuffer, rows from the bottom.
    std::vector<std::uint8_t> readOutput() const;
    // De-instantiates the effect and releases the host's GL objects. Safe to call twice.
    FFUInt32 stop();

    FFInstanceID instance() const { return instance_; }
    const FFGLViewportStruct& viewport() const { return viewport_; }
    const HostFramebuffer& framebuffer() const { return framebuffer_; }
    const HostTexture& input() const { return input_; }
    const std::string& error() const { return error_; }

private:
    bool allocateFramebuffer(const FFGLViewportStruct& viewport);

    const HostDriver& driver_;
    bool sendsTime_;
    FFInstanceID instance_ = nullptr;
    FFGLViewportStruct viewport_{};
    HostFramebuffer framebuffer_;
    HostTexture input_;
    std::string error_;
};

}  // namespace runner
