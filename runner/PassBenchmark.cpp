#include "runner/PassBenchmark.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "glsl/echo_frag.h"
#include "glsl/echo_vert.h"
#include "pipeline/MainPass.h"
#include "pipeline/MaskFieldPass.h"
#include "pipeline/MotionFieldPass.h"
#include "pipeline/PassDraw.h"
#include "pipeline/PhysicsFieldPass.h"
#include "runner/DemoScene.h"
#include "runner/EffectSession.h"
#include "runner/FrameBenchmark.h"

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
        !echoProgram_.Compile(glsl::echo_vert, glsl::echo_frag)) {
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
        if (!runFrame(frame)) {
            error_ = "the effect failed to render frame " + std::to_string(frame + 1);
            return false;
        }
    }
    return true;
}

bool PassBenchmark::allocate() {
    const pipeline::Size field = pipeline::fieldSize(outputSize_.width, outputSize_.height);
    const pipeline::Size half = pipeline::renderSize(outputSize_.width, outputSize_.height, 0.5f);
    blitSource_ = renderSize_ == outputSize_ ? half : renderSize_;
    if (!fields_.Ensure(field, effect_.HasFrameworkMotion(), effect_.HasGenericInertia()) ||
        !fieldScratch_.Allocate(field.width, field.height, GL_RGBA16F) ||
        !output_.Allocate(outputSize_.width, outputSize_.height, GL_RGBA8) ||
        !copy_.create(outputSize_, outputSize_) || !blit_.create(blitSource_, outputSize_))
        return false;
    for (framework::RenderTarget& target : echo_) {
        if (!target.Allocate(outputSize_.width, outputSize_.height, GL_RGBA16F)) return false;
        target.ClearToTransparent();
    }
    return true;
}

void PassBenchmark::stop() {
    if (effectReady_) effect_.DeInitGL();
    effectReady_ = false;
    programs_.Free();
    fields_.Release();
    stabiliser_.Release();
    echoProgram_.FreeGLResources();
    input_.release();
    output_.Release();
    fieldScratch_.Release();
    echo_[0].Release();
    echo_[1].Release();
    copy_.release();
    blit_.release();
    frame_ = 0;
}

PassMeasurements PassBenchmark::measure(const GpuTimer& timer, int runs) {
    const pipeline::Size field = fields_.GetSize();
    const bool motion = effect_.HasFrameworkMotion();
    const bool lowPass = bigOutput_ && effect_.ParamValue("Inertia", 1.0f) > 0.0f;
    const auto copy = [&] { copy_.draw(); };
    PassMeasurements result;
    result.copyMs = timer.measure(copy, runs);
    const auto add = [&](std::string pass, const pipeline::Size& size, bool inFrame,
                         const std::function<void()>& draw) {
        result.passes.push_back({std::move(pass), size, timer.compare(draw, copy, runs), inFrame});
    };
    add(reveal_ ? "stabiliser and motion history" : "stabiliser", stabiliserSize_, stabilising_,
        [&] { stabiliser_.Run(programs_, stabiliserInputs(), effect_.GetScreenQuad()); });
    add("mask", field, true, [&] { drawMask(); });
    add("blur, horizontal", field, true, [&] { drawBlur(true); });
    add("blur, vertical", field, true, [&] { drawBlur(false); });
    add("mask smoothing", field, true, [&] { drawMaskSmoothing(); });
    if (motion)
        add("motion", field, true, [&] {
            pipeline::runMotionField(programs_, fields_, motionInputs(), effect_.GetScreenQuad());
        });
    add("physics, stage 0", field, true, [&] { drawPhysics(0.0f); });
    add("physics, stage 1", field, true, [&] { drawPhysics(1.0f); });
    add("inertia low-pass", field, lowPass, [&] { drawInertiaLowPass(); });
    add("echo pass", outputSize_, true, [&] { drawEcho(); });
    add("main effect program", renderSize_, true, [&] { drawMain(); });
    add("main effect program, Studio_3D 1", renderSize_, false, [&] { drawMainWithRelief(); });
    add("blit from " + sizeText(blitSource_), outputSize_, renderSize_ != outputSize_,
        [&] { blit_.draw(); });
    result.wholeFrame = {"whole frame in process", outputSize_,
                         timer.compare([&] { renderEffect(frame_++); }, copy, runs)};
    return result;
}

bool PassBenchmark::runFrame(int frame) {
    input_.upload(DemoScene::render(frame, static_cast<std::uint32_t>(outputSize_.width),
                                    static_cast<std::uint32_t>(outputSize_.height)));
    if (!renderEffect(frame)) return false;
    runFields();
    drawEcho();
    frame_ = frame + 1;
    return true;
}

bool PassBenchmark::renderEffect(int frame) {
    const FrameTime time = FrameBenchmark::frameTime(frame);
    effect_.SetTime(time.seconds);
    effect_.SetBeatInfo(time.bpm, time.barPhase);
    FFGLTextureStruct record = input_.record();
    FFGLTextureStruct* inputs[] = {&record};
    ProcessOpenGLStruct process{1, inputs, output_.GetFBOID()};
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, outputSize_.width, outputSize_.height);
    return effect_.ProcessOpenGL(&process) == ffgl::kSuccess;
}

void PassBenchmark::runFields() {
    const ffglex::FFGLScreenQuad& quad = effect_.GetScreenQuad();
    currentInput_ = input_.record().Handle;
    if (stabilising_) currentInput_ = stabiliser_.Run(programs_, stabiliserInputs(), quad);
    pipeline::runMaskField(programs_, fields_, maskInputs(), quad);
    if (effect_.HasFrameworkMotion())
        pipeline::runMotionField(programs_, fields_, motionInputs(), quad);
    const float inertia = effect_.ParamValue("Inertia", 1.0f);
    pipeline::runPhysicsField(programs_, fields_,
                              {pipeline::fieldTexel(fields_.GetSize()), FrameBenchmark::kFieldStep,
                               inertia, bigOutput_ && inertia > 0.0f, aspectYX()},
                              quad);
}

