/*
 * Turns the input into a temporally smoothed mask in four draws. The two raw mask targets take
 * turns as source and destination, because a texture must not be sampled while it is drawn into.
 * Their result and the previous mask field then go to the smoothing program.
 */
#include "pipeline/MaskFieldPass.h"

#include "framework/PassDraw.h"

namespace pipeline {

namespace {

// Expects the blur program to be bound already; from and to must be different targets.
void blur(ffglex::FFGLShader& program, const framework::RenderTarget& from,
          const framework::RenderTarget& to, float passIndex, const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedTextureUnits textures{{0, from.GetTextureID()}};
    program.Set("src", 0);
    program.Set("passIndex", passIndex);
    drawInto(to, quad);
}

}  // namespace

void runMaskField(FrameworkPrograms& programs, FieldSet& fields, const MaskFieldInputs& in,
                  const ffglex::FFGLScreenQuad& quad) {
    framework::RenderTarget& a = fields.rawMask[0];
    framework::RenderTarget& b = fields.rawMask[1];
    {
        ffglex::ScopedShaderBinding bind(programs.mask.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, in.input.texture}};
        programs.mask.Set("inputTexture", 0);
        programs.mask.Set("maxUV", in.input.maxU, in.input.maxV);
        programs.mask.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
        programs.mask.Set("maskMode", in.maskMode);
        programs.mask.Set("lumaKey", in.lumaKey);
        drawInto(a, quad);
    }
    {
        ffglex::ScopedShaderBinding bind(programs.blur.GetGLID());
        blur(programs.blur, a, b, 0.0f, quad);
        // The second pass lands back in a, which the smoothing reads below.
        blur(programs.blur, b, a, 1.0f, quad);
    }
    {
        ffglex::FFGLShader& smoothing = programs.maskSmoothing;
        ffglex::ScopedShaderBinding bind(smoothing.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, a.GetTextureID()},
                                            {1, fields.mask.Current().GetTextureID()}};
        smoothing.Set("curTex", 0);
        smoothing.Set("prevTex", 1);
        smoothing.Set("amin", in.amin);
        smoothing.Set("warm", fields.mask.Warm());
        drawInto(fields.mask.Next(), quad);
    }
    // Comes only after the draw: the new field becomes Current(), which later passes read and the
    // next run takes as prevTex.
    fields.mask.Flip();
}

}  // namespace pipeline
