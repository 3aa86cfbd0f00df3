// One parameter, declared once: what the host registers, what the framework and the effect read,
// and what every front end shows (the renderer's listing, the frei0r and OBS filters, the README).
// A row is also the typed handle the code reads a value through, so a misspelled parameter does
// not compile.
#pragma once

#include <span>
#include <string_view>

namespace framework {

// The groups hosts that show parameter groups put the parameters in.
enum class ParameterGroup { Echo, Look, Motion, Relief, Debris, Mask, Render };

std::string_view groupName(ParameterGroup group);

struct ParameterRow {
    std::string_view name;  // the host's key in saved sets and the programs' uniform
    std::string_view help;  // one sentence, for tooltips and listings
    ParameterGroup group;
    float defaultValue;  // an option's default is its index
    // A range parameter's own units; an option runs from 0 to its last index.
    float minimum = 0.0f;
    float maximum = 1.0f;
    std::span<const std::string_view> options{};  // option i is labelled options[i]; empty: range

    bool IsOption() const { return !options.empty(); }
};

}  // namespace framework
