#include "pipeline/FieldSet.h"

#include <GL/glew.h>

#include <initializer_list>

namespace pipeline {

namespace {

bool reallocate(framework::RenderTarget& target, const Size& size) {
    target.Release();
    return target.Allocate(size.width, size.height, GL_RGBA16F);
}

}  // namespace

bool FieldSet::Ensure(const Size& field, bool withMotion, bool withInertia) {
    justAllocated_ = false;
    if (size_ == field && rawMask[0].IsAllocated() && rawMask[1].IsAllocated()) return true;
    size_ = field;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool ok = Allocate(withMotion, withInertia);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (!ok) {
        size_ = {};
        return false;
    }
    justAllocated_ = true;
    return true;
}

bool FieldSet::Allocate(bool withMotion, bool withInertia) {
    for (framework::RenderTarget* target :
         {&rawMask[0], &rawMask[1], &mask.targets[0], &mask.targets[1]})
        if (!reallocate(*target, size_)) return false;
    mask.warmUp = 2;

    if (withMotion) {
        for (framework::RenderTarget& target : motion.targets) {
            if (!reallocate(target, size_)) return false;
            target.ClearToTransparent();
        }
        motion.warmUp = 2;
    }

    for (int side = 0; side < 2; ++side) {
        if (!reallocate(physics.targets[side], size_) || !reallocate(spring.targets[side], size_))
            return false;
        if (side == 0 && withInertia && !reallocate(inertia, size_)) return false;
        if (!physicsStep[side].Attach(spring.targets[side], physics.targets[side])) return false;
        physics.targets[side].ClearToTransparent();
        spring.targets[side].ClearToTransparent();
    }
    physics.warmUp = 2;
    return true;
}

void FieldSet::Release() {
    rawMask[0].Release();
    rawMask[1].Release();
    mask.Release();
    motion.Release();
    physics.Release();
    spring.Release();
    physicsStep[0].Release();
    physicsStep[1].Release();
    inertia.Release();
    size_ = {};
    justAllocated_ = false;
}

}  // namespace pipeline
