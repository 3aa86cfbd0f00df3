// Sizes, scales and clocks of the frame pipeline: the arithmetic that decides how large every
// analysis field and offscreen target is and how far the temporal passes step. No GL here.
#pragma once

#include <optional>

#include "framework/Size.h"

namespace pipeline {

using framework::Size;
using framework::Texel;

// Width of the analysis fields, narrower only for outputs taller than the texel budget allows.
inline constexpr int kFieldWidth = 480;
// Texels of the largest analysis field: that of a 9:16 portrait output.
inline constexpr double kFieldTexelBudget = 480.0 * 853.0;
// Pixel bound of the capture slots and the state targets (1920 x 1080).
inline constexpr double kCapturePixelBudget = 2073600.0;

using framework::nearest;

// 480 x max(16, nearest(480 * VH / VW)) of the viewport the host recorded, each side counting as
// at least 1. Taller outputs keep their aspect in a narrower field within the texel budget and
// with no side above `maxTextureSize`, the driver's limit.
Size fieldSize(int recordedWidth, int recordedHeight, int maxTextureSize);
Texel fieldTexel(const Size& field);

// Render scale from the value of the `Render_Scale` option: 1 full, 2 75%, 3 50%, else Auto, which
// keeps full size up to about 9.8 million viewport pixels and renders about 8.3 million above.
float renderScale(float renderScaleOption, int viewportWidth, int viewportHeight);
// Viewport times the render scale (single-precision products), each side at least 16.
Size renderSize(int viewportWidth, int viewportHeight, float scale);
// The render height before the minimum of 16 applies.
int unclampedRenderHeight(int viewportHeight, float scale);

// The input texture's allocated size, limited to the render size when rendering below full scale.
Size stabiliserSize(int inputHardwareWidth, int inputHardwareHeight, float scale,
                    const Size& render);

struct FieldStep {
    float step;    // seconds
    double clock;  // the physics clock after this frame
};
// Frame interval from the host time: 1/60 s when there is no previous time or it did not advance,
// otherwise the elapsed time clamped to [1/240, 1/15].
FieldStep fieldStep(double hostTime, double physicsClock);

// Per-frame weight with which smoothed alpha and mask follow the new frame at least.
float smoothingFloor(float edgeSmooth, float step);
// Per-frame retention of the motion trails for this step.
float motionDecay(float motionDecayValue, float step);
// Change threshold of the motion history pass.
float motionHistoryThreshold(float motionSens);

// The capture slot shown as echoTex<index>: newest capture first, the oldest repeated when fewer
// than four slots are kept. `next` is the slot the next capture writes.
int capturedSlot(int index, int count, int next);

// Seconds between two history captures: the `Delay` parameter when the effect has one, at least
// 0.02 s; otherwise the effect's setting as it stands.
double captureIntervalFrom(std::optional<float> delay, float setting);

enum class CaptureDue {
    None,    // not due yet
    Single,  // the slot at the ring index
    Refill,  // every slot, the ring starting again at slot 0
};
// What the capture history writes this frame. `captureClock` is the host time of the last capture
// (below 0: none); the history refills after a reallocation, a pause of more than 1.5 s or a host
// time that went backwards. A frame within a microsecond of the interval counts as due.
CaptureDue captureDue(double hostTime, double captureClock, double interval, bool reallocated);

struct StateStep {
    float step;    // seconds, stateDt
    bool restart;  // the memory starts again from cleared targets
};
// The state memory's step: it restarts (step 1/60) with no previous state frame, after a
// reallocation, a pause of more than 1 s or a host time that went backwards; otherwise the elapsed
// time clamped to [1/240, 1/15].
StateStep stateStep(double hostTime, double stateClock, bool reallocated);

// Scales w x h down to at most `budget` pixels, keeping the aspect ratio and each side at least 8.
Size limitPixels(const Size& size, double budget);
// Capture slot and state target size: the viewport times `scale`, each side at least 8, within the
// capture pixel budget.
Size captureSize(int viewportWidth, int viewportHeight, float scale);

struct PreSettings {
    float scale;
    int pixelBudget;
    Size fixedSize;  // width 0: none
};
// Pre target size: at least 720 rows while the render size has more, full size for small outputs,
// then within max(4096, pixel budget); a fixed size replaces the result.
Size preTargetSize(const Size& render, int renderHeightUnclamped, const PreSettings& settings);

}  // namespace pipeline
