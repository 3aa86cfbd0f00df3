#include "pipeline/FramePipeline.h"

#include <algorithm>
#include <optional>

#include "framework/FXBase.h"
#include "glsl/blit_frag.h"
#include "pipeline/FrameSettings.h"
#include "pipeline/MainPass.h"
#include "pipeline/MaskFieldPass.h"
#include "pipeline/MotionFieldPass.h"
#include "pipeline/PhysicsFieldPass.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

bool FramePipeline::Init(FXBase& effect) {
    const std::string pre = effect.GetPreText().empty()
                                ? std::string()
                                : effect.WithFragmentHeader(effect.GetPreText());
    const std::string state = effect.GetStateText().empty()
                                  ? std::string()
                                  : effect.WithFragmentHeader(effect.GetStateText());
    return programs_.Compile({effect.HasFrameworkMotion(), effect.HasGenericInertia(),
                              effect.GetSettings().echoHistoryFrames > 0},
                             pre, state);
}

void FramePipeline::Clean() {
    programs_.Free();
    fields_.Release();
    stabiliser_.Release();
    framework::SharedTargetPool::Release(scaledOutput_);
    scaledSize_ = {};
    bars_.reset();
    fieldStep_ = 1.0f / 60.0f;
    physicsClock_ = -1.0;
}

bool FramePipeline::Render(FXBase& effect, ProcessOpenGLStruct* process) {
    if (process == nullptr || process->numInputTextures == 0 || process->inputTextures == nullptr ||
        process->inputTextures[0] == nullptr)
        return false;
    const FFGLTextureStruct& input = *process->inputTextures[0];
    const float maxU = static_cast<float>(input.Width) /
                       static_cast<float>(std::max<FFUInt32>(1, input.HardwareWidth));
    const float maxV = static_cast<float>(input.Height) /
                       static_cast<float>(std::max<FFUInt32>(1, input.HardwareHeight));
    const bool motion = effect.HasFrameworkMotion();
    const ffglex::FFGLScreenQuad& quad = effect.GetScreenQuad();

    const FFGLViewportStruct& recorded = effect.GetViewport();
    const Size field =
        fieldSize(static_cast<int>(recorded.width), static_cast<int>(recorded.height));
    if (!fields_.Ensure(field, motion, effect.HasGenericInertia())) return false;
    if (fields_.JustAllocated()) physicsClock_ = -1.0;
    const Texel texel = fieldTexel(field);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int vw = viewport[2], vh = viewport[3];
    const FrameSettings settings = readFrameSettings(effect, vw, vh, fieldStep_);
    const Size& render = settings.render;

    GLuint current = input.Handle;
    if (settings.stabilise) {
        const Size size =
            stabiliserSize(static_cast<int>(input.HardwareWidth),
                           static_cast<int>(input.HardwareHeight), settings.renderScale, render);
        current =
            stabiliser_.Run(programs_,
                            {input.Handle, size, settings.stabiliserFloor, settings.revealRequested,
                             settings.historyThreshold, settings.trailDecay},
                            quad);
    } else {
        stabiliser_.SwitchOff();
    }

    runMaskField(
        programs_, fields_,
        {current, maxU, maxV, texel, settings.maskMode, settings.lumaKey, settings.maskSmoothing},
        quad);
    if (motion)
        runMotionField(programs_, fields_,
                       {current, maxU, maxV, texel, settings.motionSens, settings.trailDecay},
                       quad);

    const FieldStep step = fieldStep(effect.GetHostTime(), physicsClock_);
    fieldStep_ = step.step;
    physicsClock_ = step.clock;
    runPhysicsField(
        programs_, fields_,
        {texel, fieldStep_, settings.inertia, settings.bigOutput && settings.inertia > 0.0f,
         static_cast<float>(vh) / static_cast<float>(std::max(1, vw))},
        quad);

    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    effect.AfterFields();

    // Main target: the scaled output target below full scale, else the host framebuffer.
    std::optional<ffglex::ScopedFBOBinding> offscreen;
    const bool scaled = settings.renderScale < 0.999f && PrepareScaledTarget(render);
    if (scaled) {
        offscreen.emplace(scaledOutput_.Target().GetFBOID());
        glViewport(0, 0, render.width, render.height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawMainPass(
        effect,
        {current, maxU, maxV, texel, scaled ? std::optional<Size>(render) : std::nullopt,
         fields_.mask.Current().GetTextureID(), bars_.advance(effect.GetBarPhase()),
         motion ? fields_.motion.Current().GetTextureID() : 0u,
         fields_.physics.Current().GetTextureID(),
         settings.bigOutput && fields_.inertia.IsAllocated() ? fields_.inertia.GetTextureID() : 0u,
         motion ? stabiliser_.HistoryTexture() : 0u});
    offscreen.reset();

    if (scaled) Blit(effect, viewport);
    glActiveTexture(GL_TEXTURE1);
    return true;
}

bool FramePipeline::PrepareScaledTarget(const Size& render) {
    if (FrameworkPrograms::CompileOnce(programs_.blit, programs_.blitFailed, glsl::blit_frag) &&
        framework::SharedTargetPool::Acquire(scaledOutput_, render.width, render.height)) {
        scaledSize_ = render;
        return true;
    }
    scaledSize_ = {};
    return false;
}

void FramePipeline::Blit(FXBase& effect, const GLint viewport[4]) {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ffglex::ScopedShaderBinding bind(programs_.blit.GetGLID());
    ffglex::ScopedUnitTexture source(0, scaledOutput_.Target().GetTextureID());
    programs_.blit.Set("src", 0);
    effect.GetScreenQuad().Draw();
}

}  // namespace pipeline
