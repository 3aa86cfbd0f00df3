// The analysis field targets, all RGBA16F at field size: raw mask and blur scratch, the smoothed
// mask field, the motion field, the physics and spring fields and the inertia low-pass field.
#pragma once

#include "framework/PairFramebuffer.h"
#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/PingPong.h"

namespace pipeline {

class FieldSet {
public:
    // (Re)allocates every field target when the size changed; restarts the temporal passes on
    // reallocation. False when any target cannot be allocated.
    bool Ensure(const Size& field, bool withMotion, bool withInertia);
    void Release();

    const Size& GetSize() const { return size_; }
    // True exactly on the frame the targets were (re)allocated; the physics clock restarts then.
    bool JustAllocated() const { return justAllocated_; }

    framework::RenderTarget rawMask[2];  // A receives the mask and the blurred result, B the blur
    PingPong mask;
    PingPong motion;
    PingPong physics;
    PingPong spring;  // shares the physics ping-pong index
    // Per ping-pong side: the spring and the physics target of that side, drawn in one pass.
    framework::PairFramebuffer physicsStep[2];
    framework::RenderTarget inertia;

private:
    bool Allocate(bool withMotion, bool withInertia);

    Size size_;
    bool justAllocated_ = false;
};

}  // namespace pipeline
