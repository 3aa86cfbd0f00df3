// Two ping-pong pairs that one draw writes together through two colour outputs: output 0 and
// output 1 of a side share one framebuffer, and both flip with one index and one warm-up, so the
// two histories can never fall out of step.
#pragma once

#include "framework/MultiTargetFramebuffer.h"
#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/PingPong.h"

namespace pipeline {

class PingPongPair {
public:
    // Releases everything and allocates both sides at `size`, cleared. False (all released) when
    // any target or framebuffer cannot be made.
    bool Allocate(const Size& size, GLenum format);
    void Release();
    bool Allocated() const { return framebuffers_[0].GetFBOID() != 0; }

    // The current target of colour output 0 or 1.
    const framework::RenderTarget& Current(int output) const { return targets_[current_][output]; }
    const framework::RenderTarget& Next(int output) const { return targets_[current_ ^ 1][output]; }
    // The framebuffer that draws both outputs of the next side.
    const framework::MultiTargetFramebuffer& NextFramebuffer() const {
        return framebuffers_[current_ ^ 1];
    }
    void Flip();
    float Warm() const { return warmUp_ < 1 ? 1.0f : 0.0f; }

private:
    framework::RenderTarget targets_[2][2];  // [side][output]
    framework::MultiTargetFramebuffer framebuffers_[2];
    int current_ = 0;
    int warmUp_ = kWarmUpFrames;
};

}  // namespace pipeline
