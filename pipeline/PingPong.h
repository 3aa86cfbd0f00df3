// A pair of render targets where one holds the current picture and the other receives the next,
// with the warm-up counter that makes a temporal pass ignore its history after (re)allocation.
#pragma once

#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"

namespace pipeline {

inline constexpr int kWarmUpFrames = 2;

class PingPong {
public:
    // Releases both targets and allocates them at `size`; clears them when asked. History
    // restarts. False (with both released) when either cannot be allocated.
    bool Allocate(const Size& size, GLenum format, bool clear);
    void Release();
    bool Allocated() const { return targets_[0].IsAllocated() && targets_[1].IsAllocated(); }

    const framework::RenderTarget& Current() const { return targets_[current_]; }
    const framework::RenderTarget& Next() const { return targets_[current_ ^ 1]; }
    GLuint CurrentTexture() const { return Current().GetTextureID(); }
    // After a draw into Next(): it becomes current and the warm-up runs down by one.
    void Flip();
    // History counts once the counter has run down: 1 then, else 0.
    float Warm() const { return warmUp_ < 1 ? 1.0f : 0.0f; }
    bool IsWarm() const { return warmUp_ < 1; }
    void RestartWarmUp() { warmUp_ = kWarmUpFrames; }

private:
    framework::RenderTarget targets_[2];
    int current_ = 0;
    int warmUp_ = kWarmUpFrames;
};

}  // namespace pipeline
