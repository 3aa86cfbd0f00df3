/*
 * Turns the effect's parameter values into one set of per-frame decisions, using the viewport for
 * sizes and the previous step for decay and smoothing rates. The set starts zeroed, so values
 * skipped for this effect stay 0 or false.
 */
#include "pipeline/FrameParameters.h"

#include <optional>

#include "framework/CommonParameterTable.h"
#include "pipeline/FrameEffect.h"

namespace pipeline {

namespace params = framework::params;

FrameParameters readFrameParameters(const FrameEffect& effect, int viewportWidth,
                                    int viewportHeight, float previousStep) {
    FrameParameters s{};
    s.viewport = {viewportWidth, viewportHeight};
    // An absent Scope leaves the mask mode alone and counts as person scope.
    const std::optional<float> scope = effect.FindParamValue(params::kScope.name);
    const bool fullFrame = scope && *scope < 0.5f;
    // Full frame scope forces mask mode 2 whatever the mask source says.
    s.maskMode = fullFrame ? 2.0f : effect.ParamValue(params::kMaskSource);
    s.lumaKey = effect.ParamValue(params::kLumaKey);

    s.renderScale =
        renderScale(effect.ParamValue(params::kRenderScale), viewportWidth, viewportHeight);
    s.render = renderSize(viewportWidth, viewportHeight, s.renderScale);

    const float edgeSmooth = effect.ParamValue(params::kEdgeSmooth);
    s.stabiliserFloor = smoothingFloor(edgeSmooth, previousStep);
    // At or below 0.001 the weight is exactly 1, so the mask takes the new frame at once.
    s.maskSmoothing = edgeSmooth > 0.001f ? s.stabiliserFloor : 1.0f;

    if (effect.HasFrameworkMotion()) {
        s.revealRequested = effect.ParamValue(params::kMotionMode) > 0.5f &&
                            effect.ParamValue(params::kMotion) > 0.001f;
        s.motionSens = effect.ParamValue(params::kMotionSens);
        s.trailDecay = motionDecay(effect.ParamValue(params::kMotionDecay), previousStep);
        s.historyThreshold = motionHistoryThreshold(s.motionSens);
    }
    // A reveal request turns stabilising on even in full frame scope or with edge smoothing off.
    s.stabilise = (!fullFrame && edgeSmooth > 0.001f) || s.revealRequested;
    s.inertia = effect.ParamValue(params::kInertia);
    s.inertiaLowPass = effect.GetDescription().genericInertia && s.inertia > 0.0f;
    const debris::DebrisParameters& missing = debris::kMissingParameterValues;
    // Debris gets its own fallbacks for absent parameters, not the rows' defaults, so Inertia can
    // resolve differently here than in s.inertia above.
    s.debris = debris::resolveDebrisSettings(
        {
            .debris = effect.ParamValue(params::kDebris, missing.debris),
            .collide = effect.ParamValue(params::kCollide, missing.collide),
            .ground = effect.ParamValue(params::kGround, missing.ground),
            .material = effect.ParamValue(params::kMaterial, missing.material),
            .inertia = effect.ParamValue(params::kInertia, missing.inertia),
        },
        effect.GetDescription().autoMaterial);
    const framework::FrameworkSettings& options = effect.GetSettings();
    // Without captured frames the interval stays 0 and Delay is not looked up.
    if (options.captureFrames > 0)
        s.captureInterval =
            captureIntervalFrom(effect.FindParamValue("Delay"), options.captureInterval);
    return s;
}

}  // namespace pipeline
