// What a host learns about a plugin while loading it, before any instance exists.
#pragma once

#include <string>
#include <vector>

#include "sdk/FFGLTypes.h"

namespace runner {

struct ParameterDescription {
    std::string name;
    FFUInt32 type = 0;
    float defaultValue = 0.0f;
    // Left at 0..1 when the plugin declines to report a range.
    float minimum = 0.0f;
    float maximum = 1.0f;
    std::string group;
    bool visible = true;
    FFUInt32 usage = 0;
    // Filled for option parameters only: one label and one value per option, in option order.
    std::vector<std::string> optionLabels;
    std::vector<float> optionValues;
};

struct PluginDescription {
    PluginInfoStruct info{};
    FFUInt32 pluginMajorVersion = 0;
    FFUInt32 pluginMinorVersion = 0;
    std::string shortName;
    bool acceptsTime = false;
    FFUInt32 minimumInputs = 0;
    FFUInt32 maximumInputs = 0;
    bool supportsTopLeftTextures = false;
    std::vector<ParameterDescription> parameters;
};

}  // namespace runner
