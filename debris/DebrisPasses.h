// The debris passes of one frame: the simulation in four stages into the write side of the state,
// the atlas pass, and (after the flip) the render: the pieces drawn into their layers and the
// layers laid over the effect output into the output framebuffer.
#pragma once

#include <GL/glew.h>

#include <array>

#include "debris/DebrisPrograms.h"
#include "debris/DebrisSide.h"
#include "debris/MaterialPresets.h"
#include "debris/PieceLayers.h"
#include "sdk/FFGLScreenQuad.h"

namespace debris {

struct SimulationInputs {
    GLuint source;        // the effect's output this frame
    GLuint physicsField;  // rg: body velocity
    GLuint maskField;     // r mask, g soft blur, b wide blur
    GLuint motionField;   // 0 without motion analysis
    float step;           // seconds
    float amount;
    float inertia;
    float seed;
    float aspect;   // width over height of the effect's output
    float collide;  // Collide times the material's collide factor
    float ground;
    const MaterialPreset& preset;
};

// Four passes, stages 0..3, all reading the read side and each writing one state target.
void runSimulation(DebrisPrograms& programs, const DebrisTargets& targets,
                   const SimulationInputs& in, const ffglex::FFGLScreenQuad& quad);

// Takes the picture of every piece born this frame (the write side of the state) into the write
// side of the atlas and copies every other tile forward.
void runAtlas(DebrisPrograms& programs, const DebrisTargets& targets, GLuint source, float aspect,
              const ffglex::FFGLScreenQuad& quad);

struct RenderInputs {
    GLuint source;
    float aspect;
    float clock;  // the debris clock, seconds
    float step;   // seconds: one frame of shutter
    Material material;
    GLuint framebuffer;  // where the final picture goes
    std::array<GLint, 4> viewport;
};

// Draws the pieces of the read side, each as a quad over its own footprint, into `layers` (which
// must have the viewport's size), then lays the layers over and under the effect's output into
// `framebuffer`, replacing its pixels; leaves the viewport set to `viewport`.
void runRender(DebrisPrograms& programs, const DebrisTargets& targets, const PieceLayers& layers,
               const RenderInputs& in, const ffglex::FFGLScreenQuad& quad);

}  // namespace debris
