// What a written clip holds, read with FFmpeg's libraries: its streams, their lengths and tags,
// and the luma of a picture.
#pragma once

#include <string>
#include <vector>

namespace hosttest {

struct StreamFacts {
    bool video = false;
    std::string codec;
    // From the first packet's start to the last one's end.
    double seconds = 0.0;
    int packets = 0;
    // Average frame rate as the demuxer reports it, "num/den".
    std::string averageRate;
    // FFmpeg's names of the colour tags; "unknown" when untagged.
    std::string colourSpace;
    std::string colourRange;
    std::string colourPrimaries;
    std::string transfer;
};

// Empty when the file cannot be read.
std::vector<StreamFacts> probeStreams(const std::string& path);
// The luma (Y') at the centre of the first picture, -1 when it cannot be decoded.
int centreLuma(const std::string& path);

}  // namespace hosttest
