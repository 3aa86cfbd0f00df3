/*
 * Finds or creates the target for the current context and size, and deletes it when its last
 * handle lets go. One process-wide list owns the entries while handles hold plain pointers; the
 * list, the counts and those pointers change under one mutex. A handle must be released before it
 * is destroyed.
 */
#include "framework/SharedTargetPool.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace framework {

struct SharedTargetPool::Entry {
    platform::ContextKey context;
    int width;
    int height;
    int references;
    RenderTarget target;
};

namespace {

std::vector<std::unique_ptr<SharedTargetPool::Entry>>& entries() {
    static std::vector<std::unique_ptr<SharedTargetPool::Entry>> list;
    return list;
}

// Instances on several threads, each with its own context, acquire and release at once.
std::mutex& poolMutex() {
    static std::mutex mutex;
    return mutex;
}

bool matches(const SharedTargetPool::Entry& entry, platform::ContextKey context, int width,
             int height, const RenderTarget& target) {
    return entry.context == context && entry.width == width && entry.height == height &&
           target.GetInternalFormat() == GL_RGBA8 && target.IsAllocated();
}

}  // namespace

const RenderTarget& SharedTargetPool::Handle::Target() const {
    return entry_->target;
}

bool SharedTargetPool::Acquire(Handle& handle, int width, int height) {
    const platform::ContextKey context = platform::currentContextKey();
    std::lock_guard lock(poolMutex());
    // A handle that already fits keeps its single reference, so acquiring every frame does not
    // inflate the count.
    if (handle.entry_ != nullptr &&
        matches(*handle.entry_, context, width, height, handle.entry_->target))
        return true;
    DropReference(handle);
    for (auto& entry : entries()) {
        if (matches(*entry, context, width, height, entry->target)) {
            ++entry->references;
            handle.entry_ = entry.get();
            return true;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->context = context;
    entry->width = width;
    entry->height = height;
    entry->references = 1;
    // On failure Allocate has already deleted its GL objects, so the unlisted entry can be
    // destroyed, and the handle stays empty.
    if (!entry->target.Allocate(width, height, GL_RGBA8)) return false;
    // The entry itself is on the heap, so this pointer survives the move and later growth of the
    // list.
    handle.entry_ = entry.get();
    entries().push_back(std::move(entry));
    return true;
}

void SharedTargetPool::Release(Handle& handle) {
    std::lock_guard lock(poolMutex());
    DropReference(handle);
}

// Takes no lock itself, since the mutex is not recursive and Acquire and Release already hold it.
void SharedTargetPool::DropReference(Handle& handle) {
    Entry* entry = handle.entry_;
    handle.entry_ = nullptr;
    if (entry == nullptr || --entry->references > 0) return;
    auto& list = entries();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
    // Must precede the erase, which destroys the target and would trip its assertion on ids still
    // held.
    entry->target.Release();
    if (it != list.end()) list.erase(it);
}

size_t SharedTargetPool::EntryCount() {
    std::lock_guard lock(poolMutex());
    return entries().size();
}

}  // namespace framework
