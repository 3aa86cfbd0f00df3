// Draws the full-screen quad into a render target with the viewport covering it, or covering only
// a part of it from its bottom-left corner.
#pragma once

#include "framework/RenderTarget.h"
#include "framework/Size.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/ScopedBindings.h"

namespace framework {

// Target: a RenderTarget, or anything else with its framebuffer and size (GetFBOID, GetWidth,
// GetHeight), such as a MultiTargetFramebuffer.
template <typename Target = RenderTarget>
inline void drawInto(const Target& target, const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedFBOBinding bind(target.GetFBOID());
    glViewport(0, 0, target.GetWidth(), target.GetHeight());
    quad.Draw();
}

template <typename Target = RenderTarget>
inline void drawIntoCorner(const Target& target, const Size& part,
                           const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedFBOBinding bind(target.GetFBOID());
    glViewport(0, 0, part.width, part.height);
    quad.Draw();
}

}  // namespace framework
