#include "pipeline/MaskFieldPass.h"

#include "pipeline/PassDraw.h"

namespace pipeline {

namespace {

void blur(ffglex::FFGLShader& program, const framework::RenderTarget& from,
          const framework::RenderTarget& to, float dirX, float dirY, float passIndex,
          const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedUnitTexture source(0, from.GetTextureID());
    program.Set("src", 0);
    program.Set("dir", dirX, dirY);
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
        ffglex::ScopedUnitTexture input(0, in.input);
        programs.mask.Set("inputTexture", 0);
        programs.mask.Set("maxUV", in.maxU, in.maxV);
        programs.mask.Set("fieldTexel", in.fieldTexel.x, in.fieldTexel.y);
        programs.mask.Set("maskMode", in.maskMode);
        programs.mask.Set("lumaKey", in.lumaKey);
        drawInto(a, quad);
    }
    {
        ffglex::ScopedShaderBinding bind(programs.blur.GetGLID());
        blur(programs.blur, a, b, 1.0f / static_cast<float>(a.GetWidth()), 0.0f, 0.0f, quad);
        blur(programs.blur, b, a, 0.0f, 1.0f / static_cast<float>(a.GetHeight()), 1.0f, quad);
    }
    {
        ffglex::FFGLShader& smoothing = programs.maskSmoothing;
        ffglex::ScopedShaderBinding bind(smoothing.GetGLID());
        ffglex::ScopedUnitTexture current(0, a.GetTextureID());
        ffglex::ScopedUnitTexture previous(1, fields.mask.Current().GetTextureID());
        smoothing.Set("curTex", 0);
        smoothing.Set("prevTex", 1);
        smoothing.Set("amin", in.amin);
        smoothing.Set("warm", fields.mask.Warm());
        drawInto(fields.mask.Next(), quad);
    }
    fields.mask.Flip();
}

}  // namespace pipeline
