// The cost of each pass of a frame, measured in this process by running the pipeline's own pass
// functions on targets of the sizes and formats a frame gives them. The effect is built from the
// core here instead of being loaded through plugMain: frames of the demo scene run through it, the
// same pass functions bring the benchmark's own fields up to date, and then each function is timed
// on its own. Every run flips the ping-pong state of its pass, as a frame does. The echo pass has
// no function of its own; it shows as the difference between the whole frame and the framework's.
// The debris passes run once for each of a few debris configurations, each on its own state and
// atlas, brought to life over the warm-up frames with the main pass's picture as their source;
// they are timed without a flip, so every run sees the same pieces.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "debris/DebrisControl.h"
#include "debris/DebrisPasses.h"
#include "debris/DebrisPrograms.h"
#include "debris/DebrisSide.h"
#include "debris/PieceLayers.h"
#include "effect/Pulsetrail.h"
#include "pipeline/FieldSet.h"
#include "pipeline/FrameworkPrograms.h"
#include "pipeline/InputStabiliser.h"
#include "pipeline/PassInputs.h"
#include "pipeline/ReliefPass.h"
#include "runner/bench/GpuTimer.h"
#include "runner/bench/TextureCopyPass.h"
#include "runner/host/HostTexture.h"
#include "runner/host/ParameterSetting.h"

namespace runner {

struct PassCost {
    std::string pass;
    pipeline::Size size;
    // Each run paired with a run of the copy pass at the output size.
    TimingComparison timing;
    // False for a pass that a frame does not run at this size with these settings.
    bool inFrame = true;
};

// One debris configuration whose passes the pass table times: its name and its settings on top of
// the frame's.
struct DebrisRunSettings {
    std::string name;
    std::vector<ParameterSetting> settings;
};

struct PassMeasurements {
    TimingSummary copyMs;          // the copy pass at the output size on its own
    std::vector<PassCost> passes;  // every pass function, in the order of a frame
    // The framework's frame (every pass but the echo pass) and the effect's whole frame, without
    // the host's upload.
    std::vector<PassCost> frames;
};

class PassBenchmark {
public:
    // Builds the effect for a width x height output, applies the settings and renders `warmup`
    // frames (at least the temporal passes' warm-up). The debris passes run once for each of
    // `debrisRuns`: with the debris values of `settings` and then the run's settings. False with
    // error() on failure; stop() then releases what was made.
    bool start(unsigned width, unsigned height, const std::vector<ParameterSetting>& settings,
               const std::vector<DebrisRunSettings>& debrisRuns, int warmup);
    // The copy pass, every pass function and the frames, `runs` times each.
    PassMeasurements measure(const GpuTimer& timer, int runs);
    void stop();
    const std::string& error() const { return error_; }

private:
    bool allocate();
    // One frame of the effect into the output target: the whole frame as a host call runs it, or
    // only the framework's part (no echo pass).
    bool renderFrame(bool whole);
    // Runs every pass function once on the benchmark's own fields.
    void updateFields();
    // The frame's debris settings with `extra` set on top for the time of the reading.
    debris::DebrisSettings readDebrisSettings(const std::vector<ParameterSetting>& extra);

    void runStabiliser(pipeline::InputStabiliser& stabiliser, bool reveal);
    void runMaskField();
    void runMotionField();
    void runPhysicsField(bool lowPass);
    // The main pass into `framebuffer`, which covers the render size; split into `tiles` when
    // given.
    void drawMain(GLuint framebuffer);
    // The relief terms and the main pass with Studio_3D at 1, set back afterwards.
    void runReliefTerms();
    void drawMainWithRelief();
    // Runs `work` with Studio_3D at `value` on the effect and its main program.
    void withRelief(float value, const std::function<void()>& work);
    // Width over height of the debris source.
    float debrisAspect() const;
    // One debris configuration's settings and its own state and atlas.
    struct DebrisRun {
        std::string name;
        debris::DebrisSettings settings;
        debris::DebrisTargets targets;
    };
    void runDebrisSimulation(DebrisRun& run);
    void runDebrisAtlas(DebrisRun& run);
    // What the render pass reads: the output at its full size.
    debris::RenderInputs debrisRenderInputs(const DebrisRun& run) const;
    void runDebrisRender(DebrisRun& run);

    // The effect, with its echo pass switchable for the framework-only frame.
    class BenchEffect : public Pulsetrail {
    public:
        void DrawEffectPasses(const pipeline::FrameInput& input) override {
            if (echoPass) Pulsetrail::DrawEffectPasses(input);
        }
        bool echoPass = true;
    };

    BenchEffect effect_;
    bool effectReady_ = false;
    pipeline::FrameworkPrograms programs_;
    pipeline::FieldSet fields_;
    // One stabiliser without and one with the motion history, each with its own history.
    pipeline::InputStabiliser stabiliser_;
    pipeline::InputStabiliser revealingStabiliser_;
    pipeline::ReliefPass relief_;
    HostTexture input_;
    framework::RenderTarget output_;
    TextureCopyPass copy_;
    debris::DebrisPrograms debrisPrograms_;
    std::vector<std::unique_ptr<DebrisRun>> debrisRuns_;
    debris::PieceLayers debrisLayers_;
    framework::RenderTarget debrisSource_;  // the main pass's picture at the render size

    pipeline::Size outputSize_;
    // The frame the passes are measured in; its input is the newest stabilised input, or the
    // host's input.
    pipeline::FrameContext context_;
    int frame_ = 0;
    std::string error_;
};

}  // namespace runner
