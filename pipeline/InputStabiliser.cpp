/*
 * Blends each input frame with the previous stabilised one and, when a reveal is requested, keeps
 * a history of where the picture moved. Both live in pairs of targets that swap roles after each
 * draw. Run makes or clears the targets, draws the stabilised frame with its change flags, and
 * then feeds those flags to the history. If the stabiliser cannot run, the host's input is passed
 * on unchanged; if just the history fails, stabilising goes on without it.
 */
#include "pipeline/InputStabiliser.h"

#include "framework/PassDraw.h"
#include "glsl/motion_history_frag.h"

namespace pipeline {
namespace {

// Every later pass reads the stabilised input and the motion history only inside the picture, so
// targets with the input's layout need only the picture's part written.
template <typename Target>
void drawPicturePart(const Target& target, const StabiliserInputs& in,
                     const ffglex::FFGLScreenQuad& quad) {
    // A resampled target has a different size from the input, so the picture's extent does not
    // apply and the whole target is drawn.
    if (in.resampled || in.picture.width < 1 || in.picture.height < 1)
        drawInto(target, quad);
    else
        drawIntoCorner(target, in.picture, quad);
}

}  // namespace

GLuint InputStabiliser::Run(FrameworkPrograms& programs, const StabiliserInputs& in,
                            const ffglex::FFGLScreenQuad& quad) {
    // First run after SwitchOff: the targets still hold a picture from before the pause, which
    // must not be blended into the new one.
    if (!on_) {
        stabilised_.RestartWarmUp();
        history_.RestartWarmUp();
    }
    // The reveal can come back while the stabiliser kept running; then the history alone is out of
    // date.
    if (in.revealRequested && !revealOn_) history_.RestartWarmUp();
    on_ = true;
    revealOn_ = in.revealRequested;

    if (!EnsureTargets(in.size, in.picture)) return in.hostInput;
    // With the history on, the stabiliser also flags the pixels that changed, for the history.
    bool withHistory = in.revealRequested && EnsureHistory(programs);
    ffglex::FFGLShader* stabiliser = programs.Stabiliser(in.resampled, withHistory);
    // The flagging variant is compiled on first use and may fail, so stabilising falls back to the
    // form without flags.
    if (stabiliser == nullptr && withHistory) {
        withHistory = false;
        stabiliser = programs.Stabiliser(in.resampled, false);
    }
    if (stabiliser == nullptr) return in.hostInput;
    {
        ffglex::ScopedShaderBinding bind(stabiliser->GetGLID());
        ffglex::ScopedTextureUnits textures{{0, in.hostInput},
                                            {1, stabilised_.Current().GetTextureID()}};
        stabiliser->Set("inputTexture", 0);
        stabiliser->Set("prevTex", 1);
        stabiliser->Set("amin", in.amin);
        stabiliser->Set("warm", stabilised_.Warm());
        if (withHistory) {
            stabiliser->Set("thr", in.historyThreshold);
            // This framebuffer writes two textures in one draw: the next stabilised frame and
            // changed_.
            drawPicturePart(flagging_[flaggingNext_], in, quad);
        } else {
            drawPicturePart(stabilised_.Next(), in, quad);
        }
    }
    stabilised_.Flip();
    // Turned with every flip, even on frames without history, so that the index keeps naming the
    // framebuffer attached to the next stabilised target.
    flaggingNext_ ^= 1;

    if (withHistory) DrawHistory(programs, in, quad);
    return stabilised_.Current().GetTextureID();
}

bool InputStabiliser::EnsureTargets(const Size& size, const Size& picture) {
    if (size != size_ || !stabilised_.IsAllocated()) {
        // The flagging framebuffers are attached to the stabilised textures, so they have to go
        // before those are allocated anew.
        ReleaseHistory();
        size_ = size;
        // Forgetting the picture makes the comparison below clear the new targets, whose contents
        // are undefined, for any picture that is not empty.
        picture_ = {};
        if (!stabilised_.Allocate(size.width, size.height, GL_RGBA8)) return false;
    }
    if (picture != picture_) {
        // A frame may draw only the picture's part: what lies beyond it must hold still in every
        // target, or the motion history would count it as moving or keep it for ever.
        stabilised_.Current().ClearToTransparent();
        stabilised_.Next().ClearToTransparent();
        if (history_.IsAllocated()) {
            changed_.ClearToTransparent();
            history_.Current().ClearToTransparent();
            history_.Next().ClearToTransparent();
        }
        // The cleared targets hold no earlier frame to blend with, so both warm-ups start over.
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
    // The attachments stay valid as long as the sizes do, since EnsureTargets releases the history
    // on any resize.
    if (history_.IsAllocated()) return true;
    // Where the stabiliser does not draw, the flags stay cleared: unchanged.
    if (history_.Allocate(size_.width, size_.height, GL_RGBA8) &&
        changed_.Allocate(size_.width, size_.height, GL_R8) &&
        flagging_[0].Attach({&stabilised_.Next(), &changed_}) &&
        flagging_[1].Attach({&stabilised_.Current(), &changed_})) {
        changed_.ClearToTransparent();
        // flagging_[0] was attached to the current Next target, the one this frame draws into, so
        // the index starts there.
        flaggingNext_ = 0;
        return true;
    }
    // A partial set is dropped whole. Unlike a failed compile this sets no latch, so the next
    // frame with a reveal tries again.
    ReleaseHistory();
    return false;
}

void InputStabiliser::DrawHistory(FrameworkPrograms& programs, const StabiliserInputs& in,
                                  const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& program = programs.motionHistory;
    {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, changed_.GetTextureID()},
                                            {1, history_.Current().GetTextureID()}};
        program.Set("changedTex", 0);
        program.Set("histTex", 1);
        program.Set("decay", in.historyDecay);
        // The flags come from comparing stabilised frames, so they count for the history only once
        // the stabiliser is warm too.
        program.Set("warm", history_.IsWarm() && stabilised_.IsWarm() ? 1.0f : 0.0f);
        drawPicturePart(history_.Next(), in, quad);
    }
    // Swapped after the draw, so that HistoryTexture returns the frame just written.
    history_.Flip();
}

void InputStabiliser::ReleaseHistory() {
    for (framework::MultiTargetFramebuffer& framebuffer : flagging_) framebuffer.Release();
    changed_.Release();
    history_.Release();
}

// Keeps the targets allocated; the cleared flags make the next Run restart the warm-up.
void InputStabiliser::SwitchOff() {
    on_ = false;
    revealOn_ = false;
}

void InputStabiliser::Release() {
    ReleaseHistory();
    stabilised_.Reset();
    history_.Reset();
    // An empty size makes the next Run allocate its targets afresh.
    size_ = {};
    SwitchOff();
}

GLuint InputStabiliser::HistoryTexture() const {
    // Returns 0 until a reveal has first allocated the history, and again after a release.
    return history_.IsAllocated() ? history_.Current().GetTextureID() : 0;
}

}  // namespace pipeline
