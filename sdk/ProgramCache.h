// Process-wide cache of linked GL programs, so that instances in one GL context compiled from the
// same texts share one program. Entries are reference counted and guarded by one mutex.
#pragma once

#include <GL/glew.h>

#include <string>

#include "platform/ContextKey.h"

namespace ffglex {

class ProgramCache {
public:
    struct Handle {
        platform::ContextKey context = nullptr;
        std::string key;
        GLuint program = 0;
        explicit operator bool() const { return program != 0; }
    };

    // The key of a set of program texts: each text followed by the byte 1, then every define line
    // followed by the byte 2.
    static std::string makeKey(std::string_view vertex, std::string_view geometry,
                               std::string_view fragment);

    // Adopts a live entry of the current context with this key (one more reference), or returns an
    // empty handle.
    static Handle acquire(platform::ContextKey context, const std::string& key);
    // Records a freshly linked program with one reference.
    static Handle insert(platform::ContextKey context, std::string key, GLuint program);
    // Drops one reference; the last one deletes the GL program.
    static void release(Handle& handle);
};

}  // namespace ffglex
