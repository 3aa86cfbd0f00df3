/*
 * Creates and frees the field targets as one group: a new field size allocates all those the flags
 * ask for, and a failure part-way leaves a zero size so that the next call tries again.
 */
#include "pipeline/FieldSet.h"

#include <GL/glew.h>

#include "pipeline/InertiaKernel.h"

namespace pipeline {

namespace {

bool reallocate(framework::RenderTarget& target, const Size& size) {
    target.Release();
    return target.Allocate(size.width, size.height, GL_RGBA16F);
}

}  // namespace

bool FieldSet::Ensure(const Size& field, bool withMotion, bool withInertia) {
    justAllocated_ = false;
    // The flags are not compared, so changing only withMotion or withInertia allocates nothing.
    if (size_ == field && rawMask[0].IsAllocated() && rawMask[1].IsAllocated()) return true;
    // Allocate reads size_, so it is set before the call and taken back on failure.
    size_ = field;
    if (!Allocate(withMotion, withInertia)) {
        size_ = {};
        return false;
    }
    justAllocated_ = true;
    return true;
}

bool FieldSet::Allocate(bool withMotion, bool withInertia) {
    if (!reallocate(rawMask[0], size_) || !reallocate(rawMask[1], size_)) return false;
    if (!mask.Allocate(size_.width, size_.height, GL_RGBA16F)) return false;
    if (withMotion && !motion.Allocate(size_.width, size_.height, GL_RGBA16F)) return false;
    if (withInertia && (!reallocate(inertiaScratch, inertiaFieldSize(size_)) ||
                        !reallocate(inertia, inertiaFieldSize(size_))))
        return false;
    signalTerms.Release();
    // A 480 x 270 field gets 482 x 272 signal terms, one extra texel on each side.
    if (!signalTerms.Allocate(size_.width + 2 * kSignalMargin, size_.height + 2 * kSignalMargin,
                              GL_RGBA32F))
        return false;
    return physics.Allocate(size_.width, size_.height, GL_RGBA16F);
}

void FieldSet::Release() {
    rawMask[0].Release();
    rawMask[1].Release();
    mask.Reset();
    motion.Reset();
    physics.Reset();
    inertiaScratch.Release();
    inertia.Release();
    signalTerms.Release();
    size_ = {};
    justAllocated_ = false;
}

}  // namespace pipeline
