#include "runner/frei0r/ParameterMapping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

namespace frei0r {

namespace {

double unitInterval(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

}  // namespace

float effectValue(const runner::ParameterDescription& parameter, double frei0rValue) {
    const double unit = unitInterval(frei0rValue);
    const auto& options = parameter.optionValues;
    if (!options.empty()) {
        const auto last = static_cast<double>(options.size() - 1);
        return options[static_cast<std::size_t>(std::lround(unit * last))];
    }
    return static_cast<float>(parameter.minimum + unit * (parameter.maximum - parameter.minimum));
}

double frei0rValue(const runner::ParameterDescription& parameter, float effectValue) {
    const auto& options = parameter.optionValues;
    if (!options.empty()) {
        if (options.size() == 1) return 0.0;
        const auto nearest =
            std::min_element(options.begin(), options.end(), [&](float a, float b) {
                return std::fabs(a - effectValue) < std::fabs(b - effectValue);
            });
        return static_cast<double>(nearest - options.begin()) /
               static_cast<double>(options.size() - 1);
    }
    const double span = static_cast<double>(parameter.maximum) - parameter.minimum;
    if (!(span > 0.0)) return 0.0;
    return unitInterval((effectValue - parameter.minimum) / span);
}

const char* parameterExplanation(const std::string& name) {
    static const std::map<std::string, const char*> explanations = {
        {"Interval", "Frames from one capture of the live frame to the next (1 to 30)"},
        {"Decay", "How much of the echo survives each capture (0 to 0.99)"},
        {"Hits", "Share of subject cells that flash white each quarter bar"},
        {"Hue", "Hue of the trail tint"},
        {"Tint", "From the echo's own colours to its luminance in Hue"},
        {"Drift_X", "Echo travel per frame, horizontal (-1 to 1; 0.003 of the picture at 1)"},
        {"Drift_Y", "Echo travel per frame, vertical (-1 to 1; 0.003 of the picture at 1)"},
        {"Zoom", "Echo growth (+) or shrink (-) per frame, about 1.2 % at the ends (-1 to 1)"},
        {"Mix", "From the untouched input to the full effect"},
        {"Motion_Mode",
         "Motion reveal: No Motion or Motion (show the effect only where the "
         "picture moves)"},
        {"Motion", "Motion reveal: how strongly places without motion show the untouched input"},
        {"Motion_Sens", "Motion reveal: sensitivity to motion"},
        {"Motion_Decay", "Motion reveal: how long the motion history lasts (0 to 0.99)"},
        {"Studio_3D", "Lit relief, rim tube and drop shadow on the subject"},
        {"Debris",
         "Debris: pieces cut from the output where the subject's outline moves fast; "
         "off at 0.001 or below"},
        {"Collide", "Debris bounces off the body and the frame sides"},
        {"Ground", "Debris bounces off the floor above 0.5"},
        {"Material",
         "Debris material: None, Auto or one of ten (Fragment, Solid, Leaf Paper, "
         "Water, Viscous, Gas Fire, Light, Sparks, Sand Dust, Digital)"},
        {"Edge_Smooth", "Temporal smoothing of the mask and the input's alpha edges"},
        {"Inertia", "How far the effect lags and overshoots the subject's motion (0 to 2)"},
        {"Scope", "Where the subject is: Full Frame or Person"},
        {"Mask_Source", "How the subject is found: Alpha (Mattekit) or Luma Key"},
        {"Luma_Key", "Luma threshold of the luma key"},
        {"Render_Scale",
         "Size of the main pass before it is scaled to the output: Auto, Full, "
         "75% or 50%"},
    };
    const auto found = explanations.find(name);
    return found != explanations.end() ? found->second : "";
}

}  // namespace frei0r
