// The cost of each GL program of a frame, measured in this process on the targets and at the
// sizes the pipeline gives it. The effect is built from the core here instead of being loaded
// through plugMain so that its fields can be read: frames of the demo scene run through it first,
// then each program is drawn on its own, with the uniform values the pipeline sends, from the
// effect's own fields into a scratch target of the real size and format.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "effect/Pulsetrail.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/MaskFieldPass.h"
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
    // Builds the effect for a width x height output, applies the settings and renders `warmup`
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
    bool renderEffect(int frame);

    const pipeline::FieldSet& fields() const;
    pipeline::Texel fieldTexel() const;
    float aspectYX() const;
    float smoothingFloor() const;
    float motionDecay() const;
    pipeline::MaskFieldInputs maskInputs() const;

    void drawStabiliser();
    void drawMotionHistory();
    void drawMask();
    void drawBlur(bool horizontal);
    void drawMaskSmoothing();
    void drawMotion();
    void drawPhysics(float stage);
    void drawInertiaLowPass();
    void drawEcho();
    void drawMain();
    // The main pass with Studio_3D at 1 for the draw, set back afterwards.
    void drawMainWithRelief();

    Pulsetrail effect_;
    bool effectReady_ = false;
    pipeline::FrameworkPrograms programs_;
    ffglex::FFGLShader echoProgram_;
    HostTexture input_;
    framework::RenderTarget output_;
    // The stabilised input and the one before it; `newest_` names the newer.
    framework::RenderTarget stabilised_[2];
    int newest_ = 0;
    framework::RenderTarget history_;
    framework::RenderTarget fieldScratch_;
    framework::RenderTarget echoScratch_;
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
    int frame_ = 0;
    std::string error_;
};

}  // namespace runner
