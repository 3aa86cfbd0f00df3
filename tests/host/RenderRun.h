// Runs the renderer program as a user does and reads back what it wrote, for the tests that
// drive pulsetrail_render end to end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "runner/render/VideoReader.h"

namespace hosttest {

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// Runs pulsetrail_render --quiet --overwrite with `arguments`; `environment` holds extra NAME=VALUE
// settings for the program. Its standard error is kept in `errors`.
ProgramRun render(const std::string& arguments, const testfiles::TempFolder& folder,
                  const std::string& environment = "");

std::vector<runner::SourceFrame> readFrames(runner::VideoReader& reader);
std::vector<std::vector<std::uint8_t>> readAll(runner::VideoReader& reader);
std::vector<std::vector<std::uint8_t>> readAll(const std::string& path);

// Makes `path` with the ffmpeg program from the libavfilter source `graph`, e.g.
// "testsrc2=size=64x36:rate=10", and the output `options`; empty, or what ffmpeg printed.
std::string makeFfmpegClip(const std::string& graph, const std::string& options,
                           const std::string& path);

}  // namespace hosttest
