/*
 * Writes a program text to a file in a fresh temporary folder, runs the validator on it through a
 * shell, and returns its output with whether it exited normally with status 0.
 */
#include "tests/unit/GlslangCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace glslang_check {

Result validate(std::string_view text, std::string_view stage) {
    char directory[] = "/tmp/glslcheckXXXXXX";
    if (mkdtemp(directory) == nullptr) return {false, "cannot make a temporary folder"};
    // The extension carries the stage: glslangValidator chooses the shader stage from it, as in
    // program.frag.
    const std::string path = std::string(directory) + "/program." + std::string(stage);
    std::ofstream(path) << text;

    const std::string command = std::string(GLSLANG_VALIDATOR) + " " + path + " 2>&1";
    Result result{false, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk{};
        while (fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.log += chunk.data();
        const int status = pclose(pipe);
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::remove(path.c_str());
    rmdir(directory);
    return result;
}

}  // namespace glslang_check
