/*
 * Keeps copies of the input picture in a ring of targets and reports them with their ages. Run
 * sizes the slots, asks whether a capture is due, then draws one slot or all of them; Frames reads
 * what Run left. A zero size_ marks a history without usable slots, and both methods stop on it.
 */
#include "pipeline/CaptureHistory.h"

#include "framework/PassDraw.h"

namespace pipeline {

bool CaptureHistory::Ensure(const Size& size, int count) {
    if (size == size_ && slots_[0].IsAllocated()) return false;
    for (framework::RenderTarget& slot : slots_) slot.Release();
    count_ = count;
    size_ = {};
    int allocated = 0;
    while (allocated < count && slots_[allocated].Allocate(size.width, size.height, GL_RGBA8))
        ++allocated;
    // Set only when all slots exist, so after a partial failure the size still differs and the
    // next call starts over.
    if (allocated == count) size_ = size;
    return true;
}

void CaptureHistory::Run(ffglex::FFGLShader& copy, const CaptureHistoryInputs& in,
                         const ffglex::FFGLScreenQuad& quad) {
    const bool reallocated = Ensure(in.size, in.count);
    const CaptureDue capture = captureDue(in.hostTime, clock_, in.interval, reallocated);
    if (size_.width <= 0 || capture == CaptureDue::None || !copy.IsReady()) return;

    ffglex::ScopedShaderBinding bind(copy.GetGLID());
    ffglex::ScopedTextureUnits textures{{0, in.input.texture}};
    copy.Set("inputTexture", 0);
    copy.Set("maxUV", in.input.maxU, in.input.maxV);
    if (capture == CaptureDue::Refill) {
        // Drawing the current picture into each slot leaves none with undefined or outdated
        // contents.
        for (int slot = 0; slot < count_; ++slot) Capture(slot, in.hostTime, quad);
        next_ = 0;
    } else {
        Capture(next_, in.hostTime, quad);
        // Wraps round the ring: with four slots, 3 is followed by 0, the oldest capture.
        next_ = (next_ + 1) % count_;
    }
    clock_ = in.hostTime;
}

void CaptureHistory::Capture(int slot, double hostTime, const ffglex::FFGLScreenQuad& quad) {
    framework::drawInto(slots_[slot], quad);
    captureTimes_[static_cast<size_t>(slot)] = hostTime;
}

CapturedFrames CaptureHistory::Frames(double hostTime) const {
    CapturedFrames frames;
    if (size_.width <= 0) return frames;
    frames.count = count_;
    for (int i = 0; i < kCaptureSlots; ++i) {
        const int slot = capturedSlot(i, count_, next_);
        const auto index = static_cast<size_t>(i);
        frames.textures[index] = slots_[slot].GetTextureID();
        const double age = hostTime - captureTimes_[static_cast<size_t>(slot)];
        // A host clock that jumped back, say from 5.5 to 5.0, would give -0.5, so the age stops at
        // zero.
        frames.ages[index] = age > 0.0 ? static_cast<float>(age) : 0.0f;
    }
    return frames;
}

void CaptureHistory::Release() {
    for (framework::RenderTarget& slot : slots_) slot.Release();
    size_ = {};
    count_ = 0;
    captureTimes_ = {};
    next_ = 0;
    clock_ = -1.0;
}

}  // namespace pipeline
