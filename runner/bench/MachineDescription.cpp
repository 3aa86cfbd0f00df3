/*
 * Collects the processor from /proc/cpuinfo, the GL strings from the current context and the local
 * time, with "unknown" standing in for a text that cannot be had.
 */
#include "runner/bench/MachineDescription.h"

#include <GL/glew.h>

#include <ctime>
#include <fstream>

namespace runner {

namespace {

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "unknown";
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since the length below is computed from a found position.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? text : "unknown";
}

}  // namespace

MachineDescription MachineDescription::current() {
    MachineDescription machine;
    machine.processor = "unknown";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        const std::size_t colon = line.find(':');
        // Blank lines separate the processors' blocks and have no colon.
        if (colon == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, colon));
        if (key == "processor") ++machine.logicalProcessors;
        const std::string value = trimmed(line.substr(colon + 1));
        // The "processor" line opens each block, so a count of 1 means the first block: on a
        // machine with 8 logical processors the name is taken once and the count still reaches 8.
        if (key == "model name" && machine.logicalProcessors == 1 && !value.empty())
            machine.processor = value;
    }
    machine.glRenderer = glText(GL_RENDERER);
    machine.glVersion = glText(GL_VERSION);
    machine.date = localDate();
    return machine;
}

}  // namespace runner
