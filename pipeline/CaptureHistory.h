// Up to four past frames of the input, captured at an interval into a ring of small RGBA8 slots
// and refilled from the current frame after a pause, so that effects can show where the picture
// was a moment ago.
#pragma once

#include <GL/glew.h>

#include <array>

#include "framework/RenderTarget.h"
#include "framework/TextureUnits.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameInput.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"

namespace pipeline {

// The most frames the history keeps: one per echoTex unit of the main pass.
inline constexpr int kCaptureSlots = framework::units::kCaptureHistorySlots;

struct CaptureHistoryInputs {
    FrameInput input;
    Size size;              // of every slot
    int count = 0;          // slots in use, 1 to 4
    double interval = 0.1;  // seconds between captures
    double hostTime = 0.0;
};

// What the main pass binds: the slots newest first, their ages in seconds and how many are kept.
struct CapturedFrames {
    std::array<GLuint, kCaptureSlots> textures{};
    std::array<float, kCaptureSlots> ages{};
    int count = 0;  // 0: no capture history this frame
};

class CaptureHistory {
public:
    // Brings the slots to the frame's size and count, then captures the input with `copy` when a
    // capture is due. The caller restores its viewport.
    void Run(ffglex::FFGLShader& copy, const CaptureHistoryInputs& in,
             const ffglex::FFGLScreenQuad& quad);
    void Release();

    // The frames as the main pass binds them; nothing while the slots are missing.
    CapturedFrames Frames(double hostTime) const;

    const Size& GetSize() const { return size_; }
    const framework::RenderTarget& Slot(int index) const { return slots_[index]; }
    int NextSlot() const { return next_; }

private:
    // (Re)allocates the first `count` slots when the size changed or slot 0 is missing; true when
    // it did, with the stored size 0 x 0 after a failure.
    bool Ensure(const Size& size, int count);
    // Draws the bound copy program into `slot`.
    void Capture(int slot, double hostTime, const ffglex::FFGLScreenQuad& quad);

    framework::RenderTarget slots_[kCaptureSlots];
    Size size_;
    int count_ = 0;
    std::array<double, kCaptureSlots> captureTimes_{};
    int next_ = 0;
    double clock_ = -1.0;
};

}  // namespace pipeline
