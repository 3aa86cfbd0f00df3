// The command line of the renderer program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runner/render/Matte.h"
#include "runner/render/PictureFit.h"

namespace runner {

struct RenderOptions {
    // Frames to render; 0 renders the whole input (90 frames of the demo scene or a picture).
    int frames = 0;
    // Input frames skipped before the first rendered one.
    int start = 0;
    // Output size; 0x0 takes the input's size (640x360 for the demo scene).
    unsigned width = 0;
    unsigned height = 0;
    // How the input meets an output size of another shape.
    Fit fit = Fit::Pad;
    // Turn the input upright as its display matrix says.
    bool autorotate = true;
    // A libavfilter graph applied to the input before the effect; empty for none.
    std::string filterGraph;
    // Gives an opaque input the alpha that makes trails show.
    Matte matte;
    // "Name=Value" texts, resolved against the plugin's parameters once it is loaded; applied
    // after the preset's.
    std::vector<std::string> parameters;
    std::string preset;
    std::string savePreset;
    bool listParameters = false;
    // Empty for the built-in demo scene.
    std::string input;
    std::string output = "out";
    // --out was given rather than taken from its default.
    bool outputGiven = false;
    // An existing output may be replaced.
    bool overwrite = false;
    std::string pluginPath;
    int every = 1;
    float bpm = 120.0f;
    // Output frame rate; 0 takes the input's (30 when it has none).
    double fps = 0.0;
    std::string codec;
    std::optional<int> crf;
    // What the output is laid over, as Background reads it; empty when not given.
    std::string background;
    // The input's sound is left out of video outputs.
    bool noAudio = false;
    bool quiet = false;
    // Print where the render's time went when it ends.
    bool stats = false;
    bool help = false;
    bool version = false;

    // Reads the arguments after the program name. `defaultPluginPath` is used unless --plugin is
    // given. On failure `error` names the offending argument.
    static std::optional<RenderOptions> parse(const std::vector<std::string>& arguments,
                                              const std::string& defaultPluginPath,
                                              std::string& error);
    static std::string usage(const std::string& program);
};

}  // namespace runner
