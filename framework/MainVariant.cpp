/*
 * Works out the full set of wrapper blocks for an effect, the variants to compile from it, and the
 * one each frame needs.
 */
#include "framework/MainVariant.h"

namespace framework {

namespace {

// Inertia and brand carry over because the per-frame values never switch them off.
MainVariant leanVariant(const MainVariant& full) {
    return {.inertia = full.inertia, .relief = false, .reveal = false, .brand = full.brand};
}

}  // namespace

MainVariant fullVariant(const EffectDescription& description, bool frameworkMotion, bool brand) {
    return {.inertia = description.genericInertia,
            .relief = description.relief,
            .reveal = frameworkMotion,
            .brand = brand};
}

std::vector<MainVariant> compiledVariants(const MainVariant& full) {
    if (full.relief || full.reveal) return {full, leanVariant(full)};
    return {full};
}

bool shadesRelief(const MainVariant& full, const MainSwitchValues& values) {
    return full.relief && values.studio3D > 0.001f;
}

MainVariant frameVariant(const MainVariant& full, const MainSwitchValues& values) {
    // The same tests on the same values as the main wrapper's.
    const bool relief = shadesRelief(full, values);
    const bool reveal = full.reveal && values.motionMode > 0.5f && values.motion > 0.001f;
    // Either block alone needs the full text: studio3D 0 with motionMode 1 and motion 0.5 picks
    // it. When full has neither block, the lean key equals it, so the result is still a compiled
    // key.
    return relief || reveal ? full : leanVariant(full);
}

}  // namespace framework
