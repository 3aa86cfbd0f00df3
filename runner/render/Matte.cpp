/*
 * Parses the matte option into a kind with its numbers, and turns the keying kinds into
 * libavfilter text. The text is split at colons, the first field picks the kind, and later fields
 * overwrite the defaults in order. A wrong field ends the parse with a message for that kind,
 * while an unknown kind or a wrong count of fields gets the general one.
 */
#include "runner/render/Matte.h"

extern "C" {
#include <libavutil/parseutils.h>
}

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runner/host/CommandLine.h"

namespace runner {

namespace {

// Always returns at least one field, an empty one for empty text, so the caller may take the
// front. The views point into `text` and must not outlive it.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

// Reads field `index` into `value` when it is there; false when it is not a number in 0..1.
bool readFraction(const std::vector<std::string_view>& parts, std::size_t index, double& value) {
    if (index >= parts.size()) return true;
    double read = 0.0;
    if (!parseNumber(parts[index], read) || read < 0.0 || read > 1.0) return false;
    value = read;
    return true;
}

// Four significant digits hide binary rounding: 1.0 - 0.9 prints as 0.1.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace

std::optional<Matte> Matte::parse(std::string_view text, std::string& error) {
    const std::vector<std::string_view> parts = fields(text);
    Matte matte;
    const std::string_view kind = parts.front();
    if (kind == "luma" && parts.size() <= 3) {
        matte.kind = Kind::Luma;
        if (readFraction(parts, 1, matte.threshold) && readFraction(parts, 2, matte.softness))
            return matte;
        error = "give luma[:THRESHOLD[:SOFTNESS]] with numbers from 0 to 1, such as luma:0.1:0.05";
        return std::nullopt;
    }
    if (kind == "chroma" && parts.size() >= 2 && parts.size() <= 4) {
        matte.kind = Kind::Chroma;
        std::uint8_t rgba[4] = {};
        // av_parse_color() needs a terminated string, which a view into the option is not.
        const std::string colour(parts[1]);
        if (av_parse_color(rgba, colour.c_str(), -1, nullptr) < 0) {
            error = "\"" + colour + "\" is no colour; give a name such as green or 0xRRGGBB";
            return std::nullopt;
        }
        // Packed as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000; the alpha byte is dropped.
        matte.colour = unsigned{rgba[0]} << 16 | unsigned{rgba[1]} << 8 | rgba[2];
        if (readFraction(parts, 2, matte.similarity) && readFraction(parts, 3, matte.blend))
            return matte;
        error =
            "give chroma:COLOR[:SIMILARITY[:BLEND]] with numbers from 0 to 1, such as "
            "chroma:green:0.15:0.05";
        return std::nullopt;
    }
    if ((kind == "background" || kind == "person") && parts.size() == 1) {
        matte.kind = kind == "person" ? Kind::Person : Kind::Background;
        return matte;
    }
    error =
        "give luma[:THRESHOLD[:SOFTNESS]], chroma:COLOR[:SIMILARITY[:BLEND]], background or "
        "person";
    return std::nullopt;
}

std::string Matte::keyFilter() const {
    if (kind == Kind::Luma) {
        // lumakey keys the brightness within `tolerance` of its `threshold`.
        const bool light = threshold >= 0.5;
        return std::string("lumakey=threshold=") + (light ? "1" : "0") +
               ":tolerance=" + number(light ? 1.0 - threshold : threshold) +
               ":softness=" + number(softness);
    }
    if (kind == Kind::Chroma) {
        char colourText[16];
        std::snprintf(colourText, sizeof colourText, "0x%06X", colour);
        // colorkey measures the distance in RGB, so a grey wall and a black subject differ.
        return std::string("colorkey=color=") + colourText +
               ":similarity=" + number(std::max(similarity, 0.00001)) + ":blend=" + number(blend);
    }
    // The other kinds have no key filter.
    return "";
}

}  // namespace runner
