/*
 * Keeps linked GL programs in one list for the whole process and counts the handles given out for
 * each. An empty handle from acquire means the caller links the program itself and passes it to
 * insert; either way the handle ends in release. The mutex stays held during the GL calls.
 */
#include "sdk/ProgramCache.h"

#include <mutex>
#include <vector>

namespace ffglex {

namespace {

struct Entry {
    platform::ContextKey context;
    std::string key;
    GLuint program;
    int references;
};

std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

std::string ProgramCache::makeKey(std::string_view vertex, std::string_view geometry,
                                  std::string_view fragment) {
    // The separators keep text boundaries in the key: "ab" with "c" differs from "a" with "bc".
    std::string key;
    key.reserve(vertex.size() + geometry.size() + fragment.size() + 3);
    key.append(vertex).push_back('\1');
    key.append(geometry).push_back('\1');
    key.append(fragment).push_back('\1');
    return key;
}

ProgramCache::Handle ProgramCache::acquire(platform::ContextKey context, const std::string& key) {
    std::lock_guard lock(cacheMutex());
    for (Entry& entry : entries()) {
        // glIsProgram asks the current GL context, so `context` must be current here. An entry
        // whose program no longer exists is passed over.
        if (entry.context == context && entry.key == key && glIsProgram(entry.program)) {
            ++entry.references;
            return {context, key, entry.program};
        }
    }
    return {};
}

ProgramCache::Handle ProgramCache::insert(platform::ContextKey context, std::string key,
                                          GLuint program) {
    std::lock_guard lock(cacheMutex());
    entries().push_back({context, key, program, 1});
    return {context, std::move(key), program};
}

void ProgramCache::release(Handle& handle) {
    if (!handle) return;
    {
        std::lock_guard lock(cacheMutex());
        auto& list = entries();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->context != handle.context || it->key != handle.key ||
                it->program != handle.program)
                continue;
            if (--it->references == 0) {
                if (glIsProgram(it->program)) glDeleteProgram(it->program);
                // Erasing invalidates `it`, so the loop must stop right after.
                list.erase(it);
            }
            break;
        }
    }
    // Emptying the handle makes a second release of it return at once.
    handle = {};
}

}  // namespace ffglex
