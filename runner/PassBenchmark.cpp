#include "runner/PassBenchmark.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "glsl/echo_frag.h"
#include "glsl/fullscreen_vert.h"
#include "glsl/motion_history_frag.h"
#include "pipeline/MainPass.h"
#include "pipeline/PassDraw.h"
#include "runner/EffectSession.h"
#include "runner/FrameBenchmark.h"

namespace runner {

namespace {

// Frames the temporal passes need before their history counts.
constexpr int kWarmUpFrames = 3;

std::string sizeText(const pipeline::Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

GLuint current(const pipeline::PingPong& pair) {
    return pair.targets[pair.current].GetTextureID();
}

}  // namespace

bool PassBenchmark::start(unsigned width, unsigned height,
                          const std::vector<ParameterSetting>& settings, int warmup) {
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
    if (!programs_.Compile({effect_.HasFrameworkMotion(), effect_.HasGenericInertia(), false}, "",
                           "") ||
        !pipeline::FrameworkPrograms::CompileOnce(
            programs_.motionHistory, programs_.motionHistoryFailed, glsl::motion_history_frag) ||
        !echoProgram_.Compile(glsl::fullscreen_vert, glsl::echo_frag)) {
        error_ = "the framework's programs failed to compile";
        return false;
    }

    const float scale = pipeline::renderScale(effect_.ParamValue("Render_Scale", 0.0f), w, h);
    renderSize_ = pipeline::renderSize(w, h, scale);
    bigOutput_ = pipeline::bigOutputMode(renderSize_, effect_.HasGenericInertia());
    const FFUInt32 hardwareWidth = EffectSession::hardwareSize(width);
    const FFUInt32 hardwareHeight = EffectSession::hardwareSize(height);
    input_.allocate(width, height, hardwareWidth, hardwareHeight);
    maxU_ = static_cast<float>(width) / static_cast<float>(hardwareWidth);
    maxV_ = static_cast<float>(height) / static_cast<float>(hardwareHeight);
    stabiliserSize_ = pipeline::stabiliserSize(
        static_cast<int>(hardwareWidth), static_cast<int>(hardwareHeight), scale, renderSize_);
    blitSource_ = renderSize_ == outputSize_ ? pipeline::renderSize(w, h, 0.5f) : renderSize_;
    const std::optional<float> scope = effect_.FindParamValue("Scope");
    reveal_ = effect_.HasFrameworkMotion() && effect_.ParamValue("Motion_Mode", 0.0f) > 0.5f &&
              effect_.ParamValue("Motion", 1.0f) > 0.001f;
    stabilising_ =
        ((!scope || *scope >= 0.5f) && effect_.ParamValue("Edge_Smooth", 0.8f) > 0.001f) || reveal_;
    if (!allocate()) {
        error_ = "the benchmark's targets cannot be allocated at " + sizeText(outputSize_);
        return false;
    }
    for (int frame = 0; frame < std::max(warmup, kWarmUpFrames); ++frame) {
        input_.upload(FrameBenchmark::picture(frame, width, height));
        if (!renderEffect(frame)) {
            error_ = "the effect failed to render frame " + std::to_string(frame + 1);
            return false;
        }
        drawStabiliser();
    }
    return true;
}

bool PassBenchmark::allocate() {
    const pipeline::Size field = pipeline::fieldSize(outputSize_.width, outputSize_.height);
    const auto make = [](framework::RenderTarget& target, const pipeline::Size& size,
                         GLenum format) {
        if (!target.Allocate(size.width, size.height, format)) return false;
        target.ClearToTransparent();
        return true;
    };
    return make(output_, outputSize_, GL_RGBA8) &&
           make(stabilised_[0], stabiliserSize_, GL_RGBA8) &&
           make(stabilised_[1], stabiliserSize_, GL_RGBA8) &&
           make(history_, stabiliserSize_, GL_RGBA8) && make(fieldScratch_, field, GL_RGBA16F) &&
           make(echoScratch_, outputSize_, GL_RGBA16F) && copy_.create(outputSize_, outputSize_) &&
           blit_.create(blitSource_, outputSize_);
}

void PassBenchmark::stop() {
    if (effectReady_) effect_.DeInitGL();
    effectReady_ = false;
    programs_.Free();
    echoProgram_.FreeGLResources();
    input_.release();
    for (framework::RenderTarget* target :
         {&output_, &stabilised_[0], &stabilised_[1], &history_, &fieldScratch_, &echoScratch_})
        target->Release();
    copy_.release();
    blit_.release();
    frame_ = 0;
}

PassMeasurements PassBenchmark::measure(const GpuTimer& timer, int runs) {
    const pipeline::Size field = fields().GetSize();
    const bool lowPass = bigOutput_ && effect_.ParamValue("Inertia", 1.0f) > 0.0f;
    const auto copy = [&] { copy_.draw(); };
    PassMeasurements result;
    result.copyMs = timer.measure(copy, runs);
    const auto add = [&](std::string pass, const pipeline::Size& size, bool inFrame,
                         const std::function<void()>& draw) {
        result.passes.push_back({std::move(pass), size, timer.compare(draw, copy, runs), inFrame});
    };
    add("stabiliser", stabiliserSize_, stabilising_, [&] { drawStabiliser(); });
    add("motion history", stabiliserSize_, reveal_, [&] { drawMotionHistory(); });
    add("mask", field, true, [&] { drawMask(); });
    add("blur, horizontal", field, true, [&] { drawBlur(true); });
    add("blur, vertical", field, true, [&] { drawBlur(false); });
    add("mask smoothing", field, true, [&] { drawMaskSmoothing(); });
    if (effect_.HasFrameworkMotion()) add("motion", field, true, [&] { drawMotion(); });
    add("physics, stage 0", field, true, [&] { drawPhysics(0.0f); });
    add("physics, stage 1", field, true, [&] { drawPhysics(1.0f); });
    add("inertia low-pass", field, lowPass, [&] { drawInertiaLowPass(); });
    add("echo pass", outputSize_, true, [&] { drawEcho(); });
    add("main effect program", renderSize_, true, [&] { drawMain(); });
    add("main effect program, Studio_3D 1", renderSize_, false, [&] { drawMainWithRelief(); });
    add("blit from " + sizeText(blitSource_), outputSize_, renderSize_ != outputSize_,
        [&] { blit_.draw(); });
    result.wholeFrame = {"whole frame in process", outputSize_,
                         timer.compare([&] { renderEffect(frame_); }, copy, runs)};
    return result;
}

bool PassBenchmark::renderEffect(int frame) {
    const FrameTime time = FrameBenchmark::frameTime(frame);
    frame_ = frame + 1;
    effect_.SetTime(time.seconds);
    effect_.SetBeatInfo(time.bpm, time.barPhase);
    FFGLTextureStruct record = input_.record();
    FFGLTextureStruct* inputs[] = {&record};
    ProcessOpenGLStruct process{1, inputs, output_.GetFBOID()};
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, outputSize_.width, outputSize_.height);
    return effect_.ProcessOpenGL(&process) == ffgl::kSuccess;
}

const pipeline::FieldSet& PassBenchmark::fields() const {
    return effect_.GetPipeline().GetFields();
}

pipeline::Texel PassBenchmark::fieldTexel() const {
    return pipeline::fieldTexel(fields().GetSize());
}

float PassBenchmark::aspectYX() const {
    return static_cast<float>(outputSize_.height) / static_cast<float>(outputSize_.width);
}

float PassBenchmark::smoothingFloor() const {
    return pipeline::smoothingFloor(effect_.ParamValue("Edge_Smooth", 0.8f),
                                    FrameBenchmark::kFieldStep);
}

float PassBenchmark::motionDecay() const {
    return pipeline::motionDecay(effect_.ParamValue("Motion_Decay", 0.92f),
                                 FrameBenchmark::kFieldStep);
}

pipeline::MaskFieldInputs PassBenchmark::maskInputs() const {
    const std::optional<float> scope = effect_.FindParamValue("Scope");
    const float maskMode = scope && *scope < 0.5f ? 2.0f : effect_.ParamValue("Mask_Source", 0.0f);
    const bool smoothing = effect_.ParamValue("Edge_Smooth", 0.8f) > 0.001f;
    return {stabilising_ ? stabilised_[newest_].GetTextureID() : input_.record().Handle,
            maxU_,
            maxV_,
            fieldTexel(),
            maskMode,
            effect_.ParamValue("Luma_Key", 0.12f),
            smoothing ? smoothingFloor() : 1.0f};
}

void PassBenchmark::drawStabiliser() {
    // The newest stabilised picture becomes the previous one; the new one is drawn over the older.
    newest_ ^= 1;
    ffglex::FFGLShader& program = programs_.stabiliser;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture input(0, input_.record().Handle);
    ffglex::ScopedUnitTexture previous(1, stabilised_[newest_ ^ 1].GetTextureID());
    program.Set("inputTexture", 0);
    program.Set("prevTex", 1);
    program.Set("amin", smoothingFloor());
    program.Set("warm", 1.0f);
    pipeline::drawInto(stabilised_[newest_], effect_.GetScreenQuad());
}

void PassBenchmark::drawMotionHistory() {
    ffglex::FFGLShader& program = programs_.motionHistory;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture now(0, stabilised_[newest_].GetTextureID());
    ffglex::ScopedUnitTexture previous(1, stabilised_[newest_ ^ 1].GetTextureID());
    ffglex::ScopedUnitTexture trail(2, effect_.GetPipeline().GetStabiliser().HistoryTexture());
    program.Set("curTex", 0);
    program.Set("prevTex", 1);
    program.Set("histTex", 2);
    program.Set("texel", 1.0f / static_cast<float>(stabiliserSize_.width),
                1.0f / static_cast<float>(stabiliserSize_.height));
    program.Set("thr", pipeline::motionHistoryThreshold(effect_.ParamValue("Motion_Sens", 0.6f)));
    program.Set("decay", motionDecay());
    program.Set("warm", 1.0f);
    pipeline::drawInto(history_, effect_.GetScreenQuad());
}

void PassBenchmark::drawMask() {
    const pipeline::MaskFieldInputs in = maskInputs();
    ffglex::FFGLShader& program = programs_.mask;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture input(0, in.input);
    program.Set("inputTexture", 0);
    program.Set("maxUV", in.maxU, in.maxV);
    program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
    program.Set("maskMode", in.maskMode);
    program.Set("lumaKey", in.lumaKey);
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawBlur(bool horizontal) {
    // The pipeline blurs the raw mask (first target) across into the second and back down.
    const framework::RenderTarget& source = fields().rawMask[horizontal ? 0 : 1];
    ffglex::FFGLShader& program = programs_.blur;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture src(0, source.GetTextureID());
    program.Set("src", 0);
    if (horizontal)
        program.Set("dir", 1.0f / static_cast<float>(source.GetWidth()), 0.0f);
    else
        program.Set("dir", 0.0f, 1.0f / static_cast<float>(source.GetHeight()));
    program.Set("passIndex", horizontal ? 0.0f : 1.0f);
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawMaskSmoothing() {
    ffglex::FFGLShader& program = programs_.maskSmoothing;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture now(0, fields().rawMask[0].GetTextureID());
    ffglex::ScopedUnitTexture previous(1, current(fields().mask));
    program.Set("curTex", 0);
    program.Set("prevTex", 1);
    program.Set("amin", maskInputs().amin);
    program.Set("warm", fields().mask.Warm());
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawMotion() {
    const pipeline::Texel texel = fieldTexel();
    ffglex::FFGLShader& program = programs_.motion;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture input(0, maskInputs().input);
    ffglex::ScopedUnitTexture previous(1, current(fields().motion));
    program.Set("inputTexture", 0);
    program.Set("prevTex", 1);
    program.Set("maxUV", maxU_, maxV_);
    program.Set("fieldTexel", texel.x, texel.y);
    program.Set("sens", effect_.ParamValue("Motion_Sens", 0.6f));
    program.Set("decay", motionDecay());
    program.Set("warm", fields().motion.Warm());
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawPhysics(float stage) {
    const pipeline::Texel texel = fieldTexel();
    ffglex::FFGLShader& program = programs_.physics;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture mask(0, current(fields().mask));
    ffglex::ScopedUnitTexture state(1, current(fields().physics));
    ffglex::ScopedUnitTexture springState(2, current(fields().spring));
    program.Set("fieldTex", 0);
    program.Set("physTex", 1);
    program.Set("physVTex", 2);
    program.Set("fieldTexel", texel.x, texel.y);
    program.Set("dt", FrameBenchmark::kFieldStep);
    program.Set("warm", fields().physics.Warm());
    program.Set("inertia", effect_.ParamValue("Inertia", 1.0f));
    program.Set("stage", stage);
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawInertiaLowPass() {
    ffglex::FFGLShader& program = programs_.inertiaLowPass;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture state(0, current(fields().physics));
    program.Set("physTex", 0);
    program.Set("aspYX", aspectYX());
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawEcho() {
    ffglex::FFGLShader& program = echoProgram_;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture input(0, input_.record().Handle);
    ffglex::ScopedUnitTexture previous(
        1, effect_.GetEchoTarget(effect_.GetEchoIndex()).GetTextureID());
    program.Set("inputTexture", 0);
    program.Set("prevTex", 1);
    program.Set("maxUV", maxU_, maxV_);
    program.Set("decay", effect_.ParamValue("Decay", 0.88f));
    program.Set("drift", effect_.ParamValue("Drift_X", 0.0f), effect_.ParamValue("Drift_Y", 0.0f));
    program.Set("zoom", effect_.ParamValue("Zoom", 0.0f));
    program.Set("capture", 0.0f);
    pipeline::drawInto(echoScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawMain() {
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, renderSize_.width, renderSize_.height);
    const bool motion = effect_.HasFrameworkMotion();
    const pipeline::FieldSet& field = fields();
    pipeline::drawMainPass(
        effect_,
        {maskInputs().input, maxU_, maxV_, fieldTexel(),
         renderSize_ == outputSize_ ? std::nullopt : std::optional<pipeline::Size>(renderSize_),
         current(field.mask), FrameBenchmark::frameTime(frame_).barPhase,
         motion ? current(field.motion) : 0u, current(field.physics),
         bigOutput_ && field.inertia.IsAllocated() ? field.inertia.GetTextureID() : 0u,
         motion ? effect_.GetPipeline().GetStabiliser().HistoryTexture() : 0u});
}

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
    send(before);
}

}  // namespace runner
