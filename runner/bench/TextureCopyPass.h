// A bare full-screen texture copy: the framework's full-screen quad and a one-tap program drawing
// an RGBA8 source texture into an RGBA8 target. With equal sizes it is the yardstick every cost
// is compared with; with a smaller source it is the pipeline's blit of the scaled output.
#pragma once

#include "framework/RenderTarget.h"
#include "pipeline/FrameGeometry.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/FFGLShader.h"

namespace runner {

class TextureCopyPass {
public:
    // Makes the program, the quad, a cleared source and the target. False when any of them
    // cannot be made; release() then frees what was made.
    bool create(const pipeline::Size& source, const pipeline::Size& target);
    // Draws the copy; every binding it makes is undone, the viewport is left on the target.
    void draw();
    void release();

    const pipeline::Size& targetSize() const { return targetSize_; }

private:
    ffglex::FFGLShader program_;
    ffglex::FFGLScreenQuad quad_;
    framework::RenderTarget source_;
    framework::RenderTarget target_;
    pipeline::Size targetSize_;
};

}  // namespace runner
