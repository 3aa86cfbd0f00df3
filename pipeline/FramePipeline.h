// One frame of the framework: checks the input, sizes the targets, runs the effect's own passes,
// builds the analysis fields (stabilised input, mask, motion, physics) and, when the frame shades
// relief, the relief terms, runs the effect's main pass at the render scale and brings the result
// into the host framebuffer, directly or through a scaled target and a blit.
#pragma once

#include <GL/glew.h>

#include <optional>

#include "debris/DebrisStage.h"
#include "framework/SharedTargetPool.h"
#include "pipeline/BarCounter.h"
#include "pipeline/CaptureHistory.h"
#include "pipeline/FieldSet.h"
#include "pipeline/FrameEffect.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InputStabiliser.h"
#include "pipeline/PassInputs.h"
#include "pipeline/PassTimer.h"
#include "pipeline/PerfLog.h"
#include "pipeline/PrePass.h"
#include "pipeline/ReliefPass.h"
#include "pipeline/StatePass.h"
#include "sdk/FFGLTypes.h"
#include "sdk/HostFrame.h"

namespace pipeline {

class FramePipeline {
public:
    bool Init(FrameEffect& effect);
    // Draws one frame into `host`, leaving its viewport set.
    bool Render(FrameEffect& effect, ProcessOpenGLStruct* process, const ffglex::HostFrame& host);
    // Releases every program and target; safe to repeat and on a half-initialised pipeline.
    void Clean();

    // Size of the scaled output target the pipeline holds, 0 x 0 when it holds none (it is kept
    // from the last frame that rendered below full scale until Clean).
    const Size& GetScaledOutputSize() const { return scaledSize_; }
    const FieldSet& GetFields() const { return fields_; }
    // The clamped host-time step the temporal passes used last.
    float GetFieldStep() const { return fieldStep_; }
    const InputStabiliser& GetStabiliser() const { return stabiliser_; }
    const CaptureHistory& GetCaptureHistory() const { return history_; }
    const PrePass& GetPrePass() const { return pre_; }
    const StatePass& GetStatePass() const { return state_; }

private:
    // Where the main pass draws: an offscreen target of `size` (framebuffer `framebuffer`), or
    // the host framebuffer when `size` is empty. With `debris` the offscreen target is the debris
    // source, which the debris stage brings into the host framebuffer.
    struct MainTarget {
        GLuint framebuffer = 0;
        GLuint texture = 0;
        std::optional<Size> size;
        bool debris = false;
    };

    // The frame's sizes, settings and clocks; nothing when the field targets cannot be made.
    std::optional<FrameContext> BeginFrame(FrameEffect& effect, const FFGLTextureStruct& input);
    void StabiliseInput(FrameContext& frame, const ffglex::FFGLScreenQuad& quad);
    void BuildFields(const FrameContext& frame, const ffglex::FFGLScreenQuad& quad);
    // This frame's relief terms when the frame shades relief and the pass could draw them, else
    // zeros.
    ReliefTextures DrawRelief(FrameEffect& effect, const FrameContext& frame,
                              const ffglex::FFGLScreenQuad& quad);
    // The optional passes an effect switched on, each in its own timer section.
    void CaptureHistoryFrames(const FrameContext& frame, const ffglex::FFGLScreenQuad& quad);
    void DrawPre(FrameEffect& effect, const FrameContext& frame);
    void DrawState(FrameEffect& effect, const FrameContext& frame);
    MainTarget ChooseMainTarget(const FrameContext& frame);
    void DrawMain(FrameEffect& effect, const FrameContext& frame, const MainTarget& target,
                  const ReliefTextures& relief);
    // Brings a scaled main target into the host framebuffer.
    void Present(FrameEffect& effect, const MainTarget& target);
    // Stretches `texture` over the host framebuffer's saved viewport with the blit program.
    void BlitToHost(FrameEffect& effect, GLuint texture);
    // Simulates and draws the debris over the main pass's picture into the host framebuffer.
    void DrawDebris(FrameEffect& effect, const FrameContext& frame, const MainTarget& target);

    FrameworkPrograms programs_;
    FieldSet fields_;
    InputStabiliser stabiliser_;
    CaptureHistory history_;
    PrePass pre_;
    StatePass state_;
    ReliefPass relief_;
    BarCounter bars_;
    PassTimer timer_{PassTimer::Requested(), stderr};
    PerfLog perfLog_;
    framework::SharedTargetPool::Handle scaledOutput_;
    Size scaledSize_;
    float fieldStep_ = 1.0f / 60.0f;
    double physicsClock_ = -1.0;
    ffglex::HostFrame host_;  // where the current frame's output goes
    debris::DebrisStage debris_;
};

}  // namespace pipeline
