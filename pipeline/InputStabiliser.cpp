#include "pipeline/InputStabiliser.h"

#include "glsl/motion_history_frag.h"
#include "pipeline/PassDraw.h"

namespace pipeline {

GLuint InputStabiliser::Run(FrameworkPrograms& programs, const StabiliserInputs& in,
                            const ffglex::FFGLScreenQuad& quad) {
    if (!on_) {
        stabilised_.warmUp = 2;
        history_.warmUp = 2;
    }
    if (in.revealRequested && !revealOn_) history_.warmUp = 2;
    on_ = true;
    revealOn_ = in.revealRequested;

    if (!EnsureTargets(in.size)) return in.hostInput;
    const bool withHistory = in.revealRequested && EnsureHistory(programs);

    ffglex::FFGLShader& stabiliser = programs.stabiliser;
    {
        ffglex::ScopedShaderBinding bind(stabiliser.GetGLID());
        ffglex::ScopedUnitTexture input(0, in.hostInput);
        ffglex::ScopedUnitTexture previous(1, stabilised_.Current().GetTextureID());
        stabiliser.Set("inputTexture", 0);
        stabiliser.Set("prevTex", 1);
        stabiliser.Set("amin", in.amin);
        stabiliser.Set("warm", stabilised_.Warm());
        drawInto(stabilised_.Next(), quad);
    }
    stabilised_.Flip();

    if (withHistory) DrawHistory(programs, in, quad);
    return stabilised_.Current().GetTextureID();
}

bool InputStabiliser::EnsureTargets(const Size& size) {
    if (size == size_ && stabilised_.Allocated()) return true;
    framework::RenderTarget& first = stabilised_.targets[0];
    framework::RenderTarget& second = stabilised_.targets[1];
    first.Release();
    const bool firstOk = first.Allocate(size.width, size.height, GL_RGBA8);
    second.Release();
    if (firstOk) second.Allocate(size.width, size.height, GL_RGBA8);
    history_.Release();
    size_ = size;
    stabilised_.warmUp = 2;
    history_.warmUp = 2;
    return stabilised_.Allocated();
}

bool InputStabiliser::EnsureHistory(FrameworkPrograms& programs) {
    if (!FrameworkPrograms::CompileOnce(programs.motionHistory, programs.motionHistoryFailed,
                                        glsl::motion_history_frag))
        return false;
    if (history_.targets[0].IsAllocated()) return history_.Allocated();
    history_.warmUp = 2;
    const bool ok = history_.targets[0].Allocate(size_.width, size_.height, GL_RGBA8) &&
                    history_.targets[1].Allocate(size_.width, size_.height, GL_RGBA8);
    if (!ok) history_.Release();
    return ok;
}

void InputStabiliser::DrawHistory(FrameworkPrograms& programs, const StabiliserInputs& in,
                                  const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& program = programs.motionHistory;
    {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedUnitTexture current(0, stabilised_.Current().GetTextureID());
        ffglex::ScopedUnitTexture previous(1, stabilised_.Next().GetTextureID());
        ffglex::ScopedUnitTexture trail(2, history_.Current().GetTextureID());
        program.Set("curTex", 0);
        program.Set("prevTex", 1);
        program.Set("histTex", 2);
        program.Set("texel", 1.0f / static_cast<float>(size_.width),
                    1.0f / static_cast<float>(size_.height));
        program.Set("thr", in.historyThreshold);
        program.Set("decay", in.historyDecay);
        program.Set("warm", history_.warmUp < 1 && stabilised_.warmUp < 1 ? 1.0f : 0.0f);
        drawInto(history_.Next(), quad);
    }
    history_.Flip();
}

void InputStabiliser::SwitchOff() {
    on_ = false;
    revealOn_ = false;
}

void InputStabiliser::Release() {
    stabilised_.Release();
    history_.Release();
    stabilised_.current = 0;
    history_.current = 0;
    stabilised_.warmUp = 2;
    history_.warmUp = 2;
    size_ = {};
    SwitchOff();
}

GLuint InputStabiliser::HistoryTexture() const {
    const framework::RenderTarget& current = history_.targets[history_.current];
    return current.IsAllocated() ? current.GetTextureID() : 0;
}

}  // namespace pipeline
