/*
 * Lets tests break the real effect and count its life-cycle calls through one shared global, and
 * registers it with the dispatcher.
 */
#include "tests/gl/ProbeEffect.h"

#include "sdk/FFGLPluginInfo.h"

namespace gltest {

ProbeBehaviour probeBehaviour;

ProbeEffect::ProbeEffect() {
    if (probeBehaviour.brokenBody) SetFragmentShader("void main() { this does not compile; }\n");
}

FFResult ProbeEffect::Init() {
    ++probeBehaviour.inits;
    const FFResult result = Pulsetrail::Init();
    // The real initialisation has run by now, so a forced failure can leave resources for Clean to
    // release.
    return probeBehaviour.failInit ? ffgl::kFail : result;
}

void ProbeEffect::Clean() {
    ++probeBehaviour.cleans;
    Pulsetrail::Clean();
}

namespace {

FFResult createProbe(CFFGLPlugin** instance) {
    *instance = new ProbeEffect();
    return ffgl::kSuccess;
}

const CFFGLPluginInfo probeInfo(createProbe, "TEST", "Probe", 2, 1, 1, 0, ffgl::kTypeEffect, "",
                                "");

}  // namespace

}  // namespace gltest
