#include "pipeline/FrameSettings.h"

#include <optional>

#include "pipeline/FrameEffect.h"

namespace pipeline {

FrameSettings readFrameSettings(const FrameEffect& effect, int viewportWidth, int viewportHeight,
                                float previousStep) {
    FrameSettings s{};
    s.viewport = {viewportWidth, viewportHeight};
    // An absent Scope leaves the mask mode alone and counts as person scope.
    const std::optional<float> scope = effect.FindParamValue("Scope");
    const bool fullFrame = scope && *scope < 0.5f;
    s.maskMode = fullFrame ? 2.0f : effect.ParamValue("Mask_Source", 0.0f);
    s.lumaKey = effect.ParamValue("Luma_Key", 0.12f);

    s.renderScale =
        renderScale(effect.ParamValue("Render_Scale", 0.0f), viewportWidth, viewportHeight);
    s.render = renderSize(viewportWidth, viewportHeight, s.renderScale);

    const float edgeSmooth = effect.ParamValue("Edge_Smooth", 0.8f);
    s.stabiliserFloor = smoothingFloor(edgeSmooth, previousStep);
    s.maskSmoothing = edgeSmooth > 0.001f ? s.stabiliserFloor : 1.0f;

    if (effect.HasFrameworkMotion()) {
        s.revealRequested = effect.ParamValue("Motion_Mode", 0.0f) > 0.5f &&
                            effect.ParamValue("Motion", 1.0f) > 0.001f;
        s.motionSens = effect.ParamValue("Motion_Sens", 0.6f);
        s.trailDecay = motionDecay(effect.ParamValue("Motion_Decay", 0.92f), previousStep);
        s.historyThreshold = motionHistoryThreshold(s.motionSens);
    }
    s.stabilise = (!fullFrame && edgeSmooth > 0.001f) || s.revealRequested;
    s.inertia = effect.ParamValue("Inertia", 1.0f);
    s.inertiaLowPass = effect.HasGenericInertia() && s.inertia > 0.0f;
    const debris::DebrisParameters& missing = debris::kMissingParameterValues;
    s.debris = debris::resolveDebrisSettings(
        {
            .debris = effect.ParamValue("Debris", missing.debris),
            .collide = effect.ParamValue("Collide", missing.collide),
            .ground = effect.ParamValue("Ground", missing.ground),
            .material = effect.ParamValue("Material", missing.material),
            .inertia = effect.ParamValue("Inertia", missing.inertia),
        },
        effect.GetAutoMaterial());
    const framework::FrameworkSettings& options = effect.GetSettings();
    if (options.echoHistoryFrames > 0)
        s.echoInterval = echoInterval(effect.FindParamValue("Delay"), options.echoCaptureInterval);
    return s;
}

}  // namespace pipeline
