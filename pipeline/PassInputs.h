// The inputs of every pass of a frame, built in one place from what the frame decided, so the
// frame pipeline and the benchmark run the passes with the same values.
#pragma once

#include <optional>

#include "framework/FrameworkSettings.h"
#include "pipeline/CaptureHistory.h"
#include "pipeline/EffectPassInputs.h"
#include "pipeline/FieldSet.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameInput.h"
#include "pipeline/FrameParameters.h"
#include "pipeline/InputStabiliser.h"
#include "pipeline/MainPass.h"
#include "pipeline/MaskFieldPass.h"
#include "pipeline/MotionFieldPass.h"
#include "pipeline/PhysicsFieldPass.h"
#include "pipeline/PrePass.h"
#include "pipeline/StatePass.h"

namespace pipeline {

// What one frame decided before its passes run.
struct FrameContext {
    FFGLTextureStruct host;  // the host's input texture record
    FrameInput input;        // what the analysis passes read: stabilised when the frame stabilises
    FrameParameters settings;
    Size field;
    bool withMotion = false;
    float step = 1.0f / 60.0f;               // this frame's field step, seconds
    double hostTime = 0.0;                   // seconds, as the host last set it
    framework::FrameworkSettings options{};  // the effect's switches of the optional passes
};

StabiliserInputs stabiliserInputs(const FrameContext& frame);
MaskFieldInputs maskFieldInputs(const FrameContext& frame);
MotionFieldInputs motionFieldInputs(const FrameContext& frame);
PhysicsFieldInputs physicsFieldInputs(const FrameContext& frame);
// The pre and state passes read the fields and the beat clock of the main pass (the bar counter
// not advanced); `resolution` is the size the pass reports to the effect.
EffectPassInputs effectPassInputs(const FrameContext& frame, const FieldSet& fields,
                                  float beatClock, const Size& resolution);
CaptureHistoryInputs captureHistoryInputs(const FrameContext& frame);
PrePassInputs prePassInputs(const FrameContext& frame, const FieldSet& fields, float beatClock);
// `pre`: this frame's pre target, when there is one.
StatePassInputs statePassInputs(const FrameContext& frame, const FieldSet& fields, float beatClock,
                                const SampledTexture& pre);
// `offscreen`: the size of the main target when it is not the host framebuffer.
MainPassInputs mainPassInputs(const FrameContext& frame, const FieldSet& fields,
                              std::optional<Size> offscreen, float beatClock, GLuint revealField);

}  // namespace pipeline
