// One frame of the framework: checks the input, sizes the targets, builds the analysis fields
// (stabilised input, mask, motion, physics), runs the effect's main pass at the render scale and
// brings the result into the host framebuffer, directly or through a scaled target and a blit.
#pragma once

#include "framework/SharedTargetPool.h"
#include "pipeline/BarCounter.h"
#include "pipeline/FieldSet.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InputStabiliser.h"
#include "sdk/FFGLTypes.h"

class FXBase;

namespace pipeline {

class FramePipeline {
public:
    bool Init(FXBase& effect);
    bool Render(FXBase& effect, ProcessOpenGLStruct* process);
    // Releases every program and target; safe to repeat and on a half-initialised pipeline.
    void Clean();

    // Size of the scaled output target the pipeline holds, 0 x 0 when it holds none (it is kept
    // from the last frame that rendered below full scale until Clean).
    const Size& GetScaledOutputSize() const { return scaledSize_; }
    const FieldSet& GetFields() const { return fields_; }
    // The clamped host-time step the temporal passes used last.
    float GetFieldStep() const { return fieldStep_; }
    const InputStabiliser& GetStabiliser() const { return stabiliser_; }

private:
    // Binds the scaled output target for the main pass when the frame renders below full scale;
    // false when the main pass must draw into the host framebuffer instead.
    bool PrepareScaledTarget(const Size& render);
    void Blit(FXBase& effect, const GLint viewport[4]);

    FrameworkPrograms programs_;
    FieldSet fields_;
    InputStabiliser stabiliser_;
    BarCounter bars_;
    framework::SharedTargetPool::Handle scaledOutput_;
    Size scaledSize_;
    float fieldStep_ = 1.0f / 60.0f;
    double physicsClock_ = -1.0;
};

}  // namespace pipeline
