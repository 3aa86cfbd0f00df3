// The two symbols a host looks up in the library.
#include "sdk/PluginDispatcher.h"

FFGL_EXPORT FFMixed FFGL_CALL plugMain(FFUInt32 code, FFMixed input, FFInstanceID instance) {
    return ffglex::Dispatch(code, input, instance);
}

FFGL_EXPORT void FFGL_CALL SetLogCallback(FFLogFunction callback) {
    ffglex::SetLogCallback(callback);
}
