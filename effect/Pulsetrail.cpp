/*
 * Keeps the echo in two targets: DrawEffectPasses reads the current one, writes the next one and
 * flips them, and BindEffectInputs then hands the newest echo to the main shader. Render sizes the
 * targets to the viewport before the base class runs, so both steps find them allocated. A running
 * frame count decides which passes stamp the live picture.
 */
#include "effect/Pulsetrail.h"

#include <algorithm>
#include <cmath>

#include "effect/PulsetrailParameters.h"
#include "framework/ParameterRegistration.h"
#include "framework/TextureUnits.h"
#include "glsl/pulsetrail_body.h"
#include "pipeline/FrameInput.h"

namespace params = pulsetrail::params;

Pulsetrail::Pulsetrail() {
    for (const framework::ParameterRow* row : params::kRows) AddParam(framework::makeParam(*row));
    SetupFramework(std::string(glsl::pulsetrail_body), 1, 6, 0);
}

// The test is negated so that a NaN interval, like any below 1.5, captures on every frame.
bool Pulsetrail::IsCaptureFrame(std::uint32_t count, float interval) {
    // Compared before converting, so that no float outside the integer's range is converted.
    if (!(interval >= 1.5f)) return true;
    // Rounds to the nearest whole number: 2.4 gives 2 and 2.5 gives 3. The result lies between 2
    // and 30, so the remainder below never divides by zero.
    const auto every = static_cast<std::uint32_t>(std::min(interval, 30.0f) + 0.5f);
    return count % every == 0;
}

FFResult Pulsetrail::Init() {
    if (FXBase::Init() != ffgl::kSuccess) return ffgl::kFail;
    // The general programs are the fallback for every other variant, so the effect cannot start
    // without them.
    return echoPrograms_.Compile() ? ffgl::kSuccess : ffgl::kFail;
}

void Pulsetrail::Clean() {
    echoPrograms_.Free();
    echo_.Release();
    FXBase::Clean();
}

bool Pulsetrail::EnsureEchoTargets(int width, int height) {
    const framework::RenderTarget& current = echo_.Current();
    if (echo_.IsAllocated() && current.GetWidth() == width && current.GetHeight() == height)
        return true;
    // Half floats let a slow fade finish. In eight bits, level 20 times 0.981 is 19.6, which
    // rounds back to 20 and would never get darker.
    return echo_.Allocate(width, height, static_cast<GLenum>(GL_RGBA16F));
}

FFResult Pulsetrail::Render(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) {
    // An empty viewport still gets a target of 1 x 1.
    const int width = std::max<int>(1, static_cast<int>(GetViewport().width));
    const int height = std::max<int>(1, static_cast<int>(GetViewport().height));
    if (!EnsureEchoTargets(width, height)) return ffgl::kFail;
    return FXBase::Render(process, host);
}

void Pulsetrail::DrawEffectPasses(const pipeline::FrameInput& input) {
    {
        const framework::RenderTarget& next = echo_.Next();
        const float decay = ParamValue(params::kDecay);
        const float driftY = ParamValue(params::kDriftY);
        const float driftX = ParamValue(params::kDriftX);
        const float zoom = ParamValue(params::kZoom);
        // Counted before the test, so the first pass is number 1; at an interval of 4, passes 4, 8
        // and 12 capture.
        ++captureCount_;
        const bool capture = IsCaptureFrame(captureCount_, ParamValue(params::kInterval));
        ffglex::FFGLShader& program = echoPrograms_.Program(echoVariant({
            .driftX = driftX,
            .driftY = driftY,
            .zoom = zoom,
            .pictureWidth = input.width,
            .pictureHeight = input.height,
            .targetWidth = next.GetWidth(),
            .targetHeight = next.GetHeight(),
            .capture = capture,
        }));
        // Draws into the next target while sampling the current one, since GL leaves reading and
        // writing the same texture in one draw undefined.
        ffglex::ScopedFBOBinding target(next.GetFBOID());
        glViewport(0, 0, next.GetWidth(), next.GetHeight());
        ffglex::ScopedShaderBinding bind(program.GetGLID());
        ffglex::ScopedTextureUnits textures{{0, input.texture},
                                            {1, echo_.Current().GetTextureID()}};
        program.Set("inputTexture", 0);
        program.Set("prevTex", 1);
        program.Set("maxUV", input.maxU, input.maxV);
        program.Set("fade", echoFade(decay, capture));
        program.Set("drift", driftX, driftY);
        program.Set("zoom", zoom);
        GetScreenQuad().Draw();
    }
    // Flips only after the block has ended the scoped bindings, once the new echo is drawn.
    echo_.Flip();
}

void Pulsetrail::BindEffectInputs() {
    const GLuint unit = framework::units::kEffect;
    effectInputs_.Bind(unit, echo_.Current().GetTextureID());
    GetMainShader().Set("echoTex", static_cast<int>(unit));
}

void Pulsetrail::UnbindEffectInputs() {
    effectInputs_.Unbind();
}
