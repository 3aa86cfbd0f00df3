// The identity this library reports to hosts and the factory of its effect.
#include "effect/Pulsetrail.h"
#include "sdk/FFGLPluginInfo.h"

namespace {

FFResult createPulsetrail(CFFGLPlugin** instance) {
    *instance = new Pulsetrail();
    return ffgl::kSuccess;
}

const CFFGLPluginInfo pluginInfo(createPulsetrail, "Q7KX", "Zav Pulsetrail", 2, 1, 1, 0,
                                 ffgl::kTypeEffect, "", "");

}  // namespace
