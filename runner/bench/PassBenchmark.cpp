/*
 * Times the passes of a frame one by one against a texture copy, and then whole frames. start()
 * initialises the effect, reads its settings into context_, allocates the targets and renders
 * warm-up frames, so that the fields, histories and debris states hold real content. measure()
 * needs a successful start() and runs each pass on that shared state, where one pass's output is
 * another's input. stop() releases the GL objects and rewinds the frame counter.
 */
#include "runner/bench/PassBenchmark.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "debris/DebrisPasses.h"
#include "debris/MaterialPresets.h"
#include "debris/PieceLayout.h"
#include "framework/RenderTarget.h"
#include "runner/bench/FrameBenchmark.h"
#include "runner/host/EffectSession.h"
#include "sdk/ScopedBindings.h"

namespace runner {

namespace {

// Frames the temporal passes need before their history counts.
constexpr int kWarmUpFrames = 3;

std::string sizeText(const pipeline::Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

// The steps build on each other: the parameters are set before InitGL, context_ is read from the
// initialised effect, and allocate() takes its sizes from context_ and its list of targets from
// debrisRuns_. The stop() at the top lets start() be called again on a running benchmark.
bool PassBenchmark::start(unsigned width, unsigned height,
                          const std::vector<ParameterSetting>& settings,
                          const std::vector<DebrisRunSettings>& debrisRuns, int warmup) {
    stop();
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    outputSize_ = {w, h};
    for (const ParameterSetting& setting : settings)
        effect_.SetFloatParameter(setting.index, setting.value);
    const FFGLViewportStruct viewport{0, 0, width, height};
    effectReady_ = effect_.InitGL(&viewport) == ffgl::kSuccess;
    if (!effectReady_) {
        error_ = "the effect failed to initialise at " + sizeText(outputSize_);
        return false;
    }
    if (!programs_.Compile(
            {effect_.HasFrameworkMotion(), effect_.GetDescription().genericInertia, false}, "",
            "")) {
        error_ = "the framework's programs failed to compile";
        return false;
    }

    input_.allocate(width, height, EffectSession::hardwareSize(width),
                    EffectSession::hardwareSize(height));
    // A snapshot: changing an effect parameter later does not alter these settings. Until stop(),
    // only the input texture in here is replaced, by runStabiliser().
    context_ = {
        .host = input_.record(),
        .input = pipeline::frameInput(input_.record()),
        .settings = pipeline::readFrameParameters(effect_, w, h, FrameBenchmark::kFieldStep),
        .field = pipeline::fieldSize(w, h, framework::RenderTarget::MaxSide()),
        .withMotion = effect_.HasFrameworkMotion(),
        .step = FrameBenchmark::kFieldStep,
        .options = effect_.GetSettings(),
    };
    for (const DebrisRunSettings& configuration : debrisRuns) {
        auto run = std::make_unique<DebrisRun>();
        run->name = configuration.name;
        run->settings = readDebrisSettings(configuration.settings);
        debrisRuns_.push_back(std::move(run));
    }
    if (!allocate()) {
        error_ = "the benchmark's targets cannot be allocated at " + sizeText(outputSize_);
        return false;
    }
    // A warmup of 0 still renders 3 frames, while 10 renders 10.
    for (int frame = 0; frame < std::max(warmup, kWarmUpFrames); ++frame) {
        input_.upload(FrameBenchmark::picture(frame, width, height));
        if (!renderFrame(true)) {
            error_ = "the effect failed to render frame " + std::to_string(frame + 1);
            return false;
        }
        // The order matters: the main pass reads the fields, and the debris passes read the fields
        // and the picture that the main pass draws into debrisSource_. Measured main passes draw
        // into output_ instead, so the debris source keeps the last warm-up picture.
        updateFields();
        drawMain(debrisSource_.GetFBOID());
        for (const std::unique_ptr<DebrisRun>& run : debrisRuns_) {
            runDebrisSimulation(*run);
            runDebrisAtlas(*run);
            // The flip is done here and not in the run functions, so the debris moves on during
            // the warm-up only.
            run->targets.Flip();
        }
    }
    return true;
}

// Sets the extra values on the effect itself, reads all frame parameters back and keeps the debris
// part, then restores what was there.
debris::DebrisSettings PassBenchmark::readDebrisSettings(
    const std::vector<ParameterSetting>& extra) {
    std::vector<float> before;
    for (const ParameterSetting& setting : extra) {
        before.push_back(effect_.GetFloatParameter(setting.index));
        effect_.SetFloatParameter(setting.index, setting.value);
    }
    const debris::DebrisSettings result =
        pipeline::readFrameParameters(effect_, outputSize_.width, outputSize_.height,
                                      FrameBenchmark::kFieldStep)
            .debris;
    // Backwards, because an index may occur twice. If a parameter at 0.2 is set to 0.5 and then to
    // 0.8, `before` holds 0.2 and 0.5; undoing the last one first ends at 0.2, while going
    // forwards would leave 0.5.
    for (std::size_t i = extra.size(); i-- > 0;)
        effect_.SetFloatParameter(extra[i].index, before[i]);
    return result;
}

// Needs context_ and debrisRuns_ filled in. The debris source has the render size, the output and
// the copy pass have the output size, and the two can differ.
bool PassBenchmark::allocate() {
    if (!fields_.Ensure(context_.field, effect_.HasFrameworkMotion(),
                        effect_.GetDescription().genericInertia) ||
        !output_.Allocate(outputSize_.width, outputSize_.height, GL_RGBA8) ||
        !debrisSource_.Allocate(context_.settings.render.width, context_.settings.render.height,
                                GL_RGBA8) ||
        !debrisLayers_.Ensure(outputSize_.width, outputSize_.height))
        return false;
    for (const std::unique_ptr<DebrisRun>& run : debrisRuns_)
        if (!debrisPrograms_.Ensure(run->settings.material) || !run->targets.Allocate())
            return false;
    output_.ClearToTransparent();
    debrisSource_.ClearToTransparent();
    return copy_.create(outputSize_, outputSize_);
}

// Also runs at the top of start(), so it has to work when nothing or only a part has been made;
// effectReady_ keeps DeInitGL from running on an effect whose InitGL did not succeed. The GL
// context must still be current.
void PassBenchmark::stop() {
    if (effectReady_) effect_.DeInitGL();
    effectReady_ = false;
    programs_.Free();
    fields_.Release();
    stabiliser_.Release();
    revealingStabiliser_.Release();
    relief_.Release();
    input_.release();
    output_.Release();
    copy_.release();
    debrisPrograms_.Free();
    // The targets are released while their DebrisRun objects still exist; clear() then destroys
    // the objects.
    for (const std::unique_ptr<DebrisRun>& run : debrisRuns_) run->targets.Release();
    debrisRuns_.clear();
    debrisLayers_.Release();
    debrisSource_.Release();
    context_ = {};
    frame_ = 0;
}

// Passes that the frame leaves out are timed as well and marked with inFrame false, so that a sum
// over the marked rows describes the frame. The rows run in the order they are added, and later
// ones use what earlier ones left in the fields.
PassMeasurements PassBenchmark::measure(const GpuTimer& timer, int runs) {
    const pipeline::Size field = fields_.GetSize();
    const pipeline::Size render = context_.settings.render;
    const pipeline::Size stabiliser = pipeline::stabiliserInputs(context_).size;
    const bool lowPass = context_.settings.inertiaLowPass;
    const auto copy = [&] { copy_.draw(); };
    PassMeasurements result;
    result.copyMs = timer.measure(copy, runs);
    // Each row gets its own copy runs, interleaved with the work, instead of sharing copyMs: a
    // change in the machine's speed during a long measurement then touches both sides of the
    // comparison.
    const auto add = [&](std::vector<PassCost>& into, std::string pass, const pipeline::Size& size,
                         bool inFrame, const std::function<void()>& work) {
        into.push_back({std::move(pass), size, timer.compare(work, copy, runs), inFrame});
    };
    auto& passes = result.passes;
    const pipeline::FrameParameters& settings = context_.settings;
    // The qualified call goes past BenchEffect's override, so the echo pass is drawn whatever
    // echoPass says.
    add(passes, "echo pass", outputSize_, true,
        [&] { effect_.Pulsetrail::DrawEffectPasses(pipeline::frameInput(input_.record())); });
    // At most one of the two stabiliser rows counts for the frame: with revealRequested set it is
    // the one with motion history, otherwise this one, provided the settings stabilise at all.
    add(passes, "stabiliser", stabiliser, settings.stabilise && !settings.revealRequested,
        [&] { runStabiliser(stabiliser_, false); });
    add(passes, "stabiliser + motion history", stabiliser, settings.revealRequested,
        [&] { runStabiliser(revealingStabiliser_, true); });
    add(passes, "mask field (4 draws)", field, true, [&] { runMaskField(); });
    if (effect_.HasFrameworkMotion())
        add(passes, "motion field", field, true, [&] { runMotionField(); });
    // This row and the low-pass row take opposite flags, so the physics field never enters the
    // frame's sum twice.
    add(passes, "physics field (2 draws)", field, !lowPass, [&] { runPhysicsField(false); });
    if (effect_.GetDescription().genericInertia)
        add(passes, "physics + inertia low-pass", field, lowPass, [&] { runPhysicsField(true); });
    // Has to come before the main pass rows: it fills relief_, whose output drawMain() hands on
    // when the effect shades relief.
    add(passes, "relief terms", field, effect_.ShadesRelief(), [&] { runReliefTerms(); });
    add(passes, "main pass", render, true, [&] { drawMain(output_.GetFBOID()); });
    // Never part of the sum, as the main pass is already counted in the row above.
    add(passes, "main pass, Studio_3D 1", render, false, [&] { drawMainWithRelief(); });
    for (const std::unique_ptr<DebrisRun>& run : debrisRuns_) {
        // In the frame's sum only when the frame itself runs this material's debris.
        const bool debrisInFrame =
            settings.debris.active && settings.debris.material == run->settings.material;
        const std::string of = ", " + run->name;
        add(passes, "debris simulation x4" + of, {debris::kPieces, 1}, debrisInFrame,
            [&] { runDebrisSimulation(*run); });
        add(passes, "debris atlas" + of,
            {debris::DebrisSide::kAtlasWidth, debris::DebrisSide::kAtlasHeight}, debrisInFrame,
            [&] { runDebrisAtlas(*run); });
        add(passes, "debris render" + of, outputSize_, debrisInFrame,
            [&] { runDebrisRender(*run); });
    }
    // Up to here frame_ stood still, so the main and debris passes saw the same clock and seed in
    // every run. renderFrame() advances it, so each run from here on renders a new frame.
    add(result.frames, "framework frame, no echo pass", outputSize_, true,
        [&] { renderFrame(false); });
    add(result.frames, "whole frame in process", outputSize_, true, [&] { renderFrame(true); });
    return result;
}

// Takes the time of frame_ and moves it on, so after 3 warm-up frames (0, 1 and 2) the single
// passes use the time of frame 3. The input picture is whatever was uploaded last.
bool PassBenchmark::renderFrame(bool whole) {
    const FrameTime time = FrameBenchmark::frameTime(frame_++);
    effect_.SetTime(time.seconds);
    effect_.SetBeatInfo(time.bpm, time.barPhase);
    FFGLTextureStruct record = input_.record();
    FFGLTextureStruct* inputs[] = {&record};
    ProcessOpenGLStruct process{1, inputs, output_.GetFBOID()};
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, outputSize_.width, outputSize_.height);
    const ffglex::HostFrame host = ffglex::HostFrame::Current();
    // Set on every call, because the flag stays on the effect: a framework-only frame would
    // otherwise switch the echo pass off for later whole frames.
    effect_.echoPass = whole;
    const FFResult result =
        whole ? effect_.ProcessOpenGL(&process, host) : effect_.FXBase::Render(&process, host);
    return result == ffgl::kSuccess;
}

// The stabilisers go first because they can replace the input texture in context_ that the later
// inputs are built from. The plain one runs second, so its result is the one that stays.
void PassBenchmark::updateFields() {
    runStabiliser(revealingStabiliser_, true);
    runStabiliser(stabiliser_, false);
    runMaskField();
    if (effect_.HasFrameworkMotion()) runMotionField();
    runPhysicsField(context_.settings.inertiaLowPass);
}

void PassBenchmark::runStabiliser(pipeline::InputStabiliser& stabiliser, bool reveal) {
    pipeline::StabiliserInputs inputs = pipeline::stabiliserInputs(context_);
    inputs.revealRequested = reveal;
    const GLuint stabilised = stabiliser.Run(programs_, inputs, effect_.GetScreenQuad());
    // The pass runs and is timed in any case, but the other passes read its result only if the
    // frame's settings stabilise; otherwise they keep the host's input.
    if (context_.settings.stabilise) context_.input.texture = stabilised;
}

void PassBenchmark::runMaskField() {
    pipeline::runMaskField(programs_, fields_, pipeline::maskFieldInputs(context_),
                           effect_.GetScreenQuad());
}

void PassBenchmark::runMotionField() {
    pipeline::runMotionField(programs_, fields_, pipeline::motionFieldInputs(context_),
                             effect_.GetScreenQuad());
}

// Overrides the low-pass choice in a local copy of the inputs, so both variants can be timed
// without touching the frame's settings.
void PassBenchmark::runPhysicsField(bool lowPass) {
    pipeline::PhysicsFieldInputs inputs = pipeline::physicsFieldInputs(context_);
    inputs.lowPass = lowPass;
    pipeline::runPhysicsField(programs_, fields_, inputs, effect_.GetScreenQuad());
}

// Picks the main program anew on each call, since withRelief() may have changed Studio_3D since
// the last one.
void PassBenchmark::drawMain(GLuint framebuffer) {
    effect_.ChooseMainProgram();
    ffglex::ScopedFBOBinding target(framebuffer);
    const pipeline::Size& render = context_.settings.render;
    glViewport(0, 0, render.width, render.height);
    const GLuint reveal =
        context_.settings.revealRequested ? revealingStabiliser_.HistoryTexture() : 0u;
    // The render size is passed only when it differs from the output: 960x540 for a 1920x1080
    // output, but nullopt when both are 1920x1080.
    pipeline::MainPassInputs inputs = pipeline::mainPassInputs(
        context_, fields_,
        render == outputSize_ ? std::nullopt : std::optional<pipeline::Size>(render),
        FrameBenchmark::frameTime(frame_).barPhase, reveal);
    if (effect_.ShadesRelief()) inputs.relief = relief_.Output();
    pipeline::drawMainPass(effect_, inputs);
}

// Changes the live parameter, not context_, and sends the old value the same way afterwards, so
// later rows see the effect as it was. This happens inside the timed work, so the switching is
// part of the measured cost. If the effect has no such parameter, `work` simply runs as things
// stand.
void PassBenchmark::withRelief(float value, const std::function<void()>& work) {
    const std::shared_ptr<ffglqs::Param> relief = effect_.GetParam("Studio_3D");
    const float before = relief ? relief->GetValue() : 0.0f;
    const auto send = [&](float sent) {
        if (!relief) return;
        relief->SetValue(sent);
        // The program is chosen before the uniforms are sent, because uniforms go to the program
        // that is bound.
        effect_.ChooseMainProgram();
        ffglex::ScopedShaderBinding bind(effect_.GetMainShader().GetGLID());
        effect_.SetParamUniforms(effect_.GetMainShader());
    };
    send(value);
    work();
    send(before);
}

void PassBenchmark::runReliefTerms() {
    withRelief(1.0f, [&] {
        relief_.Run(effect_, programs_,
                    {.field = fields_.GetSize(),
                     .resolution = context_.settings.render,
                     .maskField = fields_.mask.Current().GetTextureID(),
                     .physicsField = fields_.PhysicsField().GetTextureID()},
                    effect_.GetScreenQuad());
    });
}

void PassBenchmark::drawMainWithRelief() {
    withRelief(1.0f, [&] { drawMain(output_.GetFBOID()); });
}

// Valid only after allocate(), as the height must not be zero. The casts keep the fraction: 1920
// by 1080 gives about 1.78, where integer division would give 1.
float PassBenchmark::debrisAspect() const {
    return static_cast<float>(debrisSource_.GetWidth()) /
           static_cast<float>(debrisSource_.GetHeight());
}

// The seed comes from frame_ and nothing is flipped here, so repeated runs within a measurement
// start from the same inputs. A motion field of 0 stands for an effect without framework motion.
void PassBenchmark::runDebrisSimulation(DebrisRun& run) {
    const debris::DebrisSettings& settings = run.settings;
    debris::runSimulation(
        debrisPrograms_, run.targets,
        {.source = debrisSource_.GetTextureID(),
         .physicsField = fields_.PhysicsField().GetTextureID(),
         .maskField = fields_.mask.Current().GetTextureID(),
         .motionField = effect_.HasFrameworkMotion() ? fields_.motion.Current().GetTextureID() : 0u,
         .step = FrameBenchmark::kFieldStep,
         .amount = settings.amount,
         .inertia = settings.inertia,
         .seed = debris::debrisSeed(static_cast<std::uint64_t>(frame_)),
         .aspect = debrisAspect(),
         .collide = settings.collide,
         .ground = settings.ground,
         .preset = debris::materialPreset(settings.material)},
        effect_.GetScreenQuad());
}

// Takes the same source picture and aspect as the simulation, so the two agree on the pieces'
// proportions.
void PassBenchmark::runDebrisAtlas(DebrisRun& run) {
    debris::runAtlas(debrisPrograms_, run.targets, debrisSource_.GetTextureID(), debrisAspect(),
                     effect_.GetScreenQuad());
}

// Uses the output size for the viewport, while the aspect still comes from the source at the
// render size.
debris::RenderInputs PassBenchmark::debrisRenderInputs(const DebrisRun& run) const {
    return {.source = debrisSource_.GetTextureID(),
            .aspect = debrisAspect(),
            .clock = static_cast<float>(FrameBenchmark::frameTime(frame_).seconds),
            .step = FrameBenchmark::kFieldStep,
            .material = run.settings.material,
            .framebuffer = output_.GetFBOID(),
            .viewport = {0, 0, outputSize_.width, outputSize_.height}};
}

void PassBenchmark::runDebrisRender(DebrisRun& run) {
    debris::runRender(debrisPrograms_, run.targets, debrisLayers_, debrisRenderInputs(run),
                      effect_.GetScreenQuad());
}

}  // namespace runner
