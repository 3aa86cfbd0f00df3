/*
 * Turns viewport sizes, option values and host times into target sizes, step lengths and capture
 * decisions, with no state of its own. Computed sizes have lower limits, so a tiny viewport does
 * not shrink them to nothing. The caller keeps the clocks and passes a negative one when there is
 * no earlier frame; steps are clamped so that a stall cannot push a temporal pass too far.
 */
#include "pipeline/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace pipeline {

namespace {

constexpr int kMinFieldHeight = 16;
constexpr int kMinRenderSide = 16;
constexpr int kMinTargetSide = 8;
constexpr double kAutoPixels = 8294400.0;  // 3840 x 2160
constexpr double kAutoMaxScale = 0.92;
constexpr int kPreMinRows = 720;
constexpr double kPreMinBudget = 4096.0;
constexpr double kDefaultStep = 1.0 / 60.0;
constexpr double kMinStep = 1.0 / 240.0;
constexpr double kMaxStep = 1.0 / 15.0;
constexpr double kMinCaptureInterval = 0.02;
constexpr double kCapturePause = 1.5;
// A capture this close to the interval counts as due: the interval may be a float setting widened
// (0.1f is 0.10000000149) and a difference of host times is rounded, so "exactly 0.1 s later"
// rarely compares equal. A microsecond is far below any frame interval.
constexpr double kCaptureIntervalTolerance = 1e-6;
constexpr double kStatePause = 1.0;

}  // namespace

Size fieldSize(int recordedWidth, int recordedHeight, int maxTextureSize) {
    const double aspect =
        static_cast<double>(std::max(1, recordedHeight)) / std::max(1, recordedWidth);
    const int limit = std::max(kMinFieldHeight, maxTextureSize);
    // The width is the smallest of three bounds: the usual 480, the texel budget and the driver's
    // limit on the height. 1920 x 1080 gives 480 x 270; 1000 x 4000 has aspect 4, so the budget
    // allows sqrt(409440 / 4), about 320, and the field is 320 x 1280.
    const double widest = std::min({static_cast<double>(std::min(kFieldWidth, limit)),
                                    std::sqrt(kFieldTexelBudget / aspect), limit / aspect});
    const int width = std::max(1, nearest(widest));
    const double rows = std::min(width * aspect, static_cast<double>(limit));
    return {width, std::max(kMinFieldHeight, nearest(rows))};
}

Texel fieldTexel(const Size& field) {
    return {1.0f / static_cast<float>(field.width), 1.0f / static_cast<float>(field.height)};
}

float renderScale(float renderScaleOption, int viewportWidth, int viewportHeight) {
    switch (nearest(renderScaleOption)) {
        case 1:
            return 1.0f;
        case 2:
            return 0.75f;
        case 3:
            return 0.5f;
        default:
            break;
    }
    const double pixels = static_cast<double>(viewportWidth) * static_cast<double>(viewportHeight);
    if (pixels > 1.0) {
        // 5120 x 2880 gives sqrt(8294400 / 14745600) = 0.75. Scales from 0.92 up are dropped in
        // favour of full size.
        const double scale = std::sqrt(kAutoPixels / pixels);
        if (scale < kAutoMaxScale) return static_cast<float>(scale);
    }
    return 1.0f;
}

Size renderSize(int viewportWidth, int viewportHeight, float scale) {
    return {std::max(kMinRenderSide, nearest(static_cast<float>(viewportWidth) * scale)),
            std::max(kMinRenderSide, unclampedRenderHeight(viewportHeight, scale))};
}

int unclampedRenderHeight(int viewportHeight, float scale) {
    return nearest(static_cast<float>(viewportHeight) * scale);
}

Size stabiliserSize(int inputHardwareWidth, int inputHardwareHeight, float scale,
                    const Size& render) {
    Size size{std::max(1, inputHardwareWidth), std::max(1, inputHardwareHeight)};
    if (scale < 0.999f) {
        size.width = std::min(size.width, render.width);
        size.height = std::min(size.height, render.height);
    }
    return size;
}

FieldStep fieldStep(double hostTime, double physicsClock) {
    // The host time becomes the clock in both cases, so a time that jumped back costs one default
    // step and counting goes on from there.
    if (physicsClock < 0.0 || physicsClock >= hostTime)
        return {static_cast<float>(kDefaultStep), hostTime};
    return {static_cast<float>(std::clamp(hostTime - physicsClock, kMinStep, kMaxStep)), hostTime};
}

