/*
 * Builds the list of parameters from which the editors' descriptions are written. Each of the
 * plugin's host parameters becomes a dropdown or a slider, its default mapped to frei0r's range,
 * and sliders also get their display units. The person matte has no table row, so it is filled in
 * by hand and added last.
 */
#include "runner/editors/EditorParameter.h"

#include <cmath>
#include <cstdio>

#include "effect/PulsetrailParameters.h"
#include "runner/frei0r/FilterInstance.h"
#include "runner/frei0r/ParameterMapping.h"

namespace editors {

namespace {

// The row as the frei0r filter maps it: an option's value is its index.
runner::ParameterDescription mappingOf(const framework::ParameterRow& row) {
    runner::ParameterDescription description;
    description.minimum = row.minimum;
    description.maximum = row.maximum;
    for (std::size_t option = 0; option < row.options.size(); ++option)
        description.optionValues.push_back(static_cast<float>(option));
    return description;
}

bool isWhole(float value) {
    return std::floor(value) == value;
}

// Hue as degrees, shares of up to twice the whole as percentages, the rest in the table's units.
void setUnits(const framework::ParameterRow& row, EditorParameter& shown) {
    // The row is recognised by its address, not its name, so a copy of kHue would fall through to
    // the rules below.
    if (&row == &pulsetrail::params::kHue) {
        shown.shownMaximum = 360.0;
        shown.unit = "°";
        return;
    }
    // A range of 0 to 2 shows as 0 to 200 %; a range that does not start at 0 is not taken for a
    // share.
    if (row.minimum == 0.0f && row.maximum <= 2.0f) {
        shown.shownMaximum = 100.0 * row.maximum;
        shown.unit = "%";
        shown.decimals = 1;
        return;
    }
    shown.shownMinimum = row.minimum;
    shown.shownMaximum = row.maximum;
    // Whole ends more than 2 apart need no decimals, as in 1 to 8; -1 to 1 or 0.5 to 4 get two.
    shown.decimals =
        isWhole(row.minimum) && isWhole(row.maximum) && row.maximum - row.minimum > 2.0f ? 0 : 2;
}

std::string titleOf(std::string_view name) {
    std::string title(name);
    for (char& character : title)
        if (character == '_') character = ' ';
    return title;
}

}  // namespace

double EditorParameter::optionValue(std::size_t option) const {
    // The third of five options, index 2, is 2 / 4 = 0.5. Fewer than two labels would divide by
    // zero or wrap the unsigned size.
    return labels.size() < 2 ? 0.0
                             : static_cast<double>(option) / static_cast<double>(labels.size() - 1);
}

std::vector<EditorParameter> editorParameters() {
    std::vector<EditorParameter> shown;
    for (const framework::CommonParameter& parameter : pulsetrail::hostParameters()) {
        const framework::ParameterRow& row = *parameter.row;
        EditorParameter editor;
        // The index is the number of entries so far, so it must be read before the push_back.
        editor.index = static_cast<int>(shown.size());
        editor.title = titleOf(row.name);
        editor.help = row.help;
        editor.control = row.IsOption() ? Control::Dropdown : Control::Slider;
        editor.frei0rDefault = frei0r::frei0rValue(mappingOf(row), parameter.defaultValue);
        // The labels are views of the row's option texts, not copies, so those texts must outlive
        // the list.
        editor.labels.assign(row.options.begin(), row.options.end());
        if (!row.IsOption()) setUnits(row, editor);
        shown.push_back(std::move(editor));
    }
    EditorParameter personMatte;
    personMatte.index = static_cast<int>(shown.size());
    personMatte.title = frei0r::FilterInstance::kPersonMatteName;
    personMatte.help = frei0r::FilterInstance::kPersonMatteExplanation;
    personMatte.control = Control::Checkbox;
    personMatte.frei0rDefault = 0.0;
    shown.push_back(std::move(personMatte));
    return shown;
}

std::string numberText(double value) {
    char text[32];
    // Negative zero compares equal to 0.0 and is replaced here, so it is not written as "-0".
    std::snprintf(text, sizeof text, "%.7g", value == 0.0 ? 0.0 : value);
    return text;
}

}  // namespace editors
