// One parameter of the frei0r filter as the video editors' panels show it: its frei0r index, which
// both editors save it under (MLT prefers the index to the name), its title and tooltip, the
// control that edits it, and the panel's own units for a slider.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editors {

enum class Control { Slider, Dropdown, Checkbox };

struct EditorParameter {
    int index = 0;
    std::string title;
    std::string help;
    Control control = Control::Slider;
    double frei0rDefault = 0.0;  // in frei0r's 0..1
    // A slider shows frei0r value v as shownMinimum + v * (shownMaximum - shownMinimum).
    double shownMinimum = 0.0;
    double shownMaximum = 1.0;
    std::string unit;
    int decimals = 0;
    std::vector<std::string_view> labels;  // a dropdown's options, in order

    double shownSpan() const { return shownMaximum - shownMinimum; }
    // The frei0r value of a dropdown's option.
    double optionValue(std::size_t option) const;
};

// The filter's parameters in frei0r order: the plugin's, from the parameter table, then the
// filter's own person matte.
std::vector<EditorParameter> editorParameters();

// A number as the descriptions write it: seven significant digits, as many as the table's floats
// hold, with a point (the generator keeps the C locale).
std::string numberText(double value);

}  // namespace editors
