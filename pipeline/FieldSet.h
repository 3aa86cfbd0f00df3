// The analysis field targets, all RGBA16F at field size: raw mask and blur scratch, the smoothed
// mask field, the motion field, the physics and spring fields; the inertia field and its scratch
// target, reduced; and
// the physics step's signal terms, RGBA32F with a margin around the field.
#pragma once

#include "framework/PingPong.h"
#include "framework/RenderTarget.h"
#include "framework/TargetPair.h"
#include "pipeline/FrameGeometry.h"

namespace pipeline {

class FieldSet {
public:
    // The colour outputs of the physics step: the spring field and the physics field.
    static constexpr int kSpringOutput = 0;
    static constexpr int kPhysicsOutput = 1;
    // Texels of margin on each side of the signal terms: where a tap of the field clamps to its
    // edge, the terms there are not those of the edge texel.
    static constexpr int kSignalMargin = 1;

    // (Re)allocates every field target when the size changed; restarts the temporal passes on
    // reallocation. False when any target cannot be allocated.
    bool Ensure(const Size& field, bool withMotion, bool withInertia);
    void Release();

    const Size& GetSize() const { return size_; }
    // True exactly on the frame the targets were (re)allocated; the physics clock restarts then.
    bool JustAllocated() const { return justAllocated_; }

    const framework::RenderTarget& PhysicsField() const {
        return physics.Current().outputs[kPhysicsOutput];
    }
    const framework::RenderTarget& SpringField() const {
        return physics.Current().outputs[kSpringOutput];
    }

    framework::RenderTarget rawMask[2];  // A receives the mask and the blurred result, B the blur
    framework::PingPong<framework::RenderTarget> mask;
    framework::PingPong<framework::RenderTarget> motion;
    framework::PingPong<framework::TargetPair> physics;  // spring and physics fields, one draw
    framework::RenderTarget signalTerms;  // the physics step's signal gradient and change
    // The inertia low-pass's result and its scratch target, at the reduced size.
    framework::RenderTarget inertiaScratch;
    framework::RenderTarget inertia;

private:
    bool Allocate(bool withMotion, bool withInertia);

    Size size_;
    bool justAllocated_ = false;
};

}  // namespace pipeline
