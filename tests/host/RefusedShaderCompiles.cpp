/*
 * Registers a filter during static initialisation that replaces `glShaderSource` with a wrapper
 * and keeps the driver's own pointer for forwarding. The wrapper looks for the marker in each
 * submitted text and passes on either that text or one that cannot compile. The marker is guarded
 * by a mutex; the counter and the driver pointer are atomics.
 */
#include "RefusedShaderCompiles.h"

#include <GL/glew.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "runner/host/GLEntryPointHook.h"

namespace hosttest {
namespace {

using runner::GLProc;
using ShaderSource = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);

// What the driver's compiler rejects, with an info log naming the reason.
constexpr const char* kRefusedText = "#version 410 core\n#error refused by the test driver\n";

std::mutex markerLock;
std::string refusedMarker;
std::atomic<int> refusedCount{0};
std::atomic<ShaderSource> driverShaderSource{nullptr};

// Joins the pieces first, so a marker split across two strings is still found. As in GL, null
// `lengths` or a negative length means a null-terminated string.
bool refused(GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        if (lengths != nullptr && lengths[i] >= 0)
            text.append(strings[i], static_cast<std::size_t>(lengths[i]));
        else
            text.append(strings[i]);
    }
    const std::lock_guard<std::mutex> lock(markerLock);
    // An empty string is found in every text, so without the first test an empty marker would
    // refuse everything.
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

// Hands the loaders the refusing glShaderSource in place of the driver's.
GLProc filterShaderSource(const char* name, GLProc driverProc) {
    if (std::strcmp(name, "glShaderSource") != 0) return driverProc;
    // Stored before the wrapper is handed out, so the wrapper has a pointer to forward to.
    driverShaderSource.store(reinterpret_cast<ShaderSource>(driverProc));
    return reinterpret_cast<GLProc>(&refusingShaderSource);
}

// In place before anything in this program loads GL entry points.
const bool filterInstalled = [] {
    runner::setGLProcFilter(&filterShaderSource);
    return true;
}();

}  // namespace

// Replaces the previous marker and holds for the whole process until the next call.
void refuseShadersContaining(const std::string& marker) {
    const std::lock_guard<std::mutex> lock(markerLock);
    refusedMarker = marker;
}

// Never reset, so a test has to compare counts from before and after.
int refusedCompiles() {
    return refusedCount.load();
}

}  // namespace hosttest
