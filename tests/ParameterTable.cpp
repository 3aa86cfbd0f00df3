/*
 * Holds the expected parameters as a fixed table and answers lookups by name and by option label.
 * A row's position is the parameter index and a label's position is the option's value, so
 * reordering either changes what the tests send. Both lookups go through find, which throws on an
 * unknown name, so a misspelling cannot silently select another parameter.
 */
#include "tests/ParameterTable.h"

#include <algorithm>
#include <stdexcept>

namespace testparams {

const std::vector<ExpectedParameter>& pulsetrailParameters() {
    // Built on the first call and shared by every later one. The numbers in a row are default,
    // minimum and maximum. An option's maximum is its label count less one: Material has 12
    // labels, hence 11. A label added to a list needs its maximum raised too.
    static const std::vector<ExpectedParameter> table = {
        {"Interval", "Interval", Kind::Range, 4.0f, 1.0f, 30.0f, {}},
        {"Decay", "Decay", Kind::Range, 0.88f, 0.0f, 0.99f, {}},
        {"Hits", "Hits", Kind::Range, 0.4f, 0.0f, 1.0f, {}},
        {"Hue", "Hue", Kind::Range, 0.6f, 0.0f, 1.0f, {}},
        {"Tint", "Tint", Kind::Range, 0.0f, 0.0f, 1.0f, {}},
        {"Drift_X", "Drift X", Kind::Range, 0.0f, -1.0f, 1.0f, {}},
        {"Drift_Y", "Drift Y", Kind::Range, 0.0f, -1.0f, 1.0f, {}},
        {"Zoom", "Zoom", Kind::Range, 0.0f, -1.0f, 1.0f, {}},
        {"Mix", "Mix", Kind::Range, 1.0f, 0.0f, 1.0f, {}},
        {"Motion_Mode", "Motion Mode", Kind::Option, 0.0f, 0.0f, 1.0f, {"No Motion", "Motion"}},
        {"Motion", "Motion", Kind::Range, 1.0f, 0.0f, 1.0f, {}},
        {"Motion_Sens", "Motion Sens", Kind::Range, 0.6f, 0.0f, 1.0f, {}},
        {"Motion_Decay", "Motion Decay", Kind::Range, 0.92f, 0.0f, 0.99f, {}},
        {"Studio_3D", "Studio 3D", Kind::Range, 0.0f, 0.0f, 1.0f, {}},
        {"Debris", "Debris", Kind::Range, 0.35f, 0.0f, 1.0f, {}},
        {"Collide", "Collide", Kind::Range, 1.0f, 0.0f, 1.0f, {}},
        {"Ground", "Ground", Kind::Range, 1.0f, 0.0f, 1.0f, {}},
        {"Material",
         "Material",
         Kind::Option,
         0.0f,
         0.0f,
         11.0f,
         {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire",
          "Light", "Sparks", "Sand Dust", "Digital"}},
        {"Edge_Smooth", "Edge Smooth", Kind::Range, 0.8f, 0.0f, 1.0f, {}},
        {"Inertia", "Inertia", Kind::Range, 1.0f, 0.0f, 2.0f, {}},
        {"Scope", "Scope", Kind::Option, 1.0f, 0.0f, 1.0f, {"Full Frame", "Person"}},
        {"Mask_Source",
         "Mask Source",
         Kind::Option,
         0.0f,
         0.0f,
         1.0f,
         {"Alpha (Mattekit)", "Luma Key"}},
        {"Luma_Key", "Luma Key", Kind::Range, 0.12f, 0.0f, 1.0f, {}},
        {"Render_Scale",
         "Render Scale",
         Kind::Option,
         0.0f,
         0.0f,
         3.0f,
         {"Auto", "Full", "75%", "50%"}},
    };
    return table;
}

std::vector<std::string> pulsetrailParameterNames() {
    std::vector<std::string> names;
    for (const ExpectedParameter& parameter : pulsetrailParameters())
        names.push_back(parameter.name);
    return names;
}

namespace {

// The reference points into the static table, so it stays valid after the return. The match is
// exact, including case and underscores: "Drift_X" is found, the display name "Drift X" is not.
const ExpectedParameter& find(std::string_view name) {
    const auto& table = pulsetrailParameters();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const ExpectedParameter& p) { return p.name == name; });
    if (found == table.end())
        throw std::invalid_argument("no parameter named \"" + std::string(name) + "\"");
    return *found;
}

}  // namespace

std::uint32_t parameterIndex(std::string_view name) {
    // Subtracting the table's start from the row's address gives its index, as a vector's elements
    // are contiguous: "Interval" gives 0 and "Hue" 3. This needs find to return the row itself,
    // not a copy.
    return static_cast<std::uint32_t>(&find(name) - pulsetrailParameters().data());
}

float optionValue(std::string_view name, std::string_view label) {
    // A range parameter has no options, so asking for any label of it ends in the throw below.
    const std::vector<std::string>& options = find(name).options;
    const auto found = std::find(options.begin(), options.end(), label);
    if (found == options.end())
        throw std::invalid_argument("\"" + std::string(label) + "\" is not an option of " +
                                    std::string(name));
    // The label's position is the value: "50%" of Render_Scale gives 3, "Sparks" of Material gives
    // 9.
    return static_cast<float>(found - options.begin());
}

}  // namespace testparams
