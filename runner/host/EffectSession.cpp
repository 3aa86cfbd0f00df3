/*
 * Drives one plugin instance through its life: start makes the framebuffer and then the instance,
 * renderFrame feeds and draws it, readOutput fetches the result, and stop gives everything back.
 * The stored viewport ties these together, since it sets both where the plugin draws and which
 * pixels are read. A failing step leaves its reason in error_, which later successes do not clear.
 */
#include "runner/host/EffectSession.h"

#include <GL/glew.h>

#include <array>

namespace runner {

FFUInt32 EffectSession::hardwareSize(FFUInt32 pictureSize) {
    constexpr FFUInt32 kGranule = 64;
    // The division rounds down before one is added, so 100 becomes 128, and an exact multiple
    // still grows: 1920 becomes 1984.
    return (pictureSize / kGranule + 1) * kGranule;
}

bool EffectSession::allocateFramebuffer(const FFGLViewportStruct& viewport) {
    // The offset counts towards the size: a viewport 1280 wide at x 100 needs 1380 columns.
    if (framebuffer_.allocate(static_cast<GLsizei>(viewport.x + viewport.width),
                              static_cast<GLsizei>(viewport.y + viewport.height)))
        return true;
    error_ = "the host framebuffer of " + std::to_string(viewport.x + viewport.width) + "x" +
             std::to_string(viewport.y + viewport.height) + " is incomplete";
    return false;
}

bool EffectSession::start(const FFGLViewportStruct& viewport) {
    // Ends any earlier run first, so starting again does not lose an instance that is still held.
    stop();
    if (!allocateFramebuffer(viewport)) return false;
    instance_ = driver_.instantiate(viewport);
    if (instance_ == nullptr) {
        error_ = "the plugin failed to instantiate at " + std::to_string(viewport.width) + "x" +
                 std::to_string(viewport.height);
        framebuffer_.release();
        return false;
    }
    viewport_ = viewport;
    return true;
}

bool EffectSession::resize(const FFGLViewportStruct& viewport) {
    // If the plugin refuses, the old viewport and framebuffer stay in use. If only the framebuffer
    // fails afterwards, the new viewport is already stored.
    if (driver_.resize(instance_, viewport) != ffgl::kSuccess) {
        error_ = "the plugin failed to resize to " + std::to_string(viewport.width) + "x" +
                 std::to_string(viewport.height);
        return false;
    }
    viewport_ = viewport;
    return allocateFramebuffer(viewport);
}

FFUInt32 EffectSession::renderFrame(const std::vector<std::uint8_t>& picture, FFUInt32 width,
                                    FFUInt32 height, const FrameTime& time) {
    const FFGLTextureStruct held = input_.record();
    // The texture is made anew only when the picture size changes; frames of equal size reuse it.
    if (!input_.isAllocated() || held.Width != width || held.Height != height)
        input_.allocate(width, height, hardwareSize(width), hardwareSize(height));
    input_.upload(picture);

    if (sendsTime_) driver_.setTime(instance_, time.seconds);
    driver_.setBeatInfo(instance_, time.bpm, time.barPhase);

    framebuffer_.clear(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name());
    glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
               static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
    FFGLTextureStruct record = input_.record();
    const std::array<FFGLTextureStruct*, 1> inputs = {&record};
    const FFUInt32 result = driver_.process(instance_, inputs, framebuffer_.name());
    if (result != ffgl::kSuccess) error_ = "the plugin failed to process a frame";
    return result;
}

std::vector<std::uint8_t> EffectSession::readOutput() const {
    return framebuffer_.readPixels(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
                                   static_cast<GLsizei>(viewport_.width),
                                   static_cast<GLsizei>(viewport_.height));
}

FFUInt32 EffectSession::stop() {
    FFUInt32 result = ffgl::kSuccess;
    if (instance_ != nullptr) result = driver_.deinstantiate(instance_);
    // Clearing the handle keeps a second stop from de-instantiating again; without an instance the
    // result is success.
    instance_ = nullptr;
    input_.release();
    framebuffer_.release();
    return result;
}

}  // namespace runner
