/*
 * Gives a program the effect's own uniforms first and then the frame's shared values, pairing each
 * texture bound to a unit with a sampler uniform that holds the same unit number.
 */
#include "pipeline/EffectPassInputs.h"

#include "framework/TextureUnits.h"

namespace pipeline {

namespace units = framework::units;

void bindEffectPassInputs(FrameEffect& effect, ffglex::FFGLShader& program,
                          ffglex::ScopedTextureUnits& textures, const EffectPassInputs& in) {
    effect.SetHostUniforms(program);
    program.Set("resolution", static_cast<float>(in.resolution.width),
                static_cast<float>(in.resolution.height));
    textures.Bind(units::kInput, in.input.texture);
    program.Set("inputTexture", static_cast<int>(units::kInput));
    program.Set("maxUV", in.input.maxU, in.input.maxV);
    textures.Bind(units::kMaskField, in.maskField);
    program.Set("maskField", static_cast<int>(units::kMaskField));
    program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
    program.Set("beatClock", in.beatClock);
    // A motion texture of 0 leaves both the unit and the sampler uniform untouched here, while the
    // mask and physics textures are bound without such a test.
    if (in.motionField != 0) {
        textures.Bind(units::kMotionField, in.motionField);
        program.Set("motionField", static_cast<int>(units::kMotionField));
    }
    textures.Bind(units::kPhysicsField, in.physicsField);
    program.Set("physField", static_cast<int>(units::kPhysicsField));
}

}  // namespace pipeline
