/*
 * Sets equal minimum and maximum input counts, leaving the host no optional input.
 */
#include "sdk/Effect.h"

namespace ffglqs {

Effect::Effect(bool supportTopLeftTextureOrientation) {
    SetMinInputs(1);
    SetMaxInputs(1);
    SetTopLeftTextureOrientationSupport(supportTopLeftTextureOrientation);
}

}  // namespace ffglqs