float PassBenchmark::aspectYX() const {
    return static_cast<float>(outputSize_.height) / static_cast<float>(outputSize_.width);
}

float PassBenchmark::smoothingFloor() const {
    return pipeline::smoothingFloor(effect_.ParamValue("Edge_Smooth", 0.8f),
                                    FrameBenchmark::kFieldStep);
}

pipeline::StabiliserInputs PassBenchmark::stabiliserInputs() const {
    pipeline::StabiliserInputs in{
        input_.record().Handle, stabiliserSize_, smoothingFloor(), reveal_, 0.0f, 0.0f};
    if (reveal_) {
        in.historyThreshold =
            pipeline::motionHistoryThreshold(effect_.ParamValue("Motion_Sens", 0.6f));
        in.historyDecay = motionDecay();
    }
    return in;
}

float PassBenchmark::motionDecay() const {
    return pipeline::motionDecay(effect_.ParamValue("Motion_Decay", 0.92f),
                                 FrameBenchmark::kFieldStep);
}

pipeline::MaskFieldInputs PassBenchmark::maskInputs() const {
    const std::optional<float> scope = effect_.FindParamValue("Scope");
    const float maskMode = scope && *scope < 0.5f ? 2.0f : effect_.ParamValue("Mask_Source", 0.0f);
    const bool smoothing = effect_.ParamValue("Edge_Smooth", 0.8f) > 0.001f;
    return {currentInput_,
            maxU_,
            maxV_,
            pipeline::fieldTexel(fields_.GetSize()),
            maskMode,
            effect_.ParamValue("Luma_Key", 0.12f),
            smoothing ? smoothingFloor() : 1.0f};
}

pipeline::MotionFieldInputs PassBenchmark::motionInputs() const {
    return {currentInput_,
            maxU_,
            maxV_,
            pipeline::fieldTexel(fields_.GetSize()),
            effect_.ParamValue("Motion_Sens", 0.6f),
            motionDecay()};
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
    const framework::RenderTarget& source = fields_.rawMask[horizontal ? 0 : 1];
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
    ffglex::ScopedUnitTexture current(0, fields_.rawMask[0].GetTextureID());
    ffglex::ScopedUnitTexture previous(1, fields_.mask.Current().GetTextureID());
    program.Set("curTex", 0);
    program.Set("prevTex", 1);
    program.Set("amin", maskInputs().amin);
    program.Set("warm", fields_.mask.Warm());
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawPhysics(float stage) {
    const pipeline::Texel texel = pipeline::fieldTexel(fields_.GetSize());
    ffglex::FFGLShader& program = programs_.physics;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture mask(0, fields_.mask.Current().GetTextureID());
    ffglex::ScopedUnitTexture state(1, fields_.physics.Current().GetTextureID());
    ffglex::ScopedUnitTexture springState(2, fields_.spring.Current().GetTextureID());
    program.Set("fieldTex", 0);
    program.Set("physTex", 1);
    program.Set("physVTex", 2);
    program.Set("fieldTexel", texel.x, texel.y);
    program.Set("dt", FrameBenchmark::kFieldStep);
    program.Set("warm", fields_.physics.Warm());
    program.Set("inertia", effect_.ParamValue("Inertia", 1.0f));
    program.Set("stage", stage);
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawInertiaLowPass() {
    ffglex::FFGLShader& program = programs_.inertiaLowPass;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedUnitTexture state(0, fields_.physics.Current().GetTextureID());
    program.Set("physTex", 0);
    program.Set("aspYX", aspectYX());
    pipeline::drawInto(fieldScratch_, effect_.GetScreenQuad());
}

void PassBenchmark::drawEcho() {
    ffglex::ScopedShaderBinding bind(echoProgram_.GetGLID());
    ffglex::ScopedUnitTexture input(0, input_.record().Handle);
    ffglex::ScopedUnitTexture previous(1, echo_[0].GetTextureID());
    echoProgram_.Set("inputTexture", 0);
    echoProgram_.Set("prevTex", 1);
    echoProgram_.Set("maxUV", maxU_, maxV_);
    echoProgram_.Set("decay", effect_.ParamValue("Decay", 0.88f));
    echoProgram_.Set("drift", effect_.ParamValue("Drift_X", 0.0f),
                     effect_.ParamValue("Drift_Y", 0.0f));
    echoProgram_.Set("zoom", effect_.ParamValue("Zoom", 0.0f));
    echoProgram_.Set("capture", 0.0f);
    pipeline::drawInto(echo_[1], effect_.GetScreenQuad());
}

void PassBenchmark::drawMain() {
    ffglex::ScopedFBOBinding target(output_.GetFBOID());
    glViewport(0, 0, renderSize_.width, renderSize_.height);
    const bool motion = effect_.HasFrameworkMotion();
    pipeline::drawMainPass(
        effect_,
        {currentInput_, maxU_, maxV_, pipeline::fieldTexel(fields_.GetSize()),
         renderSize_ == outputSize_ ? std::nullopt : std::optional<pipeline::Size>(renderSize_),
         fields_.mask.Current().GetTextureID(), FrameBenchmark::frameTime(frame_).barPhase,
         motion ? fields_.motion.Current().GetTextureID() : 0u,
         fields_.physics.Current().GetTextureID(),
         bigOutput_ && fields_.inertia.IsAllocated() ? fields_.inertia.GetTextureID() : 0u,
         motion ? stabiliser_.HistoryTexture() : 0u});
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
