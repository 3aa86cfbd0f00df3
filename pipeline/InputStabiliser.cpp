#include "pipeline/InputStabiliser.h"

#include "framework/PassDraw.h"
#include "glsl/motion_history_frag.h"

namespace pipeline {
namespace {

// Every later pass reads the stabilised input and the motion history only inside the picture, so
// targets with the input's layout need only the picture's part written.
void drawPicturePart(const framework::RenderTarget& target, const StabiliserInputs& in,
                     const ffglex::FFGLScreenQuad& quad) {
    if (in.resampled || in.picture.width < 1 || in.picture.height < 1)
        drawInto(target, quad);
    else
        drawIntoCorner(target, in.picture, quad);
}

}  // namespace

GLuint InputStabiliser::Run(FrameworkPrograms& programs, const StabiliserInputs& in,
                            const ffglex::FFGLScreenQuad& quad) {
    if (!on_) {
        stabilised_.RestartWarmUp();
        history_.RestartWarmUp();
    }
    if (in.revealRequested && !revealOn_) history_.RestartWarmUp();
    on_ = true;
    revealOn_ = in.revealRequested;

    if (!EnsureTargets(in.size)) return in.hostInput;
    // A target smaller than the input needs the program that filters it down.
    if (in.resampled && !FrameworkPrograms::CompileOnce(programs.stabiliserResampling,
                                                        programs.stabiliserResamplingFailed,
                                                        FrameworkPrograms::StabiliserText(true)))
        return in.hostInput;
    const bool withHistory = in.revealRequested && EnsureHistory(programs);

    ffglex::FFGLShader& stabiliser =
        in.resampled ? programs.stabiliserResampling : programs.stabiliser;
    {
        ffglex::ScopedShaderBinding bind(stabiliser.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, in.hostInput},
                                            {1, stabilised_.Current().GetTextureID()}};
        stabiliser.Set("inputTexture", 0);
        stabiliser.Set("prevTex", 1);
        stabiliser.Set("amin", in.amin);
        stabiliser.Set("warm", stabilised_.Warm());
        drawPicturePart(stabilised_.Next(), in, quad);
    }
    stabilised_.Flip();

    if (withHistory) DrawHistory(programs, in, quad);
    return stabilised_.Current().GetTextureID();
}

bool InputStabiliser::EnsureTargets(const Size& size) {
    if (size == size_ && stabilised_.IsAllocated()) return true;
    history_.Release();
    size_ = size;
    return stabilised_.Allocate(size.width, size.height, GL_RGBA8);
}

bool InputStabiliser::EnsureHistory(FrameworkPrograms& programs) {
    if (!FrameworkPrograms::CompileOnce(programs.motionHistory, programs.motionHistoryFailed,
                                        glsl::motion_history_frag))
        return false;
    return history_.IsAllocated() || history_.Allocate(size_.width, size_.height, GL_RGBA8);
}

void InputStabiliser::DrawHistory(FrameworkPrograms& programs, const StabiliserInputs& in,
                                  const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& program = programs.motionHistory;
    {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, stabilised_.Current().GetTextureID()},
                                            {1, stabilised_.Next().GetTextureID()},
                                            {2, history_.Current().GetTextureID()}};
        program.Set("curTex", 0);
        program.Set("prevTex", 1);
        program.Set("histTex", 2);
        program.Set("thr", in.historyThreshold);
        program.Set("decay", in.historyDecay);
        program.Set("warm", history_.IsWarm() && stabilised_.IsWarm() ? 1.0f : 0.0f);
        drawPicturePart(history_.Next(), in, quad);
    }
    history_.Flip();
}

void InputStabiliser::SwitchOff() {
    on_ = false;
    revealOn_ = false;
}

void InputStabiliser::Release() {
    stabilised_.Reset();
    history_.Reset();
    size_ = {};
    SwitchOff();
}

GLuint InputStabiliser::HistoryTexture() const {
    return history_.IsAllocated() ? history_.Current().GetTextureID() : 0;
}

}  // namespace pipeline
