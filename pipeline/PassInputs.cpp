/*
 * Translates the frame's decisions into the argument structs of the passes; nothing is drawn or
 * changed here. The builders that take a FieldSet read Current() of its ping-pong fields, so they
 * must be called after the mask and motion passes have flipped them, or the previous frame's
 * fields would be handed on. prePassInputs and statePassInputs share effectPassInputs and differ
 * in the resolution they give it.
 */
#include "pipeline/PassInputs.h"

#include <algorithm>

namespace pipeline {

// Starts from the host's own texture and not from frame.input, which may already be the stabilised
// result.
StabiliserInputs stabiliserInputs(const FrameContext& frame) {
    const FrameParameters& s = frame.settings;
    const int width = static_cast<int>(frame.host.HardwareWidth);
    const int height = static_cast<int>(frame.host.HardwareHeight);
    const Size size = stabiliserSize(width, height, s.renderScale, s.render);
    // One differing dimension is enough for resampled: a 1920 by 1080 texture with a 1920 by 540
    // stabiliser counts. The picture can be smaller than the texture, so it comes from Width and
    // Height and not from the hardware size.
    return {
        .hostInput = frame.host.Handle,
        .size = size,
        .resampled = size.width != width || size.height != height,
        .picture = {static_cast<int>(frame.host.Width), static_cast<int>(frame.host.Height)},
        .amin = s.stabiliserFloor,
        .revealRequested = s.revealRequested,
        .historyThreshold = s.historyThreshold,
        .historyDecay = s.trailDecay,
    };
}

MaskFieldInputs maskFieldInputs(const FrameContext& frame) {
    const FrameParameters& s = frame.settings;
    return {
        .input = frame.input,
        .fieldTexel = fieldTexel(frame.field),
        .maskMode = s.maskMode,
        .lumaKey = s.lumaKey,
        .amin = s.maskSmoothing,
    };
}

MotionFieldInputs motionFieldInputs(const FrameContext& frame) {
    return {
        .input = frame.input,
        .fieldTexel = fieldTexel(frame.field),
        .sens = frame.settings.motionSens,
        .decay = frame.settings.trailDecay,
    };
}

PhysicsFieldInputs physicsFieldInputs(const FrameContext& frame) {
    return {
        .fieldTexel = fieldTexel(frame.field),
        .step = frame.step,
        .inertia = frame.settings.inertia,
        .lowPass = frame.settings.inertiaLowPass,
    };
}

// Without motion the motion texture is 0 even if its targets still exist, so a field left from
// earlier frames is not passed on.
EffectPassInputs effectPassInputs(const FrameContext& frame, const FieldSet& fields,
                                  float beatClock, const Size& resolution) {
    return {
        .resolution = resolution,
        .input = frame.input,
        .fieldTexel = fieldTexel(frame.field),
        .beatClock = beatClock,
        .maskField = fields.mask.Current().GetTextureID(),
        .motionField = frame.withMotion ? fields.motion.Current().GetTextureID() : 0u,
        .physicsField = fields.PhysicsField().GetTextureID(),
    };
}

// A captureFrames above kCaptureSlots is cut to it and a negative one becomes 0, which keeps the
// count within the slot arrays the main pass indexes.
CaptureHistoryInputs captureHistoryInputs(const FrameContext& frame) {
    const Size& viewport = frame.settings.viewport;
    return {
        .input = frame.input,
        .size = captureSize(viewport.width, viewport.height, frame.options.captureScale),
        .count = std::clamp(frame.options.captureFrames, 0, kCaptureSlots),
        .interval = frame.settings.captureInterval,
        .hostTime = frame.hostTime,
    };
}

// A fixed width above 0 selects 32-bit float texels, otherwise they are 16-bit; the fixed height
// has no say in the format.
PrePassInputs prePassInputs(const FrameContext& frame, const FieldSet& fields, float beatClock) {
    const FrameParameters& s = frame.settings;
    const framework::FrameworkSettings& o = frame.options;
    const Size fixedSize{o.fixedPreWidth, o.fixedPreHeight};
    return {
        .common = effectPassInputs(frame, fields, beatClock, s.render),
        .size = preTargetSize(s.render, unclampedRenderHeight(s.viewport.height, s.renderScale),
                              {o.preScale, o.prePixelBudget, fixedSize}),
        .format = fixedSize.width > 0 ? GLenum{GL_RGBA32F} : GLenum{GL_RGBA16F},
    };
}

// The effect is told the full viewport as its resolution, although the target itself is sized with
// stateScale.
StatePassInputs statePassInputs(const FrameContext& frame, const FieldSet& fields, float beatClock,
                                const SampledTexture& pre) {
    const Size& viewport = frame.settings.viewport;
    return {
        .common = effectPassInputs(frame, fields, beatClock, viewport),
        .size = captureSize(viewport.width, viewport.height, frame.options.stateScale),
        .iterations = frame.options.stateIterations,
        .hostTime = frame.hostTime,
        .pre = pre,
    };
}

MainPassInputs mainPassInputs(const FrameContext& frame, const FieldSet& fields,
                              std::optional<Size> offscreen, float beatClock, GLuint revealField) {
    // The setting alone is not enough, as the target must also be allocated. Otherwise
    // inertiaField is 0 and the main pass skips it.
    const bool lowPassed = frame.settings.inertiaLowPass && fields.inertia.IsAllocated();
    // relief is not listed and keeps its zeros, so the main pass sets Studio_3D to 0 unless the
    // caller fills it in.
    return {
        .input = frame.input,
        .fieldTexel = fieldTexel(frame.field),
        .offscreen = offscreen,
        .beatClock = beatClock,
        .maskField = fields.mask.Current().GetTextureID(),
        .motionField = frame.withMotion ? fields.motion.Current().GetTextureID() : 0u,
        .physicsField = fields.PhysicsField().GetTextureID(),
        .inertiaField = lowPassed ? fields.inertia.GetTextureID() : 0u,
        .revealField = frame.withMotion ? revealField : 0u,
        // The optional passes' outputs are added by the pipeline when the passes ran.
        .captures = {},
        .state = {},
        .pre = {},
    };
}

}  // namespace pipeline
