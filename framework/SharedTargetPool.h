// Process-wide pool of render-size GL_RGBA8 targets, keyed by GL context and size and reference
// counted, so that instances of one context at one size draw through the same texture. Each use
// lies wholly inside one Render call, so sharing never carries a picture between instances.
#pragma once

#include <cassert>

#include "framework/RenderTarget.h"
#include "platform/ContextKey.h"

namespace framework {

class SharedTargetPool {
public:
    struct Entry;

    // A member that points to one pool entry or is empty.
    class Handle {
    public:
        // Destruction makes no GL call: the owner releases the handle in its Clean.
        Handle() = default;
        ~Handle() { assert(entry_ == nullptr); }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        bool IsEmpty() const { return entry_ == nullptr; }
        // The pooled target; only valid while the handle is not empty.
        const RenderTarget& Target() const;

    private:
        friend class SharedTargetPool;
        Entry* entry_ = nullptr;
    };

    // Points the handle at a valid GL_RGBA8 target of this size for the current context.
    static bool Acquire(Handle& handle, int width, int height);
    // Empties the handle and drops its reference; the last reference releases the target.
    static void Release(Handle& handle);
    // Number of live entries (for tests and diagnostics).
    static size_t EntryCount();

private:
    // Release with the pool's lock held.
    static void DropReference(Handle& handle);
};

}  // namespace framework
