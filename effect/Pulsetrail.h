// Strobing echo trails: every `Interval` frames the live frame is stamped into a half-float
// feedback buffer that otherwise keeps fading, drifting and zooming; the effect body tints that
// echo, lays the live picture over it, flashes beat squares on the subject and mixes with the
// input.
#pragma once

#include <cstdint>

#include "effect/EchoPrograms.h"
#include "framework/PingPong.h"
#include "framework/RenderTarget.h"
#include "fxbase/FXBase.h"
#include "sdk/FFGLShader.h"
#include "sdk/ScopedBindings.h"

class Pulsetrail : public FXBase {
public:
    Pulsetrail();
    ~Pulsetrail() override = default;

    FFResult Init() override;
    FFResult Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) override;
    void Clean() override;
    // Stamps or fades the echo into the other echo target, which then holds the newest echo.
    void DrawEffectPasses(const pipeline::FrameInput& input) override;
    void BindEffectInputs() override;
    void UnbindEffectInputs() override;

    // Whether the echo pass numbered `count` (from 1) stamps the live frame, for an `Interval`
    // value.
    static bool IsCaptureFrame(std::uint32_t count, float interval);

    std::uint32_t GetCaptureCount() const { return captureCount_; }
    // The echo targets; the current one holds the newest echo.
    const framework::PingPong<framework::RenderTarget>& GetEcho() const { return echo_; }

private:
    bool EnsureEchoTargets(int width, int height);

    EchoPrograms echoPrograms_;
    framework::PingPong<framework::RenderTarget> echo_;
    ffglex::ScopedTextureUnits effectInputs_;  // the echo buffer, bound around the main draw
    std::uint32_t captureCount_ = 0;  // wraps after 2^32 frames; the capture rhythm just restarts
};
