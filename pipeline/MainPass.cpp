#include "pipeline/MainPass.h"

#include <initializer_list>

#include "framework/FXBase.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

namespace {

enum Unit : GLuint {
    kInputUnit = 0,
    kMaskUnit = 1,
    kMotionUnit = 3,
    kPhysicsUnit = 5,
    kRevealUnit = 6,
    kInertiaUnit = 15,
};

void bindUnit(GLuint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

void drawMainPass(FXBase& effect, const MainPassInputs& in) {
    ffglex::FFGLShader& program = effect.GetMainShader();
    ffglex::ScopedShaderBinding bind(program.GetGLID());

    bindUnit(kInputUnit, in.input);
    program.Set("inputTexture", static_cast<int>(kInputUnit));
    program.Set("maxUV", in.maxU, in.maxV);
    program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
    if (in.offscreen)
        program.Set("resolution", static_cast<float>(in.offscreen->width),
                    static_cast<float>(in.offscreen->height));
    bindUnit(kMaskUnit, in.maskField);
    program.Set("maskField", static_cast<int>(kMaskUnit));
    program.Set("beatClock", in.beatClock);
    if (in.motionField != 0) {
        bindUnit(kMotionUnit, in.motionField);
        program.Set("motionField", static_cast<int>(kMotionUnit));
    }
    bindUnit(kPhysicsUnit, in.physicsField);
    program.Set("physField", static_cast<int>(kPhysicsUnit));
    if (effect.HasGenericInertia()) {
        if (in.inertiaField != 0) {
            bindUnit(kInertiaUnit, in.inertiaField);
            program.Set("inertiaField", static_cast<int>(kInertiaUnit));
        }
        program.Set("fxInertiaPre", in.inertiaField != 0 ? 1.0f : 0.0f);
    }
    if (in.revealField != 0) {
        bindUnit(kRevealUnit, in.revealField);
        program.Set("revealField", static_cast<int>(kRevealUnit));
    }
    glActiveTexture(GL_TEXTURE0);

    const bool brand = effect.GetSettings().brandOverlay;
    if (brand) effect.BindBrandInputs(program.GetGLID());
    effect.BindEffectInputs();
    effect.GetScreenQuad().Draw();
    effect.UnbindEffectInputs();
    if (brand) effect.UnbindBrandInputs();

    for (GLuint unit :
         {kPhysicsUnit, kRevealUnit, kInertiaUnit, kMotionUnit, kMaskUnit, kInputUnit})
        bindUnit(unit, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace pipeline
