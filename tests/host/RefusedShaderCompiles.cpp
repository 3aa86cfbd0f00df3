#include "RefusedShaderCompiles.h"

#include <GL/glew.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace hosttest {
namespace {

using Proc = void (*)();
using ProcLookup = Proc (*)(const GLubyte*);
using ShaderSource = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);

// What the driver's compiler rejects, with an info log naming the reason.
constexpr const char* kRefusedText = "#version 410 core\n#error refused by the test driver\n";

std::mutex markerLock;
std::string refusedMarker;
std::atomic<int> refusedCount{0};
std::atomic<ShaderSource> driverShaderSource{nullptr};

// The driver's lookup: the next definition after this program's.
ProcLookup driverLookup() {
    static const ProcLookup lookup =
        reinterpret_cast<ProcLookup>(dlsym(RTLD_NEXT, "glXGetProcAddressARB"));
    return lookup;
}

bool refused(GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        if (lengths != nullptr && lengths[i] >= 0)
            text.append(strings[i], static_cast<std::size_t>(lengths[i]));
        else
            text.append(strings[i]);
    }
    const std::lock_guard<std::mutex> lock(markerLock);
    return !refusedMarker.empty() && text.find(refusedMarker) != std::string::npos;
}

void refusingShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings,
                          const GLint* lengths) {
    const ShaderSource forward = driverShaderSource.load();
    if (refused(count, strings, lengths)) {
        ++refusedCount;
        forward(shader, 1, &kRefusedText, nullptr);
        return;
    }
    forward(shader, count, strings, lengths);
}

}  // namespace

void refuseShadersContaining(const std::string& marker) {
    const std::lock_guard<std::mutex> lock(markerLock);
    refusedMarker = marker;
}

int refusedCompiles() {
    return refusedCount.load();
}

}  // namespace hosttest

// The GL loader's lookup of entry points; exported from this program so that it comes before the
// driver's in the symbol search of the plugin it loads.
extern "C" __attribute__((visibility("default"))) hosttest::Proc glXGetProcAddressARB(
    const GLubyte* name) {
    const hosttest::ProcLookup lookup = hosttest::driverLookup();
    if (lookup == nullptr) return nullptr;
    const hosttest::Proc proc = lookup(name);
    if (proc == nullptr || std::strcmp(reinterpret_cast<const char*>(name), "glShaderSource") != 0)
        return proc;
    hosttest::driverShaderSource.store(reinterpret_cast<hosttest::ShaderSource>(proc));
    return reinterpret_cast<hosttest::Proc>(&hosttest::refusingShaderSource);
}
