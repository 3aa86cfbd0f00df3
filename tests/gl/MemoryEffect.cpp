/*
 * Builds the test effect: the constructor stores the pass switches, registers the parameters and
 * hands the shader body to SetupFramework. In the shader, the state function derives each texel
 * from the one before, so the draws leave a traceable sequence, and main picks one intermediate
 * result by Show. SetParameter is how tests change that choice between frames.
 */
#include "tests/gl/MemoryEffect.h"

#include <string>

namespace gltest {

namespace {

// Mentions bodyVel, so that the main wrapper leaves the coordinates undisplaced.
const char* const kBody = R"(
vec4 fxPre(vec2 uv) { return vec4(resolution, 0.0, 1.0); }

vec4 fxState(vec2 uv) {
    vec4 previous = stateCell(uv);
    return vec4(previous.r + 1.0, previous.g * 4.0 + float(stateIter), stateDt, resolution.x);
}

void main() {
    vec2 uv = i_uv / maxUV;
    int show = int(Show + 0.5);
    if (show == 0) fragColor = stateCell(uv);
    else if (show == 1) fragColor = echoAge;
    else if (show == 2)
        fragColor = vec4(echoAt(0, uv).r, echoAt(1, uv).r, echoAt(2, uv).r, echoAt(3, uv).r);
    else if (show == 3) fragColor = vec4(float(echoCount), stateDt, preTexel);
    else fragColor = preCell(uv);
}
)";

}  // namespace

MemoryEffect::MemoryEffect(const framework::FrameworkSettings& switches, bool withDelay) {
    settings = switches;
    if (withDelay) AddParam(ffglqs::ParamRange::Create("Delay", 0.1f, RangeStruct{0.0f, 1.0f}));
    // The choice travels as a float, so the shader adds 0.5 before truncating: 3.0 gives view 3.
    AddParam(ffglqs::ParamRange::Create("Show", 0.0f, RangeStruct{0.0f, 4.0f}));
    SetupFramework(kBody, 0, 0, 0);
}

// Compares the name with each registered parameter; a name that matches none changes nothing.
void MemoryEffect::SetParameter(const char* name, float value) {
    for (FFUInt32 i = 0; i < GetNumParams(); ++i)
        if (GetParamInfo(i)->GetName() == name) SetFloatParameter(i, value);
}

framework::FrameworkSettings everyOptionalPass() {
    framework::FrameworkSettings switches;
    switches.captureFrames = 3;
    switches.captureInterval = 0.1f;
    switches.prePass = true;
    switches.statePass = true;
    switches.stateIterations = 3;
    return switches;
}

}  // namespace gltest
