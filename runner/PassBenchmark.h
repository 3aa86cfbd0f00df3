// The cost of each GL program of a frame, measured in this process on the targets and at the
// sizes the pipeline gives it. The effect is built from the core here instead of being loaded
// through plugMain so that the analysis fields can be reached. Before anything is timed, frames
// of the demo scene run through the effect and through the pipeline's own field passes, so every
// program reads real pictures; each program is then drawn on its own, with the uniform values the
// pipeline sends, into a target of its real size and format.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "effect/Pulsetrail.h"
#include "pipeline/FieldSet.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InputStabiliser.h"
#include "pipeline/MaskFieldPass.h"
#include "pipeline/MotionFieldPass.h"
#include "runner/GpuTimer.h"
#include "runner/HostTexture.h"
#include "runner/ParameterSetting.h"
#include "runner/TextureCopyPass.h"

namespace runner {

struct PassCost {
    std::string pass;
    pipeline::Size size;
    // Each run paired with a run of the copy pass at the output size.
    TimingComparison timing;
    // False for a program that a frame does not run at this size with these settings.
    bool inFrame = true;
};

struct PassMeasurements {
    TimingSummary copyMs;          // the copy pass at the output size on its own
    std::vector<PassCost> passes;  // every program, in the order of a frame
    PassCost wholeFrame;           // the effect's Render in this process, without the host's upload
};

class PassBenchmark {
public:
    // Builds the effect for a width x height output, applies the settings and runs `warmup`
    // frames (at least the temporal passes' warm-up). False with error() on failure; stop() then
    // releases what was made.
    bool start(unsigned width, unsigned height, const std::vector<ParameterSetting>& settings,
               int warmup);
    // The copy pass, every program of a frame and the whole frame, `runs` times each.
    PassMeasurements measure(const GpuTimer& timer, int runs);
    void stop();
    const std::string& error() const { return error_; }

private:
    bool allocate();
    // One frame through the effect and through the field passes, at the host clock of `frame`.
    bool runFrame(int frame);
    bool renderEffect(int frame);
    void runFields();

    float aspectYX() const;
    float smoothingFloor() const;
    float motionDecay() const;
    pipeline::StabiliserInputs stabiliserInputs() const;
    pipeline::MaskFieldInputs maskInputs() const;
    pipeline::MotionFieldInputs motionInputs() const;

    void drawMask();
    void drawBlur(bool horizontal);
    void drawMaskSmoothing();
    void drawPhysics(float stage);
    void drawInertiaLowPass();
    void drawEcho();
    void drawMain();
    // The main pass with Studio_3D at 1 for the draw, set back afterwards.
    void drawMainWithRelief();

    Pulsetrail effect_;
    bool effectReady_ = false;
    pipeline::FrameworkPrograms programs_;
    pipeline::FieldSet fields_;
    pipeline::InputStabiliser stabiliser_;
    ffglex::FFGLShader echoProgram_;
    HostTexture input_;
    framework::RenderTarget output_;
    framework::RenderTarget fieldScratch_;
    framework::RenderTarget echo_[2];
    TextureCopyPass copy_;
    TextureCopyPass blit_;

    pipeline::Size outputSize_;
    pipeline::Size renderSize_;
    pipeline::Size stabiliserSize_;
    pipeline::Size blitSource_;
    float maxU_ = 1.0f;
    float maxV_ = 1.0f;
    bool bigOutput_ = false;
    bool reveal_ = false;
    bool stabilising_ = false;
    GLuint currentInput_ = 0;
    int frame_ = 0;
    std::string error_;
};

}  // namespace runner
