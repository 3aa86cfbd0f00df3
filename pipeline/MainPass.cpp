#include "pipeline/MainPass.h"

#include "framework/TextureUnits.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

namespace units = framework::units;

namespace {

// echoTex0 .. echoTex3 on units 9 .. 12, newest first, with their ages and count.
void bindEchoFrames(ffglex::FFGLShader& program, ffglex::ScopedTextureUnits& textures,
                    const EchoFrames& echo) {
    static constexpr const char* kSamplers[kEchoSlots] = {"echoTex0", "echoTex1", "echoTex2",
                                                          "echoTex3"};
    for (int i = 0; i < kEchoSlots; ++i) {
        const GLuint unit = units::kEchoHistory + static_cast<GLuint>(i);
        textures.Bind(unit, echo.textures[static_cast<size_t>(i)]);
        program.Set(kSamplers[i], static_cast<int>(unit));
    }
    program.Set("echoAge", echo.ages[0], echo.ages[1], echo.ages[2], echo.ages[3]);
    program.Set("echoCount", echo.count);
}

}  // namespace

void drawMainPass(FrameEffect& effect, const MainPassInputs& in) {
    ffglex::FFGLShader& program = effect.GetMainShader();
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedTextureUnits textures{{units::kInput, in.input.texture},
                                        {units::kMaskField, in.maskField},
                                        {units::kPhysicsField, in.physicsField}};

    program.Set("inputTexture", static_cast<int>(units::kInput));
    program.Set("maxUV", in.input.maxU, in.input.maxV);
    program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
    if (in.offscreen)
        program.Set("resolution", static_cast<float>(in.offscreen->width),
                    static_cast<float>(in.offscreen->height));
    program.Set("maskField", static_cast<int>(units::kMaskField));
    program.Set("beatClock", in.beatClock);
    if (in.motionField != 0) {
        textures.Bind(units::kMotionField, in.motionField);
        program.Set("motionField", static_cast<int>(units::kMotionField));
    }
    program.Set("physField", static_cast<int>(units::kPhysicsField));
    if (effect.HasGenericInertia()) {
        if (in.inertiaField != 0) {
            textures.Bind(units::kInertiaField, in.inertiaField);
            program.Set("inertiaField", static_cast<int>(units::kInertiaField));
        }
        program.Set("fxInertiaPre", in.inertiaField != 0 ? 1.0f : 0.0f);
    }
    if (in.revealField != 0) {
        textures.Bind(units::kRevealField, in.revealField);
        program.Set("revealField", static_cast<int>(units::kRevealField));
    }
    if (in.echo.count > 0) bindEchoFrames(program, textures, in.echo);
    if (in.state.memory.texture != 0) {
        textures.Bind(units::kState, in.state.memory.texture);
        program.Set("stateTex", static_cast<int>(units::kState));
        program.Set("stateTexel", in.state.memory.texel.x, in.state.memory.texel.y);
        program.Set("stateDt", in.state.dt);
    }
    if (in.pre.texture != 0) {
        textures.Bind(units::kPre, in.pre.texture);
        program.Set("preTex", static_cast<int>(units::kPre));
        program.Set("preTexel", in.pre.texel.x, in.pre.texel.y);
    }

    const bool brand = effect.GetSettings().brandOverlay;
    if (brand) effect.BindBrandInputs(program.GetGLID());
    effect.BindEffectInputs();
    effect.GetScreenQuad().Draw();
    effect.UnbindEffectInputs();
    if (brand) effect.UnbindBrandInputs();
}

}  // namespace pipeline
