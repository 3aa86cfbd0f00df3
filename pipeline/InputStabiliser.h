// Smooths the input's alpha over time (so keyed edges stop flickering) and, when motion reveal is
// requested, keeps a full-resolution trail of moving pixels from consecutive stabilised frames.
#pragma once

#include <GL/glew.h>

#include <array>

#include "framework/MultiTargetFramebuffer.h"
#include "framework/PingPong.h"
#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"
#include "pipeline/FrameworkPrograms.h"
#include "sdk/FFGLScreenQuad.h"

namespace pipeline {

struct StabiliserInputs {
    GLuint hostInput;
    Size size;       // stabiliser size
    bool resampled;  // the size is not the input texture's: its texels do not meet the target's
    Size picture;    // the picture's part of the input texture, from its bottom-left corner
    float amin;
    bool revealRequested;
    float historyThreshold;
    float historyDecay;
};

class InputStabiliser {
public:
    // Runs the stabiliser (and the motion history when requested); returns the texture every
    // later pass reads as the input: the stabilised one, or the host's when stabilisation failed.
    GLuint Run(FrameworkPrograms& programs, const StabiliserInputs& in,
               const ffglex::FFGLScreenQuad& quad);
    // The frame does not stabilise: the next run counts as switching on again.
    void SwitchOff();
    void Release();

    // The current motion history, 0 when there is none.
    GLuint HistoryTexture() const;
    bool IsOn() const { return on_; }

private:
    bool EnsureTargets(const Size& size, const Size& picture);
    bool EnsureHistory(FrameworkPrograms& programs);
    void DrawHistory(FrameworkPrograms& programs, const StabiliserInputs& in,
                     const ffglex::FFGLScreenQuad& quad);
    void ReleaseHistory();

    framework::PingPong<framework::RenderTarget> stabilised_;
    framework::PingPong<framework::RenderTarget> history_;
    // The change flags the stabiliser writes beside its result for the history, and the two
    // framebuffers that draw into one stabilised side and the flags; flaggingNext_ picks the one
    // whose side is stabilised_.Next().
    framework::RenderTarget changed_;
    std::array<framework::MultiTargetFramebuffer, 2> flagging_;
    int flaggingNext_ = 0;
    Size size_;
    Size picture_;  // the picture the targets were last cleared for
    bool on_ = false;
    bool revealOn_ = false;
};

}  // namespace pipeline
