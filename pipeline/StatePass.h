// The effect's memory: its state function drawn one or more times per frame into a ping-pong pair
// at about the viewport size, each draw reading the result of the one before. The memory restarts
// from transparent black after a pause, when the host time goes backwards and when the targets are
// reallocated.
#pragma once

#include "framework/PingPong.h"
#include "framework/RenderTarget.h"
#include "pipeline/EffectPassInputs.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/SampledTexture.h"

namespace pipeline {

struct StatePassInputs {
    EffectPassInputs common;
    Size size;  // of the state targets
    int iterations = 1;
    double hostTime = 0.0;
    SampledTexture pre;  // this frame's pre target, when there is one
};

// What the main pass binds: the state written last and the step it was written with.
struct StateFrame {
    SampledTexture memory{};  // texture 0 without state targets
    float dt = 1.0f / 60.0f;
};

class StatePass {
public:
    // Brings the targets to the frame's size, advances the state clock (also when the targets are
    // missing) and runs the iterations; skipped when the targets cannot be allocated. The caller
    // restores its viewport.
    void Run(FrameEffect& effect, ffglex::FFGLShader& program, const StatePassInputs& in);
    void Release();

    StateFrame Output() const;
    const framework::PingPong<framework::RenderTarget>& Targets() const { return targets_; }

private:
    // Draws the iterations, each into the target that is not current, then flips.
    void Iterate(FrameEffect& effect, ffglex::FFGLShader& program, const StatePassInputs& in);

    framework::PingPong<framework::RenderTarget> targets_;
    Size size_;
    double clock_ = -1.0;
    float step_ = 1.0f / 60.0f;
};

}  // namespace pipeline
