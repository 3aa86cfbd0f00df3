// Debris of one effect instance: decides each frame whether it runs, provides the target the
// effect's main pass draws into while it does, and after the main pass simulates the pieces,
// takes the pictures of new ones, draws the pieces into their layers and lays those over the
// effect output into the output framebuffer. Owns the debris programs, the state and atlas
// targets, the piece layers, a handle on the shared pool's render-size target, and the debris
// clock and frame counter.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>

#include "debris/DebrisControl.h"
#include "debris/DebrisPrograms.h"
#include "debris/DebrisSide.h"
#include "debris/PieceLayers.h"
#include "framework/RenderTarget.h"
#include "framework/SharedTargetPool.h"
#include "sdk/FFGLScreenQuad.h"

namespace debris {

// What the passes after the main pass read from the frame.
struct DebrisFrame {
    DebrisSettings settings;
    float step;                           // the frame's field step, seconds
    GLuint physicsField;                  // the current physics field
    GLuint maskField;                     // the current mask field
    GLuint motionField;                   // the current motion field; 0 without motion analysis
    GLuint outputFramebuffer;             // the framebuffer bound for the frame's output
    std::array<GLint, 4> outputViewport;  // the viewport saved when the frame started
    const ffglex::FFGLScreenQuad& quad;
};

class DebrisStage {
public:
    // Frame gating, before the main pass, with the render size. When debris runs this frame,
    // returns the debris source target (width x height) that the main pass must draw into: the
    // caller binds it, sets the viewport to cover it, clears it to transparent black, sets
    // `resolution` to its size, and ends the binding after the main pass. Returns null when
    // debris is off: no material, amount at or below the threshold, or a failed preparation.
    const framework::RenderTarget* PrepareSource(const DebrisSettings& settings, int width,
                                                 int height);
    // After the main pass drew into the source target of this frame: the simulation, the atlas
    // and the render, which writes the final picture into the output framebuffer. Leaves the
    // output viewport set. False, with nothing drawn, when the stage holds no prepared resources
    // or cannot size the piece layers to the output.
    bool Run(const DebrisFrame& frame);
    // Releases every program and target and clears the failure latch; the clock, the frame
    // counter and the ping-pong side survive. Safe to repeat.
    void Clean();

    bool HasFailed() const { return programs_.HasFailed(); }
    const DebrisTargets& GetTargets() const { return targets_; }
    float GetClock() const { return clock_; }
    std::uint64_t GetFrameCounter() const { return frames_; }

private:
    // Programs for the material, the source target at width x height, and the state and atlas
    // targets.
    bool Prepare(Material material, int width, int height);

    DebrisPrograms programs_;
    DebrisTargets targets_;
    PieceLayers layers_;
    framework::SharedTargetPool::Handle source_;
    float clock_ = 0.0f;
    std::uint64_t frames_ = 0;
};

}  // namespace debris
