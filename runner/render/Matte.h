// What gives an opaque input the alpha a keyer upstream would: a key on brightness or on a
// colour (libavfilter's own keyers), the difference from a learned background, or the people a
// segmentation model finds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runner {

struct Matte {
    enum class Kind { None, Luma, Chroma, Background, Person };

    Kind kind = Kind::None;
    // Luma: the brightness between kept and keyed, 0..1; below one half the darker side is keyed
    // away (a dark background), from one half up the brighter side (a light background).
    double threshold = 0.1;
    // Luma: the width of the ramp from keyed to kept, 0..1.
    double softness = 0.05;
    // Chroma: the keyed colour as 0xRRGGBB, how close a colour must be to be keyed (0..1) and
    // the width of the ramp beyond that (0..1).
    unsigned colour = 0;
    double similarity = 0.15;
    double blend = 0.05;

    // "luma[:THRESHOLD[:SOFTNESS]]", "chroma:COLOR[:SIMILARITY[:BLEND]]", "background" or
    // "person".
    // Nothing with `error` saying what is wrong.
    static std::optional<Matte> parse(std::string_view text, std::string& error);

    // The libavfilter keying filter for a luma or chroma matte; empty for the others.
    std::string keyFilter() const;
};

}  // namespace runner
