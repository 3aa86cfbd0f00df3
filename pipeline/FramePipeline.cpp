/*
 * Runs one frame from the host's input texture to the host's framebuffer. Render builds a
 * FrameContext and hands it through the passes in a fixed order: effect passes, stabiliser,
 * fields, relief, history, pre, state, main, then blit or debris. Later passes read what earlier
 * ones left in the shared fields and pass objects, so the order matters. The physics clock and
 * field step carry over between frames, and Clean puts them back to their starting values. The
 * main pass draws straight into the host's framebuffer unless debris or a reduced render scale
 * calls for an offscreen target.
 */
#include "pipeline/FramePipeline.h"

#include "framework/RenderTarget.h"
#include "glsl/blit_frag.h"
#include "platform/SteadyClock.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

bool FramePipeline::Init(FrameEffect& effect) {
    // The blit program is not requested here; it goes through CompileOnce when a frame needs it.
    return programs_.Compile({effect.HasFrameworkMotion(), effect.GetDescription().genericInertia,
                              effect.GetSettings().captureFrames > 0},
                             effect.PreProgramText(), effect.StateProgramText());
}

void FramePipeline::Clean() {
    programs_.Free();
    fields_.Release();
    stabiliser_.Release();
    history_.Release();
    pre_.Release();
    state_.Release();
    relief_.Release();
    perfLog_.Release();
    timer_.ReleaseContext();
    debris_.Clean();
    framework::SharedTargetPool::Release(scaledOutput_);
    scaledSize_ = {};
    bars_.reset();
    // A step of 1/60 and a clock below 0 mean no earlier frame, so the next Render steps as a
    // first frame does.
    fieldStep_ = 1.0f / 60.0f;
    physicsClock_ = -1.0;
}

bool FramePipeline::Render(FrameEffect& effect, ProcessOpenGLStruct* process,
                           const ffglex::HostFrame& host) {
    const FFGLTextureStruct* input = firstInput(process);
    if (input == nullptr) return false;
    // BeginFrame reads the viewport from host_, so it is stored first.
    host_ = host;
    std::optional<FrameContext> frame = BeginFrame(effect, *input);
    if (!frame) return false;
    const ffglex::FFGLScreenQuad& quad = effect.GetScreenQuad();

    // These passes see the host's own texture, because StabiliseInput replaces
    // frame->input.texture only afterwards.
    effect.DrawEffectPasses(frame->input);
    timer_.Begin(PassSection::Stab);
    StabiliseInput(*frame, quad);
    timer_.Begin(PassSection::Fields);
    BuildFields(*frame, quad);
    // Relief reads this frame's mask and physics fields, so it follows BuildFields; its time falls
    // in the Fields section.
    const ReliefTextures relief = DrawRelief(effect, *frame, quad);
    host_.ApplyViewport();
    effect.AfterFields();

    timer_.Begin(PassSection::Hist);
    CaptureHistoryFrames(*frame, quad);
    timer_.Begin(PassSection::Pre);
    DrawPre(effect, *frame);
    timer_.Begin(PassSection::State);
    DrawState(effect, *frame);
    // DrawMain sets no viewport of its own when it draws to the host, so the passes above must not
    // leave theirs behind.
    host_.ApplyViewport();

    timer_.Begin(PassSection::Main);
    const MainTarget target = ChooseMainTarget(*frame);
    DrawMain(effect, *frame, target, relief);
    timer_.Begin(PassSection::Blit);
    Present(effect, target);
    timer_.Begin(PassSection::Debris);
    DrawDebris(effect, *frame, target);

    // Hosts of this family expect unit 1 active when the frame returns.
    glActiveTexture(GL_TEXTURE1);
    timer_.Report();
    perfLog_.FrameEnd(platform::steadySeconds(), frame->settings.viewport,
                      frame->settings.renderScale);
    return true;
}

