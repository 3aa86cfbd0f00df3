/*
 * Times the programs of a frame one by one, each against a copy pass at the output size. start()
 * builds the effect, allocates the fields and targets and renders warm-up frames, bringing the
 * benchmark's own fields up to date after each one. measure() then times closures that draw from
 * those fields, and stop() releases what was made. The passes are linked by fieldInput_, the
 * texture that the mask, motion and main draws read and that a stabiliser run can replace, so
 * their order matters. The GL context must be current throughout.
 */
#include "runner/PassBenchmark.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "pipeline/MainPass.h"
#include "pipeline/MaskFieldPass.h"
#include "pipeline/MotionFieldPass.h"
#include "pipeline/PhysicsFieldPass.h"
#include "runner/EffectSession.h"
#include "runner/FrameBenchmark.h"
#include "sdk/ScopedBindings.h"

namespace runner {

namespace {

// Frames the temporal passes need before their history counts.
constexpr int kWarmUpFrames = 3;

std::string sizeText(const pipeline::Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

bool PassBenchmark::start(unsigned width, unsigned height,
                          const std::vector<ParameterSetting>& settings, int warmup) {
    // Releases an earlier run first, so that one object can be started again at another size.
    stop();
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    outputSize_ = {w, h};
    // The values must be in place before the frame settings are read from the effect below,
    // because sizes and pass choices follow from them.
    for (const ParameterSetting& setting : settings)
        effect_.SetFloatParameter(setting.index, setting.value);
    const FFGLViewportStruct viewport{0, 0, width, height};
    effectReady_ = effect_.InitGL(&viewport) == ffgl::kSuccess;
    if (!effectReady_) {
        error_ = "the effect failed to initialise at " + sizeText(outputSize_);
        return false;
    }
    if (!programs_.Compile({effect_.HasFrameworkMotion(), effect_.HasGenericInertia(), false}, "",
                           "")) {
        // The effect is already initialised at this point and effectReady_ stays true, so stop()
        // still shuts it down.
        error_ = "the framework's programs failed to compile";
        return false;
    }

    settings_ = pipeline::readFrameSettings(effect_, w, h, FrameBenchmark::kFieldStep);
    renderSize_ = settings_.render;
    // Selects the physics variant for the warm-up and decides which of the two physics rows is
    // marked as part of a frame.
    lowPass_ = settings_.bigOutput && settings_.inertia > 0.0f;
    const FFUInt32 hardwareWidth = EffectSession::hardwareSize(width);
    const FFUInt32 hardwareHeight = EffectSession::hardwareSize(height);
    input_.allocate(width, height, hardwareWidth, hardwareHeight);
    fieldInput_ = input_.record().Handle;
    // The share of the texture that the picture fills: 1280 pixels in a texture 2048 wide would
    // give 0.625.
    maxU_ = static_cast<float>(width) / static_cast<float>(hardwareWidth);
    maxV_ = static_cast<float>(height) / static_cast<float>(hardwareHeight);
    stabiliserSize_ =
        pipeline::stabiliserSize(static_cast<int>(hardwareWidth), static_cast<int>(hardwareHeight),
                                 settings_.renderScale, renderSize_);
    if (!allocate()) {
        error_ = "the benchmark's targets cannot be allocated at " + sizeText(outputSize_);
        return false;
    }
    // A warmup of 0 still renders three frames; a warmup of 10 renders ten.
    for (int frame = 0; frame < std::max(warmup, kWarmUpFrames); ++frame) {
        input_.upload(FrameBenchmark::picture(frame, width, height));
        if (!renderFrame(true)) {
            error_ = "the effect failed to render frame " + std::to_string(frame + 1);
            return false;
        }
        // The benchmark's fields are separate from the effect's, so they need their own update
        // from the same input for their history to build up.
        updateFields();
    }
    return true;
}

bool PassBenchmark::allocate() {
    if (!fields_.Ensure(pipeline::fieldSize(outputSize_.width, outputSize_.height),
                        effect_.HasFrameworkMotion(), effect_.HasGenericInertia()) ||
        !output_.Allocate(outputSize_.width, outputSize_.height, GL_RGBA8))
        return false;
    output_.ClearToTransparent();
    return copy_.create(outputSize_, outputSize_);
}

// Clearing effectReady_ keeps a second call from shutting the effect down twice, and resetting
// frame_ makes the next start replay from frame 0.
void PassBenchmark::stop() {
    if (effectReady_) effect_.DeInitGL();
    effectReady_ = false;
    programs_.Free();
    fields_.Release();
    stabiliser_.Release();
    revealingStabiliser_.Release();
    input_.release();
    output_.Release();
    copy_.release();
    fieldInput_ = 0;
    frame_ = 0;
}

PassMeasurements PassBenchmark::measure(const GpuTimer& timer, int runs) {
    const pipeline::Size field = fields_.GetSize();
    const auto copy = [&] { copy_.draw(); };
    PassMeasurements result;
    result.copyMs = timer.measure(copy, runs);
    // Adds one row: the work is timed against the copy, so that its cost can also be given as a
    // multiple of it. The flag only labels the row; the work is timed either way.
    const auto add = [&](std::vector<PassCost>& into, std::string pass, const pipeline::Size& size,
                         bool inFrame, const std::function<void()>& work) {
        into.push_back({std::move(pass), size, timer.compare(work, copy, runs), inFrame});
    };
    auto& passes = result.passes;
    // Both stabiliser variants are timed, but at most one is marked as part of a frame: a
    // requested reveal selects the second.
    add(passes, "stabiliser", stabiliserSize_, settings_.stabilise && !settings_.revealRequested,
        [&] { runStabiliser(stabiliser_, false); });
    add(passes, "stabiliser + motion history", stabiliserSize_, settings_.revealRequested,
        [&] { runStabiliser(revealingStabiliser_, true); });
    add(passes, "mask field (4 draws)", field, true, [&] { runMaskField(); });
    if (effect_.HasFrameworkMotion())
        add(passes, "motion field", field, true, [&] { runMotionField(); });
    add(passes, "physics field (1 draw)", field, !lowPass_, [&] { runPhysicsField(false); });
    if (effect_.HasGenericInertia())
        add(passes, "physics + inertia low-pass", field, lowPass_, [&] { runPhysicsField(true); });
    add(passes, "main pass", renderSize_, true, [&] { drawMain(); });
    // Marked as outside the frame because it forces a parameter value that the settings need not
    // have.
    add(passes, "main pass, Studio_3D 1", renderSize_, false, [&] { drawMainWithRelief(); });
    add(result.frames, "framework frame, no echo pass", outputSize_, true,
        [&] { renderFrame(false); });
    add(result.frames, "whole frame in process", outputSize_, true, [&] { renderFrame(true); });
    return result;
}

bool PassBenchmark::renderFrame(bool whole) {
    // Each call advances the frame number, timed runs included, so the effect's clock keeps moving
    // while it is measured.
    const FrameTime time = FrameBenchmark::frameTime(frame_++);
    effect_.SetTime(time.seconds);
    effect_.SetBeatInfo(time.bpm, time.barPhase);
    FFGLTextureStruct record = input_.record();
    FFGLTextureStruct* inputs[] = {&record};
    ProcessOpenGLStruct process{1, inputs, output_.GetFBOID()};
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, outputSize_.width, outputSize_.height);
    // Naming FXBase explicitly bypasses virtual dispatch, so the base class's Render runs without
    // the effect's ProcessOpenGL around it.
    const FFResult result =
        whole ? effect_.ProcessOpenGL(&process) : effect_.FXBase::Render(&process);
    return result == ffgl::kSuccess;
}

// The stabilisers go first because the mask and motion passes read fieldInput_. The plain one runs
// second, so that with stabilising on it is its texture that the later passes get.
void PassBenchmark::updateFields() {
    runStabiliser(revealingStabiliser_, true);
    runStabiliser(stabiliser_, false);
    runMaskField();
    if (effect_.HasFrameworkMotion()) runMotionField();
    runPhysicsField(lowPass_);
}

void PassBenchmark::runStabiliser(pipeline::InputStabiliser& stabiliser, bool reveal) {
    const GLuint stabilised =
        stabiliser.Run(programs_,
                       {input_.record().Handle, stabiliserSize_, settings_.stabiliserFloor, reveal,
                        settings_.historyThreshold, settings_.trailDecay},
                       effect_.GetScreenQuad());
    // With stabilising off the result is not passed on, and the later passes keep reading the raw
    // input set in start().
    if (settings_.stabilise) fieldInput_ = stabilised;
}

void PassBenchmark::runMaskField() {
    pipeline::runMaskField(programs_, fields_,
                           {fieldInput_, maxU_, maxV_, pipeline::fieldTexel(fields_.GetSize()),
                            settings_.maskMode, settings_.lumaKey, settings_.maskSmoothing},
                           effect_.GetScreenQuad());
}

void PassBenchmark::runMotionField() {
    pipeline::runMotionField(programs_, fields_,
                             {fieldInput_, maxU_, maxV_, pipeline::fieldTexel(fields_.GetSize()),
                              settings_.motionSens, settings_.trailDecay},
                             effect_.GetScreenQuad());
}

// The last input is height over width, 0.5625 for 1280x720; without the casts the integer division
// would give 0.
void PassBenchmark::runPhysicsField(bool lowPass) {
    pipeline::runPhysicsField(
        programs_, fields_,
        {pipeline::fieldTexel(fields_.GetSize()), FrameBenchmark::kFieldStep, settings_.inertia,
         lowPass, static_cast<float>(outputSize_.height) / static_cast<float>(outputSize_.width)},
        effect_.GetScreenQuad());
}

void PassBenchmark::drawMain() {
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    // The target has the output's size, so a smaller render size fills only its lower-left part.
    glViewport(0, 0, renderSize_.width, renderSize_.height);
    const bool motion = effect_.HasFrameworkMotion();
    // A render size is passed only when it differs from the output's, and 0 stands in for the
    // texture of a pass that is not in use. frame_ is read but not advanced, so repeated runs draw
    // with the same bar phase.
    pipeline::drawMainPass(
        effect_,
        {fieldInput_, maxU_, maxV_, pipeline::fieldTexel(fields_.GetSize()),
         renderSize_ == outputSize_ ? std::nullopt : std::optional<pipeline::Size>(renderSize_),
         fields_.mask.Current().GetTextureID(), FrameBenchmark::frameTime(frame_).barPhase,
         motion ? fields_.motion.Current().GetTextureID() : 0u,
         fields_.physics.Current().GetTextureID(),
         settings_.bigOutput && fields_.inertia.IsAllocated() ? fields_.inertia.GetTextureID() : 0u,
         settings_.revealRequested ? revealingStabiliser_.HistoryTexture() : 0u});
}

// The draw sees a new value only once the uniforms have been sent with the main program bound, so
// each change does both. Those updates fall inside the timed work. If the effect has no such
// parameter, this is an ordinary main draw.
void PassBenchmark::drawMainWithRelief() {
    const std::shared_ptr<ffglqs::Param> relief = effect_.GetParam("Studio_3D");
    const float before = relief ? relief->GetValue() : 0.0f;
    const auto send = [&](float value) {
        if (!relief) return;
        relief->SetValue(value);
        ffglex::ScopedShaderBinding bind(effect_.GetMainShader().GetGLID());
        effect_.SetParamUniforms(effect_.GetMainShader());
    };
    send(1.0f);
    drawMain();
    // Puts the old value back in the parameter and the program, so that the frames timed
    // afterwards use the chosen settings.
    send(before);
}

}  // namespace runner
