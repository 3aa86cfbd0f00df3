/*
 * Records the blend state of the four draw buffers, enables blending on each and gives every layer
 * its own rule; the destructor writes the recorded values back. The same GL context has to be
 * current at both ends of the object's life.
 */
#include "debris/LayerBlending.h"

namespace debris {

namespace {

// The values double as draw buffer indices, so their order must stay that of the PieceLayers
// textures.
enum Layer : GLuint { kFront, kBack, kGlowFrontShadow, kGlowBack };

GLint blendValue(GLenum name, GLuint buffer) {
    GLint value = 0;
    glGetIntegeri_v(name, buffer, &value);
    return value;
}

}  // namespace

LayerBlending::LayerBlending() {
    for (GLuint i = 0; i < saved_.size(); ++i) {
        Buffer& b = saved_[i];
        b.enabled = glIsEnabledi(GL_BLEND, i);
        b.sourceRgb = blendValue(GL_BLEND_SRC_RGB, i);
        b.destinationRgb = blendValue(GL_BLEND_DST_RGB, i);
        b.sourceAlpha = blendValue(GL_BLEND_SRC_ALPHA, i);
        b.destinationAlpha = blendValue(GL_BLEND_DST_ALPHA, i);
        b.equationRgb = blendValue(GL_BLEND_EQUATION_RGB, i);
        b.equationAlpha = blendValue(GL_BLEND_EQUATION_ALPHA, i);
        glEnablei(GL_BLEND, i);
    }
    for (const GLuint over : {kFront, kBack}) {
        glBlendEquationi(over, GL_FUNC_ADD);
        // Colour 0.5 at alpha 0.5 over 0.4 gives 0.5 + 0.4 * (1 - 0.5) = 0.7.
        glBlendFunci(over, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The largest shadow; MAX takes no factors.
    glBlendEquationSeparatei(kGlowFrontShadow, GL_FUNC_ADD, GL_MAX);
    glBlendFunci(kGlowFrontShadow, GL_ONE, GL_ONE);
    glBlendEquationi(kGlowBack, GL_FUNC_ADD);
    glBlendFunci(kGlowBack, GL_ONE, GL_ONE);
}

LayerBlending::~LayerBlending() {
    for (GLuint i = 0; i < saved_.size(); ++i) {
        const Buffer& b = saved_[i];
        glBlendFuncSeparatei(
            i, static_cast<GLenum>(b.sourceRgb), static_cast<GLenum>(b.destinationRgb),
            static_cast<GLenum>(b.sourceAlpha), static_cast<GLenum>(b.destinationAlpha));
        glBlendEquationSeparatei(i, static_cast<GLenum>(b.equationRgb),
                                 static_cast<GLenum>(b.equationAlpha));
        // The constructor enabled blending everywhere, so buffers that already had it on need
        // nothing.
        if (!b.enabled) glDisablei(GL_BLEND, i);
    }
}

}  // namespace debris