std::optional<FrameContext> FramePipeline::BeginFrame(FrameEffect& effect,
                                                      const FFGLTextureStruct& input) {
    const FFGLViewportStruct& recorded = effect.GetViewport();
    // The signal terms add their margin to the field on each side.
    const Size field =
        fieldSize(static_cast<int>(recorded.width), static_cast<int>(recorded.height),
                  framework::RenderTarget::MaxSide() - 2 * FieldSet::kSignalMargin);
    if (!fields_.Ensure(field, effect.HasFrameworkMotion(), effect.GetDescription().genericInertia))
        return std::nullopt;
    // New targets hold no past, and a negative clock makes fieldStep return the default 1/60 s.
    if (fields_.JustAllocated()) physicsClock_ = -1.0;

    perfLog_.FrameStart(platform::steadySeconds());
    // fieldStep_ still holds the previous frame's step here and is replaced only below.
    const FrameParameters settings =
        readFrameParameters(effect, host_.Width(), host_.Height(), fieldStep_);
    const FieldStep step = fieldStep(effect.GetHostTime(), physicsClock_);
    fieldStep_ = step.step;
    physicsClock_ = step.clock;
    return FrameContext{
        .host = input,
        .input = frameInput(input),
        .settings = settings,
        .field = field,
        .withMotion = effect.HasFrameworkMotion(),
        .step = step.step,
        .hostTime = effect.GetHostTime(),
        .options = effect.GetSettings(),
    };
}

void FramePipeline::StabiliseInput(FrameContext& frame, const ffglex::FFGLScreenQuad& quad) {
    if (!frame.settings.stabilise) {
        stabiliser_.SwitchOff();
        return;
    }
    // Only the texture changes; maxUV and the picture size stay those of the host's input, and
    // later passes read the stabilised texture through them.
    frame.input.texture = stabiliser_.Run(programs_, stabiliserInputs(frame), quad);
}

void FramePipeline::BuildFields(const FrameContext& frame, const ffglex::FFGLScreenQuad& quad) {
    runMaskField(programs_, fields_, maskFieldInputs(frame), quad);
    // FieldSet allocates the motion targets only under this same condition.
    if (frame.withMotion) runMotionField(programs_, fields_, motionFieldInputs(frame), quad);
    runPhysicsField(programs_, fields_, physicsFieldInputs(frame), quad);
}

ReliefTextures FramePipeline::DrawRelief(FrameEffect& effect, const FrameContext& frame,
                                         const ffglex::FFGLScreenQuad& quad) {
    if (!effect.ShadesRelief()) return {};
    const bool drawn = relief_.Run(effect, programs_,
                                   {.field = frame.field,
                                    .resolution = frame.settings.render,
                                    .maskField = fields_.mask.Current().GetTextureID(),
                                    .physicsField = fields_.PhysicsField().GetTextureID()},
                                   quad);
    return drawn ? relief_.Output() : ReliefTextures{};
}

void FramePipeline::CaptureHistoryFrames(const FrameContext& frame,
                                         const ffglex::FFGLScreenQuad& quad) {
    if (frame.options.captureFrames <= 0) return;
    history_.Run(programs_.captureCopy, captureHistoryInputs(frame), quad);
}

void FramePipeline::DrawPre(FrameEffect& effect, const FrameContext& frame) {
    if (!frame.options.prePass) return;
    pre_.Run(effect, programs_.pre,
             prePassInputs(frame, fields_, bars_.beatClock(effect.GetBarPhase())));
}

void FramePipeline::DrawState(FrameEffect& effect, const FrameContext& frame) {
    if (!frame.options.statePass) return;
    // DrawPre ran before this, so the state pass gets the pre output as of this frame, or an empty
    // texture without a pre pass.
    state_.Run(effect, programs_.state,
               statePassInputs(frame, fields_, bars_.beatClock(effect.GetBarPhase()),
                               frame.options.prePass ? pre_.Output() : SampledTexture{}));
}

