/*
 * Computes the motion field in one draw from the input and the previous field, writing into the
 * other side of the pair so that the draw does not read its own target.
 */
#include "pipeline/MotionFieldPass.h"

#include "framework/PassDraw.h"

namespace pipeline {

void runMotionField(FrameworkPrograms& programs, FieldSet& fields, const MotionFieldInputs& in,
                    const ffglex::FFGLScreenQuad& quad) {
    ffglex::FFGLShader& program = programs.motion;
    {
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, in.input.texture},
                                            {1, fields.motion.Current().GetTextureID()}};
        program.Set("inputTexture", 0);
        program.Set("prevTex", 1);
        program.Set("maxUV", in.input.maxU, in.input.maxV);
        program.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
        program.Set("sens", in.sens);
        program.Set("decay", in.decay);
        program.Set("warm", fields.motion.Warm());
        drawInto(fields.motion.Next(), quad);
    }
    // Makes the field just drawn Current(), which is the prevTex of the next run.
    fields.motion.Flip();
}

}  // namespace pipeline
