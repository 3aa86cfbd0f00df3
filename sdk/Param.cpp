/*
 * Stores a parameter's default, current value, range and options, and filters the values a host
 * writes.
 */
#include "sdk/Param.h"

#include <algorithm>
#include <cmath>

namespace ffglqs {

Param::Param(std::string name, FFUInt32 type, float defaultValue, RangeStruct range,
             std::vector<Option> options)
    : name_(std::move(name)),
      displayName_(name_),
      type_(type),
      default_(defaultValue),
      value_(defaultValue),
      range_(range),
      options_(std::move(options)) {}

void Param::SetValue(float value) {
    // NaN fails both comparisons in std::clamp and would pass through.
    if (std::isnan(value)) {
        value_ = default_;
        return;
    }
    const float clamped = std::clamp(value, range_.min, range_.max);
    // Over a range of 0 to 3, an option's 1.6 becomes 2 and 7 becomes 3.
    value_ = type_ == ffgl::kParamOption ? std::round(clamped) : clamped;
}

bool Param::SetOptionValue(FFUInt32 element, float value) {
    if (element >= options_.size()) return false;
    options_[element].value = value;
    return true;
}

}  // namespace ffglqs
