// A video source of the tests, "pulsetrail_test_frames": shows a clip of pictures, the next one
// on each new frame of OBS's clock it is drawn in, and records which picture it showed at which
// frame time, so that a test knows what the filter above it was given and when.
#pragma once

#include <obs.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace obstest {

struct Clip {
    unsigned width = 0;
    unsigned height = 0;
    // Premultiplied RGBA8, rows from the bottom (as the renderer's reader has them).
    std::vector<std::vector<std::uint8_t>> pictures;
    // After the last picture: start again, or keep showing the last one.
    bool loop = false;
};

struct ShownPicture {
    std::uint64_t frameTime = 0;
    std::size_t picture = 0;
};

void registerTestFramesSource();
// A new source showing `clip`; the caller releases it.
obs_source_t* createClipSource(const char* name, Clip clip);
// The pictures the source has shown so far, one per frame time, in order.
std::vector<ShownPicture> shownPictures(obs_source_t* source);

}  // namespace obstest
