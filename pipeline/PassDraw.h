// Draws the full-screen quad into a render target with the viewport covering it.
#pragma once

#include "framework/RenderTarget.h"
#include "sdk/FFGLScreenQuad.h"
#include "sdk/ScopedBindings.h"

namespace pipeline {

inline void drawInto(const framework::RenderTarget& target, const ffglex::FFGLScreenQuad& quad) {
    ffglex::ScopedFBOBinding bind(target.GetFBOID());
    glViewport(0, 0, target.GetWidth(), target.GetHeight());
    quad.Draw();
}

}  // namespace pipeline