FramePipeline::MainTarget FramePipeline::ChooseMainTarget(const FrameContext& frame) {
    const Size& render = frame.settings.render;
    // Debris comes first because its stage needs the main picture as a texture; its source has the
    // render size, so the scaled target can go back to the pool.
    if (const framework::RenderTarget* source =
            debris_.PrepareSource(frame.settings.debris, render.width, render.height)) {
        framework::SharedTargetPool::Release(scaledOutput_);
        return {.framebuffer = source->GetFBOID(),
                .texture = source->GetTextureID(),
                .size = render,
                .debris = true};
    }
    // The blit program is checked before a target is acquired, since a scaled picture that cannot
    // be blitted would not reach the host. If either fails, the frame is drawn directly at the
    // host's size.
    const bool scaled =
        frame.settings.renderScale < 0.999f &&
        FrameworkPrograms::CompileOnce(programs_.blit, programs_.blitFailed, glsl::blit_frag) &&
        framework::SharedTargetPool::Acquire(scaledOutput_, render.width, render.height);
    if (!scaled) {
        // A full-size frame holds no scaled target: the size it had may be long gone.
        framework::SharedTargetPool::Release(scaledOutput_);
        // With scaling wanted but unavailable the size is cleared; a full-scale frame leaves it as
        // it was.
        if (frame.settings.renderScale < 0.999f) scaledSize_ = {};
        // An empty size stands for the host's own framebuffer.
        return {};
    }
    scaledSize_ = render;
    return {.framebuffer = scaledOutput_.Target().GetFBOID(),
            .texture = scaledOutput_.Target().GetTextureID(),
            .size = render};
}

void FramePipeline::DrawMain(FrameEffect& effect, const FrameContext& frame,
                             const MainTarget& target, const ReliefTextures& relief) {
    // advance runs once per frame, here, after the pre and state passes have read beatClock.
    MainPassInputs inputs =
        mainPassInputs(frame, fields_, target.size, bars_.advance(effect.GetBarPhase()),
                       stabiliser_.HistoryTexture());
    if (frame.options.captureFrames > 0) inputs.captures = history_.Frames(frame.hostTime);
    if (frame.options.statePass) inputs.state = state_.Output();
    if (frame.options.prePass) inputs.pre = pre_.Output();
    inputs.relief = relief;
    if (!target.size) {
        drawMainPass(effect, inputs);
        return;
    }
    ffglex::ScopedFBOBinding offscreen(target.framebuffer);
    glViewport(0, 0, target.size->width, target.size->height);
    // The offscreen target may hold an earlier picture, so the frame starts from transparent
    // black.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawMainPass(effect, inputs);
}

void FramePipeline::Present(FrameEffect& effect, const MainTarget& target) {
    // With debris the stage itself is given the host's framebuffer to draw into, so blitting here
    // would be a second draw.
    if (target.size && !target.debris) BlitToHost(effect, target.texture);
}

void FramePipeline::BlitToHost(FrameEffect& effect, GLuint texture) {
    if (!FrameworkPrograms::CompileOnce(programs_.blit, programs_.blitFailed, glsl::blit_frag))
        return;
    // The picture has the render size, and the host's viewport stretches it over the output.
    host_.ApplyViewport();
    ffglex::ScopedShaderBinding bind(programs_.blit.GetGLID());
    ffglex::ScopedTextureUnits textures{{0, texture}};
    programs_.blit.Set("src", 0);
    effect.GetScreenQuad().Draw();
}

void FramePipeline::DrawDebris(FrameEffect& effect, const FrameContext& frame,
                               const MainTarget& target) {
    if (!target.debris) return;
    // A debris stage that cannot run still owes the host the main pass's picture.
    const bool drawn = debris_.Run({
        .settings = frame.settings.debris,
        .step = frame.step,
        .physicsField = fields_.PhysicsField().GetTextureID(),
        .maskField = fields_.mask.Current().GetTextureID(),
        .motionField = frame.withMotion ? fields_.motion.Current().GetTextureID() : 0u,
        .outputFramebuffer = host_.framebuffer,
        .outputViewport = host_.viewport,
        .quad = effect.GetScreenQuad(),
    });
    if (!drawn) BlitToHost(effect, target.texture);
}

}  // namespace pipeline
