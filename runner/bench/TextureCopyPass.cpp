/*
 * Makes the copy's GL objects in create, draws with them as often as asked and frees them in
 * release; all three need a current GL context.
 */
#include "runner/bench/TextureCopyPass.h"

#include "framework/PassDraw.h"
#include "glsl/blit_frag.h"
#include "glsl/fullscreen_vert.h"

namespace runner {

bool TextureCopyPass::create(const pipeline::Size& source, const pipeline::Size& target) {
    // Releasing first lets create run again with other sizes; a failure below returns before
    // targetSize_ is set.
    release();
    if (!program_.Compile(glsl::fullscreen_vert, glsl::blit_frag) || !quad_.Initialise() ||
        !source_.Allocate(source.width, source.height, GL_RGBA8) ||
        !target_.Allocate(target.width, target.height, GL_RGBA8))
        return false;
    source_.ClearToTransparent();
    targetSize_ = target;
    return true;
}

void TextureCopyPass::draw() {
    ffglex::ScopedShaderBinding bind(program_.GetGLID());
    ffglex::ScopedTextureUnits textures{{0, source_.GetTextureID()}};
    program_.Set("src", 0);
    framework::drawInto(target_, quad_);
}

void TextureCopyPass::release() {
    program_.FreeGLResources();
    quad_.Release();
    source_.Release();
    target_.Release();
    targetSize_ = {};
}

}  // namespace runner
