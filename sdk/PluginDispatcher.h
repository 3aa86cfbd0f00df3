// The FFGL dispatcher behind plugMain: answers every function code from the registered plugin's
// identity, its prototype instance (made lazily, outside any GL context) and the live instances.
#pragma once

#include "sdk/FFGLTypes.h"

namespace ffglex {

FFMixed Dispatch(FFUInt32 code, FFMixed input, FFInstanceID instance);
void SetLogCallback(FFLogFunction callback);

}  // namespace ffglex
