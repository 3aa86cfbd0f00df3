#include "RenderRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace hosttest {

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

ProgramRun render(const std::string& arguments, const testfiles::TempFolder& folder,
                  const std::string& environment) {
    const std::string errorsPath = folder / "stderr.txt";
    // In the sanitiser build the child's exit leaves small allocations of the driver and codec
    // libraries, which are built without frame pointers and so cannot be suppressed by name; leaks
    // of our own code are checked in this process. A test renders under one name more than once
    // in its own scratch folder, so outputs are replaced.
    const std::string command =
        std::string("EGL_PLATFORM=surfaceless ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ") +
        environment + " " + PULSETRAIL_RENDER_PATH + " --quiet --overwrite " + arguments +
        " > /dev/null 2> " + errorsPath;
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = contents(errorsPath);
    return run;
}

std::vector<runner::SourceFrame> readFrames(runner::VideoReader& reader) {
    std::vector<runner::SourceFrame> frames;
    while (auto frame = reader.next()) frames.push_back(std::move(*frame));
    return frames;
}

std::vector<std::vector<std::uint8_t>> readAll(runner::VideoReader& reader) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (runner::SourceFrame& frame : readFrames(reader))
        pictures.push_back(std::move(frame.pixels));
    return pictures;
}

std::vector<std::vector<std::uint8_t>> readAll(const std::string& path) {
    runner::VideoReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.error();
    return readAll(reader);
}

std::string makeFfmpegClip(const std::string& graph, const std::string& options,
                           const std::string& path) {
    const std::string log = path + ".log";
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i '" + graph + "' " +
                                options + " '" + path + "' 2> '" + log + "'";
    const int status = std::system(command.c_str());
    return status == 0 ? std::string() : "ffmpeg failed: " + contents(log);
}

}  // namespace hosttest
