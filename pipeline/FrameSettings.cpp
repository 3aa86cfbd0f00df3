/*
 * Turns the effect's parameters and the viewport size into the settings for one frame. Parameters
 * are looked up by name with a fallback, then combined: the scope can override the mask source,
 * the render scale gives the render size, and a motion reveal can switch the stabiliser on by
 * itself. Nothing is kept between calls; the previous time step comes in as an argument.
 */
#include "pipeline/FrameSettings.h"

#include <optional>

#include "framework/ParameterDefaults.h"
#include "pipeline/FrameEffect.h"

namespace pipeline {

namespace defaults = framework::defaults;

FrameSettings readFrameSettings(const FrameEffect& effect, int viewportWidth, int viewportHeight,
                                float previousStep) {
    FrameSettings s{};
    s.viewport = {viewportWidth, viewportHeight};
    // An absent Scope leaves the mask mode alone and counts as person scope.
    const std::optional<float> scope = effect.FindParamValue("Scope");
    // A Scope of 0.4 means full frame and forces mask mode 2 whatever Mask_Source holds; 0.5
    // already counts as person scope.
    const bool fullFrame = scope && *scope < 0.5f;
    s.maskMode = fullFrame ? 2.0f : effect.ParamValue("Mask_Source", 0.0f);
    s.lumaKey = effect.ParamValue("Luma_Key", defaults::kLumaKey);

    s.renderScale =
        renderScale(effect.ParamValue("Render_Scale", static_cast<float>(defaults::kRenderScale)),
                    viewportWidth, viewportHeight);
    s.render = renderSize(viewportWidth, viewportHeight, s.renderScale);

    const float edgeSmooth = effect.ParamValue("Edge_Smooth", defaults::kEdgeSmooth);
    // Computed even with Edge_Smooth at 0, because a reveal can still run the stabiliser, which
    // then needs its floor.
    s.stabiliserFloor = smoothingFloor(edgeSmooth, previousStep);
    s.maskSmoothing = edgeSmooth > 0.001f ? s.stabiliserFloor : 1.0f;

    if (effect.HasFrameworkMotion()) {
        s.revealRequested =
            effect.ParamValue("Motion_Mode", static_cast<float>(defaults::kMotionMode)) > 0.5f &&
            effect.ParamValue("Motion", defaults::kMotion) > 0.001f;
        s.motionSens = effect.ParamValue("Motion_Sens", defaults::kMotionSens);
        s.trailDecay =
            motionDecay(effect.ParamValue("Motion_Decay", defaults::kMotionDecay), previousStep);
        s.historyThreshold = motionHistoryThreshold(s.motionSens);
    }
    // The motion history is fed by the stabiliser's change flags, so a reveal needs it even in
    // full-frame scope.
    s.stabilise = (!fullFrame && edgeSmooth > 0.001f) || s.revealRequested;
    s.inertia = effect.ParamValue("Inertia", defaults::kInertia);
    s.inertiaLowPass = effect.GetDescription().genericInertia && s.inertia > 0.0f;
    const debris::DebrisParameters& missing = debris::kMissingParameterValues;
    s.debris = debris::resolveDebrisSettings(
        {
            .debris = effect.ParamValue("Debris", missing.debris),
            .collide = effect.ParamValue("Collide", missing.collide),
            .ground = effect.ParamValue("Ground", missing.ground),
            .material = effect.ParamValue("Material", missing.material),
            .inertia = effect.ParamValue("Inertia", missing.inertia),
        },
        effect.GetDescription().autoMaterial);
    const framework::FrameworkSettings& options = effect.GetSettings();
    if (options.captureFrames > 0)
        s.captureInterval =
            captureIntervalFrom(effect.FindParamValue("Delay"), options.captureInterval);
    return s;
}

}  // namespace pipeline
