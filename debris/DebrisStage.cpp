/*
 * Runs debris for one effect instance in two calls per frame. PrepareSource acquires the programs,
 * the source target and the state targets, and returns the target for the effect's main pass. Run
 * then reads that picture, simulates into the write side, updates the atlas, flips the sides and
 * renders from the new read side. The clock and frame counter advance only in a Run that passes
 * its checks.
 */
#include "debris/DebrisStage.h"

#include "debris/DebrisPasses.h"
#include "debris/DrawStateGuard.h"
#include "debris/MaterialPresets.h"

namespace debris {

namespace {

// Aspect ratio assumed for a source target without height.
constexpr float kFallbackAspect = 1.7778f;

}  // namespace

const framework::RenderTarget* DebrisStage::PrepareSource(const DebrisSettings& settings, int width,
                                                          int height) {
    // With inactive settings Prepare isn't called, so nothing is compiled or allocated for a stage
    // that stays off.
    if (settings.active && Prepare(settings.material, width, height)) return &source_.Target();
    // An idle stage holds no render-size target: the size it had may be long gone.
    framework::SharedTargetPool::Release(source_);
    return nullptr;
}

bool DebrisStage::Prepare(Material material, int width, int height) {
    // The cheap checks come first: a bad size or a failed program leaves the pool and the state
    // targets unasked.
    if (width <= 0 || height <= 0) return false;
    if (!programs_.Ensure(material)) return false;
    if (!framework::SharedTargetPool::Acquire(source_, width, height)) return false;
    // The state and the atlas do not depend on the size: pieces in flight survive a change of
    // render scale or output size.
    return targets_.IsAllocated() || targets_.Allocate();
}

bool DebrisStage::Run(const DebrisFrame& frame) {
    // The material is checked again because the frame carries its own settings, and its piece
    // program may not be the one that was prepared.
    if (source_.IsEmpty() || !programs_.IsReady(frame.settings.material) || !targets_.IsAllocated())
        return false;
    // Sizing the layers before the clock and counter move means a failure here leaves the
    // simulation time as it was.
    if (!layers_.Ensure(frame.outputViewport[2], frame.outputViewport[3])) return false;
    const framework::RenderTarget& source = source_.Target();
    const float aspect = source.GetHeight() > 0 ? static_cast<float>(source.GetWidth()) /
                                                      static_cast<float>(source.GetHeight())
                                                : kFallbackAspect;
    clock_ = advanceDebrisClock(clock_, frame.step);
    // Counting before use gives the first frame counter 1, hence a seed of about 60.9.
    ++frames_;
    const DebrisSettings& settings = frame.settings;
    const MaterialPreset& preset = materialPreset(settings.material);

    DrawStateGuard state;
    runSimulation(programs_, targets_,
                  {.source = source.GetTextureID(),
                   .physicsField = frame.physicsField,
                   .maskField = frame.maskField,
                   .motionField = frame.motionField,
                   .step = frame.step,
                   .amount = settings.amount,
                   .inertia = settings.inertia,
                   .seed = debrisSeed(frames_),
                   .aspect = aspect,
                   .collide = settings.collide,
                   .ground = settings.ground,
                   .preset = preset},
                  frame.quad);
    // This must follow the simulation and precede the flip: it reads the state just written on the
    // next side together with the previous atlas on the current side.
    runAtlas(programs_, targets_, source.GetTextureID(), aspect, frame.quad);
    // From here the current side holds this frame's state and atlas, which the render reads.
    targets_.Flip();
    const RenderInputs render{.source = source.GetTextureID(),
                              .aspect = aspect,
                              .clock = clock_,
                              .step = frame.step,
                              .material = settings.material,
                              .framebuffer = frame.outputFramebuffer,
                              .viewport = frame.outputViewport};
    runRender(programs_, targets_, layers_, render, frame.quad);
    return true;
}

void DebrisStage::Clean() {
    programs_.Free();
    targets_.Release();
    layers_.Release();
    framework::SharedTargetPool::Release(source_);
}

}  // namespace debris
