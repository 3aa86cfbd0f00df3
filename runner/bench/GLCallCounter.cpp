/*
 * Slips counting wrappers between the process and the driver's object-making calls. install()
 * registers countingProc as the filter; for a name it knows, it keeps the driver's pointer in a
 * slot and returns a wrapper that adds to a shared counter, then calls through that slot. Other
 * names get the driver's pointer back unchanged. Nothing resets the counters, so the cost of a
 * stretch of work is the difference of two now() results.
 */
#include "runner/bench/GLCallCounter.h"

#include <GL/glew.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string_view>
#include <utility>

#include "runner/host/GLEntryPointHook.h"

namespace runner {
namespace {

std::atomic<std::uint64_t> objectsMade{0};
std::atomic<std::uint64_t> shadersCompiled{0};

using GenNames = void (*)(GLsizei, GLuint*);
using CreateName = GLuint (*)();
using CreateShaderName = GLuint (*)(GLenum);
using CompileShader = void (*)(GLuint);

// The calls that make several names at once, each with its driver entry point in its slot.
constexpr std::array<std::string_view, 7> kGenCalls = {
    "glGenTextures",     "glGenFramebuffers", "glGenRenderbuffers", "glGenBuffers",
    "glGenVertexArrays", "glGenSamplers",     "glGenQueries"};
std::array<std::atomic<GenNames>, kGenCalls.size()> driverGen{};
std::atomic<CreateName> driverCreateProgram{nullptr};
std::atomic<CreateShaderName> driverCreateShader{nullptr};
std::atomic<CompileShader> driverCompileShader{nullptr};

// A GL function pointer carries no data of its own, so the slot number is compiled into each
// wrapper; kCountedGen[i] has to belong to kGenCalls[i].
template <std::size_t Slot>
void countedGen(GLsizei count, GLuint* names) {
    // A count of 3 adds 3. A negative count would wrap to a huge unsigned number, so it is not
    // added, but the driver still gets the call and can raise its error.
    if (count > 0) objectsMade += static_cast<std::uint64_t>(count);
    driverGen[Slot].load()(count, names);
}

template <std::size_t... Slots>
constexpr std::array<GenNames, sizeof...(Slots)> countedGens(std::index_sequence<Slots...>) {
    return {&countedGen<Slots>...};
}
constexpr std::array<GenNames, kGenCalls.size()> kCountedGen =
    countedGens(std::make_index_sequence<kGenCalls.size()>());

GLuint countedCreateProgram() {
    ++objectsMade;
    return driverCreateProgram.load()();
}

GLuint countedCreateShader(GLenum stage) {
    ++objectsMade;
    return driverCreateShader.load()(stage);
}

void countedCompileShader(GLuint shader) {
    ++shadersCompiled;
    driverCompileShader.load()(shader);
}

template <typename Call>
GLProc swap(std::atomic<Call>& slot, GLProc driverProc, Call counted) {
    // Stored before the wrapper is handed out, so that its first call already finds a target.
    slot.store(reinterpret_cast<Call>(driverProc));
    return reinterpret_cast<GLProc>(counted);
}

GLProc countingProc(const char* name, GLProc driverProc) {
    const std::string_view call = name;
    for (std::size_t slot = 0; slot < kGenCalls.size(); ++slot)
        if (call == kGenCalls[slot]) return swap(driverGen[slot], driverProc, kCountedGen[slot]);
    if (call == "glCreateProgram")
        return swap(driverCreateProgram, driverProc, &countedCreateProgram);
    if (call == "glCreateShader") return swap(driverCreateShader, driverProc, &countedCreateShader);
    if (call == "glCompileShader")
        return swap(driverCompileShader, driverProc, &countedCompileShader);
    return driverProc;
}

}  // namespace

void GLCallCounter::install() {
    setGLProcFilter(&countingProc);
}

GLCallCounts GLCallCounter::now() {
    return {objectsMade.load(), shadersCompiled.load()};
}

}  // namespace runner
