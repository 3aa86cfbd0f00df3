#include "pipeline/InputStabiliser.h"

#include "framework/PassDraw.h"
#include "glsl/motion_history_frag.h"

namespace pipeline {

GLuint InputStabiliser::Run(FrameworkPrograms& programs, const StabiliserInputs& in,
                            const ffglex::FFGLScreenQuad& quad) {
    if (!on_) {
        stabilised_.RestartWarmUp();
        history_.RestartWarmUp();
    }
    if (in.revealRequested && !revealOn_) history_.RestartWarmUp();
    on_ = true;
    revealOn_ = in.revealRequested;

    if (!EnsureTargets(in.size, in.picture)) return in.hostInput;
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
        // Every later pass reads the stabilised input only inside the picture, so a target with
        // the input's layout needs only the picture's part written.
        if (in.resampled || in.picture.width < 1 || in.picture.height < 1)
            drawInto(stabilised_.Next(), quad);
        else
            drawIntoCorner(stabilised_.Next(), in.picture, quad);
    }
    stabilised_.Flip();

    if (withHistory) DrawHistory(programs, in, quad);
    return stabilised_.Current().GetTextureID();
}

bool InputStabiliser::EnsureTargets(const Size& size, const Size& picture) {
    if (size != size_ || !stabilised_.IsAllocated()) {
        history_.Release();
        size_ = size;
        picture_ = {};
        if (!stabilised_.Allocate(size.width, size.height, GL_RGBA8)) return false;
    }
    if (picture != picture_) {
        // A frame may draw only the picture's part: what lies beyond it must hold still in both
        // targets, or the motion history would count it as moving.
        stabilised_.Current().ClearToTransparent();
        stabilised_.Next().ClearToTransparent();
        stabilised_.RestartWarmUp();
        history_.RestartWarmUp();
        picture_ = picture;
    }
    return true;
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
        drawInto(history_.Next(), quad);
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
