/*
 * Draws one frame's effect image from the textures that earlier passes produced. drawMainPass
 * binds those textures through bindInputs, binds the effect's main program, has
 * setFrameworkUniforms point the samplers at the same units, and then hands over to the effect for
 * its own inputs before the quad is drawn. A texture name of 0 or a count of 0 marks an absent
 * optional input. Both helpers test the same conditions for these, so a change to one must be made
 * in the other.
 */
#include "pipeline/MainPass.h"

#include "framework/TextureUnits.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

namespace units = framework::units;

namespace {

// The index is the capture slot: kCaptureSamplers[i] reads the unit captureUnit(i) returns, so
// this order and the order of in.captures.textures must agree.
constexpr const char* kCaptureSamplers[kCaptureSlots] = {"echoTex0", "echoTex1", "echoTex2",
                                                         "echoTex3"};

// Slots take consecutive units: with the first on 9, slot 2 is on 11.
GLuint captureUnit(int i) {
    return units::kCaptureHistory + static_cast<GLuint>(i);
}

// Binds every framework input on its unit; the units serve every program the pass draws with.
void bindInputs(ffglex::ScopedTextureUnits& textures, const FrameEffect& effect,
                const MainPassInputs& in) {
    if (in.motionField != 0) textures.Bind(units::kMotionField, in.motionField);
    if (effect.GetDescription().genericInertia && in.inertiaField != 0)
        textures.Bind(units::kInertiaField, in.inertiaField);
    if (in.revealField != 0) textures.Bind(units::kRevealField, in.revealField);
    // echoTex0 .. echoTex3 on units 9 .. 12, newest first.
    if (in.captures.count > 0)
        for (int i = 0; i < kCaptureSlots; ++i)
            textures.Bind(captureUnit(i), in.captures.textures[static_cast<size_t>(i)]);
    if (in.state.memory.texture != 0) textures.Bind(units::kState, in.state.memory.texture);
    if (in.pre.texture != 0) textures.Bind(units::kPre, in.pre.texture);
    // The first relief texture stands for all three; they are bound together or not at all.
    if (in.relief[0] != 0) {
        textures.Bind(units::kReliefLight, in.relief[0]);
        textures.Bind(units::kReliefTube, in.relief[1]);
        textures.Bind(units::kReliefEdge, in.relief[2]);
    }
}

// Points the program's samplers at those units and sets the framework's uniforms.
void setFrameworkUniforms(ffglex::FFGLShader& program, const FrameEffect& effect,
                          const MainPassInputs& in) {
    program.Set("inputTexture", static_cast<int>(units::kInput));
    program.Set("maxUV", in.input.maxU, in.input.maxV);
    program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
    // Without an offscreen target this function leaves resolution alone, so a value set earlier
    // stays in the program.
    if (in.offscreen)
        program.Set("resolution", static_cast<float>(in.offscreen->width),
                    static_cast<float>(in.offscreen->height));
    program.Set("maskField", static_cast<int>(units::kMaskField));
    program.Set("beatClock", in.beatClock);
    if (in.motionField != 0) program.Set("motionField", static_cast<int>(units::kMotionField));
    program.Set("physField", static_cast<int>(units::kPhysicsField));
    if (effect.GetDescription().genericInertia && in.inertiaField != 0)
        program.Set("inertiaField", static_cast<int>(units::kInertiaField));
    if (in.revealField != 0) program.Set("revealField", static_cast<int>(units::kRevealField));
    if (in.captures.count > 0) {
        // Even with a count of 1 every slot gets its unit and its age; echoCount carries the
        // number to the shader.
        for (int i = 0; i < kCaptureSlots; ++i)
            program.Set(kCaptureSamplers[i], static_cast<int>(captureUnit(i)));
        program.Set("echoAge", in.captures.ages[0], in.captures.ages[1], in.captures.ages[2],
                    in.captures.ages[3]);
        program.Set("echoCount", in.captures.count);
    }
    if (in.state.memory.texture != 0) {
        program.Set("stateTex", static_cast<int>(units::kState));
        program.Set("stateTexel", in.state.memory.texel.x, in.state.memory.texel.y);
        program.Set("stateDt", in.state.dt);
    }
    if (in.pre.texture != 0) {
        program.Set("preTex", static_cast<int>(units::kPre));
        program.Set("preTexel", in.pre.texel.x, in.pre.texel.y);
    }
    if (in.relief[0] != 0) {
        program.Set("reliefLight", static_cast<int>(units::kReliefLight));
        program.Set("reliefTube", static_cast<int>(units::kReliefTube));
        program.Set("reliefEdge", static_cast<int>(units::kReliefEdge));
    } else {
        // Nothing to shade with: the host's value is sent again with the next frame.
        program.Set("Studio_3D", 0.0f);
    }
}

}  // namespace

void drawMainPass(FrameEffect& effect, const MainPassInputs& in) {
    ffglex::ScopedTextureUnits textures{{units::kInput, in.input.texture},
                                        {units::kMaskField, in.maskField},
                                        {units::kPhysicsField, in.physicsField}};
    bindInputs(textures, effect, in);
    ffglex::FFGLShader& program = effect.GetMainShader();
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    setFrameworkUniforms(program, effect, in);
    // Read once, so the bind before the draw and the unbind after it take the same branch.
    const bool brand = effect.GetSettings().brandOverlay;
    if (brand) effect.BindBrandInputs(program.GetGLID());
    // Runs after the framework's uniforms are set, so a value the effect sets on the same program
    // replaces the framework's. The unbinding below goes in reverse order.
    effect.BindEffectInputs();
    effect.GetScreenQuad().Draw();
    effect.UnbindEffectInputs();
    if (brand) effect.UnbindBrandInputs();
}

}  // namespace pipeline
