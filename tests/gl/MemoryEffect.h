// A test effect of the framework with the optional passes switched on: capture history, pre pass
// and state pass. Its body makes each pass show what it was given: the pre function writes its
// `resolution`, the state function counts its draws, records the order of `stateIter` and writes
// `stateDt` and `resolution`, and the main function shows, by the `Show` parameter, the state,
// the capture ages, the captured frames, the counts and texels, or the pre target.
#pragma once

#include "framework/FrameworkSettings.h"
#include "fxbase/FXBase.h"

namespace gltest {

// What the main function draws, by the value of `Show`.
enum class MemoryView {
    State = 0,           // the state texel under the pixel
    CaptureAges = 1,     // echoAge
    CapturedFrames = 2,  // red of echoTex0 .. echoTex3
    Counts = 3,          // echoCount, stateDt, preTexel
    Pre = 4,             // the pre texel under the pixel
};

class MemoryEffect : public FXBase {
public:
    // `switches`: the optional passes and their settings; `withDelay` registers a `Delay`
    // parameter (default 0.1 s).
    MemoryEffect(const framework::FrameworkSettings& switches, bool withDelay);

    void SetParameter(const char* name, float value);
    void Show(MemoryView view) { SetParameter("Show", static_cast<float>(view)); }
};

// Every optional pass on: three captured frames at an interval of 0.1 s, the pre pass and three
// state iterations per frame.
framework::FrameworkSettings everyOptionalPass();

}  // namespace gltest
