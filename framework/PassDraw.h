// Draws the full-screen quad into a render target with the viewport covering it.
#pragma once

#include "framework/RenderTarget.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/ScopedBindings.h"

namespace framework {

inline void drawInto(const RenderTarget& target, const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedFBOBinding bind(target.GetFBOID());
    glViewport(0, 0, target.GetWidth(), target.GetHeight());
    quad.Draw();
}

}  // namespace framework
