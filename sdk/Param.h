// A plugin parameter as the host sees it: name, display name, group, type, default and current
// value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/FFGLTypes.h"

namespace ffglqs {

class Param {
public:
    struct Option {
        std::string name;
        float value;
    };

    virtual ~Param() = default;

    const std::string& GetName() const { return name_; }
    const std::string& GetDisplayName() const { return displayName_; }
    void SetDisplayName(std::string displayName) { displayName_ = std::move(displayName); }
    // The group hosts that show groups put the parameter in; empty for none.
    const std::string& GetGroup() const { return group_; }
    void SetGroup(std::string group) { group_ = std::move(group); }
    FFUInt32 GetType() const { return type_; }

    float GetValue() const { return value_; }
    // Keeps the value usable whatever the host sends: NaN becomes the default, anything else is
    // clamped to the range, and an option list's value is rounded to one of its indices.
    void SetValue(float value);
    float GetDefault() const { return default_; }
    RangeStruct GetRange() const { return range_; }

    // Option labels and their values; empty for every parameter that is not an option list.
    const std::vector<Option>& GetOptions() const { return options_; }
    bool SetOptionValue(FFUInt32 element, float value);

protected:
    Param(std::string name, FFUInt32 type, float defaultValue, RangeStruct range,
          std::vector<Option> options = {});

private:
    std::string name_;
    std::string displayName_;
    std::string group_;
    FFUInt32 type_;
    float default_;
    float value_;
    RangeStruct range_;
    std::vector<Option> options_;
};

}  // namespace ffglqs
