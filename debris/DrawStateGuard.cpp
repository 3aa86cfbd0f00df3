/*
 * Six capabilities and the colour mask are saved on construction and restored on destruction, so
 * the guard must live around the draws it protects.
 */
#include "debris/DrawStateGuard.h"

namespace debris {

DrawStateGuard::DrawStateGuard() {
    for (size_t i = 0; i < kCapabilities.size(); ++i) {
        enabled_[i] = glIsEnabled(kCapabilities[i]);
        glDisable(kCapabilities[i]);
    }
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_.data());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

DrawStateGuard::~DrawStateGuard() {
    for (size_t i = 0; i < kCapabilities.size(); ++i) {
        // No disabling branch is needed: the constructor left all six off.
        if (enabled_[i]) glEnable(kCapabilities[i]);
    }
    glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
}

}  // namespace debris
