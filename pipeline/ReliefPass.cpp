/*
 * Draws three relief textures in one pass over the mask and physics fields. Run obtains the
 * program, fits the targets through Ensure and draws; Output then hands out the texture names. The
 * framebuffer is attached last and released first, so a nonzero framebuffer ID stands for a
 * complete set of targets, which Ensure and Output rely on.
 */
#include "pipeline/ReliefPass.h"

#include <string>

#include "framework/ShaderAssembly.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

bool ReliefPass::Run(FrameEffect& effect, FrameworkPrograms& programs, const ReliefPassInputs& in,
                     const ffglex::FFGLScreenQuad& quad) {
    static const std::string text = framework::assembleReliefPassText();
    // The || stops at a failed program, so no targets are allocated for a pass that cannot draw.
    if (!FrameworkPrograms::CompileOnce(programs.relief, programs.reliefFailed, text) ||
        !Ensure(in.field))
        return false;
    ffglex::FFGLShader& program = programs.relief;
    ffglex::ScopedShaderBinding bind(program.GetGLID());
    ffglex::ScopedTextureUnits textures{{0, in.maskField}, {1, in.physicsField}};
    effect.SetHostUniforms(program);
    program.Set("resolution", static_cast<float>(in.resolution.width),
                static_cast<float>(in.resolution.height));
    program.Set("maskField", 0);
    program.Set("physField", 1);
    const Texel texel = fieldTexel(in.field);
    program.Set("fieldTexel", texel.x, texel.y);
    ffglex::ScopedFBOBinding target(framebuffer_.GetFBOID());
    // The viewport covers the field-size targets, although the resolution uniform holds the main
    // pass's size.
    glViewport(0, 0, in.field.width, in.field.height);
    quad.Draw();
    return true;
}

bool ReliefPass::Ensure(const Size& size) {
    if (framebuffer_.GetFBOID() != 0 && framebuffer_.GetWidth() == size.width &&
        framebuffer_.GetHeight() == size.height)
        return true;
    Release();
    for (framework::RenderTarget& target : targets_)
        if (!target.Allocate(size.width, size.height, GL_RGBA16F)) {
            Release();
            return false;
        }
    if (framebuffer_.Attach({&targets_[0], &targets_[1], &targets_[2]})) return true;
    Release();
    return false;
}

void ReliefPass::Release() {
    framebuffer_.Release();
    for (framework::RenderTarget& target : targets_) target.Release();
}

ReliefTextures ReliefPass::Output() const {
    if (framebuffer_.GetFBOID() == 0) return {};
    return {targets_[0].GetTextureID(), targets_[1].GetTextureID(), targets_[2].GetTextureID()};
}

}  // namespace pipeline
