// Counts the GL objects and shader compiles that everything in this process asks the driver for,
// the plugin included, through the entry point hook (runner/host/GLEntryPointHook.h): installed
// before the plugin loads its entry points, it hands out counting versions of the calls that
// make objects.
#pragma once

#include <cstdint>

namespace runner {

struct GLCallCounts {
    std::uint64_t objects = 0;   // textures, framebuffers, renderbuffers, buffers, vertex arrays,
                                 // samplers, queries, programs and shaders made
    std::uint64_t compiles = 0;  // shaders compiled

    GLCallCounts operator-(const GLCallCounts& earlier) const {
        return {objects - earlier.objects, compiles - earlier.compiles};
    }
};

class GLCallCounter {
public:
    // Installs the counting entry points; call before the plugin is loaded.
    static void install();
    // What has been made so far.
    static GLCallCounts now();
};

}  // namespace runner
