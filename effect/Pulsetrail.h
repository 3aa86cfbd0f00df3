// Strobing echo trails: every `Interval` frames the live frame is stamped into a half-float
// feedback buffer that otherwise keeps fading, drifting and zooming; the effect body tints that
// echo, lays the live picture over it, flashes beat squares on the subject and mixes with the
// input.
#pragma once

#include <cstdint>
#include <string_view>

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
    // The texts Init compiles the echo program from.
    static std::string_view EchoVertexText();
    static std::string_view EchoFragmentText();

    int GetEchoIndex() const { return echoIndex_; }
    std::uint32_t GetCaptureCount() const { return captureCount_; }
    // Echo target 0 or 1; GetEchoIndex() names the newest echo.
    const framework::RenderTarget& GetEchoTarget(int index) const { return echoTargets_[index]; }

private:
    bool EnsureEchoTargets(int width, int height);

    ffglex::FFGLShader echoProgram_;
    framework::RenderTarget echoTargets_[2];
    ffglex::ScopedTextureUnits effectInputs_;  // the echo buffer, bound around the main draw
    int echoIndex_ = 0;
    std::uint32_t captureCount_ = 0;  // wraps after 2^32 frames; the capture rhythm just restarts
};