float smoothingFloor(float edgeSmooth, float step) {
    // Kept within 0..1 so that the power has a non-negative base.
    const float base = 0.9f * std::clamp(edgeSmooth, 0.0f, 1.0f);
    // The exponent counts 60ths of a second, so smoothing does not depend on the frame rate:
    // edgeSmooth 0.5 gives 0.55 at 1/60 s and 1 - 0.45 squared = 0.7975 at 1/30 s, the same as two
    // short frames.
    return 1.0f - std::pow(base, 60.0f * step);
}

float motionDecay(float motionDecayValue, float step) {
    return std::pow(std::clamp(motionDecayValue, 0.0f, 0.999f), 60.0f * step);
}

float motionHistoryThreshold(float motionSens) {
    return 0.14f - 0.11f * motionSens;
}

int capturedSlot(int index, int count, int next) {
    if (count < 1) return 0;
    // The second modulo brings a negative remainder back into range. With count 4 and next 1,
    // index 0 gives slot 0 and index 1 gives -1, which becomes slot 3.
    return ((next - 1 - std::min(index, count - 1)) % count + count) % count;
}

double captureIntervalFrom(std::optional<float> delay, float setting) {
    if (delay) return std::max(kMinCaptureInterval, static_cast<double>(*delay));
    return setting;
}

CaptureDue captureDue(double hostTime, double captureClock, double interval, bool reallocated) {
    if (reallocated || captureClock < 0.0) return CaptureDue::Refill;
    const double elapsed = hostTime - captureClock;
    if (elapsed < 0.0 || elapsed > kCapturePause) return CaptureDue::Refill;
    return elapsed >= interval - kCaptureIntervalTolerance ? CaptureDue::Single : CaptureDue::None;
}

StateStep stateStep(double hostTime, double stateClock, bool reallocated) {
    const double elapsed = hostTime - stateClock;
    // An elapsed time of 0 is no restart: it is raised to 1/240 s and the memory goes on.
    if (reallocated || stateClock < 0.0 || elapsed < 0.0 || elapsed > kStatePause)
        return {static_cast<float>(kDefaultStep), true};
    return {static_cast<float>(std::clamp(elapsed, kMinStep, kMaxStep)), false};
}

Size limitPixels(const Size& size, double budget) {
    const double ratio =
        static_cast<double>(size.width) * static_cast<double>(size.height) / budget;
    if (ratio <= 1.0) return size;
    // The square root spreads the reduction over both sides: 3840 x 2160 at a budget of 2073600
    // has ratio 4 and factor 0.5, giving 1920 x 1080. Truncating keeps the product within the
    // budget unless a side is raised to 8.
    const double factor = 1.0 / std::sqrt(ratio);
    return {std::max(kMinTargetSide, static_cast<int>(size.width * factor)),
            std::max(kMinTargetSide, static_cast<int>(size.height * factor))};
}

Size captureSize(int viewportWidth, int viewportHeight, float scale) {
    const Size scaled{
        std::max(kMinTargetSide, nearest(static_cast<float>(viewportWidth) * scale)),
        std::max(kMinTargetSide, nearest(static_cast<float>(viewportHeight) * scale))};
    return limitPixels(scaled, kCapturePixelBudget);
}

Size preTargetSize(const Size& render, int renderHeightUnclamped, const PreSettings& settings) {
    const double renderHeight = render.height;
    double scale = settings.scale;
    double rows = renderHeight * scale;
    // A 1920 x 1080 render at scale 0.5 would have 540 rows, so the scale becomes 720 / 1080 and
    // the target 1280 x 720. At 720 rows or fewer a scale below 1 is replaced by full size.
    if (renderHeightUnclamped > kPreMinRows) {
        if (rows < kPreMinRows) {
            scale = kPreMinRows / renderHeight;
            rows = kPreMinRows;
        }
    } else if (rows < renderHeight) {
        scale = 1.0;
        rows = renderHeight;
    }
    const Size scaled{std::max(kMinTargetSide, nearest(scale * render.width)),
                      std::max(kMinTargetSide, nearest(rows))};
    const Size limited =
        limitPixels(scaled, std::max(kPreMinBudget, static_cast<double>(settings.pixelBudget)));
    return settings.fixedSize.width > 0 ? settings.fixedSize : limited;
}

}  // namespace pipeline
