/*
 * Builds an option or a range parameter from a row, depending on whether the row has labels, and
 * puts it in the row's group.
 */
#include "framework/ParameterRegistration.h"

#include <string>
#include <vector>

#include "sdk/ParamOption.h"
#include "sdk/ParamRange.h"

namespace framework {

std::shared_ptr<ffglqs::Param> makeParam(const ParameterRow& row) {
    return makeParam(row, row.defaultValue);
}

std::shared_ptr<ffglqs::Param> makeParam(const ParameterRow& row, float defaultValue) {
    std::shared_ptr<ffglqs::Param> param;
    if (row.IsOption()) {
        // The row only views its labels, so they are copied into owning strings.
        const std::vector<std::string> labels(row.options.begin(), row.options.end());
        // The default is an index here and the cast drops any fraction: 2.0 selects the third
        // label.
        param = ffglqs::ParamOption::Create(std::string(row.name), static_cast<int>(defaultValue),
                                            labels);
    } else {
        param = ffglqs::ParamRange::Create(std::string(row.name), defaultValue,
                                           RangeStruct{row.minimum, row.maximum});
    }
    param->SetGroup(std::string(groupName(row.group)));
    return param;
}

}  // namespace framework
