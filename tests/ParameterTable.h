// The 24 parameters of Pulsetrail as a host must see them, in order: names, kinds, ranges,
// defaults, option labels and display names. Written out here, not read from the effect, so that
// every test checks the plugin against the same contract.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testparams {

enum class Kind { Range, Option };

struct ExpectedParameter {
    std::string name;  // also the uniform the effect program reads
    std::string displayName;
    Kind kind;
    float defaultValue;  // raw; an option's default is its index
    float minimum;
    float maximum;                     // an option list ranges over its indices
    std::vector<std::string> options;  // empty for a range
};

const std::vector<ExpectedParameter>& pulsetrailParameters();
std::vector<std::string> pulsetrailParameterNames();

// The index of the parameter called `name`; throws std::invalid_argument for an unknown name.
std::uint32_t parameterIndex(std::string_view name);
// The value that selects the option `label` of the option parameter `name`; throws
// std::invalid_argument when there is no such option.
float optionValue(std::string_view name, std::string_view label);

}  // namespace testparams
