/*
 * Turns a list of labels into options numbered from 0 and a matching range, so that
 * Param::SetValue keeps the value on an index.
 */
#include "sdk/ParamOption.h"

namespace ffglqs {

// The range of an option list runs over its indices.
ParamOption::ParamOption(std::string name, std::vector<Option> options, int defaultIndex,
                         float lastIndex)
    : Param(std::move(name), ffgl::kParamOption, static_cast<float>(defaultIndex),
            RangeStruct{0.0f, lastIndex}, std::move(options)) {}

std::shared_ptr<ParamOption> ParamOption::Create(std::string name, int defaultIndex,
                                                 const std::vector<std::string>& labels) {
    std::vector<Option> options;
    for (size_t i = 0; i < labels.size(); ++i)
        options.push_back({labels[i], static_cast<float>(i)});
    // Three labels give the range 0 to 2. An empty list is handled apart because size() - 1 would
    // wrap round.
    const float lastIndex = options.empty() ? 0.0f : static_cast<float>(options.size() - 1);
    return std::shared_ptr<ParamOption>(
        new ParamOption(std::move(name), std::move(options), defaultIndex, lastIndex));
}

}  // namespace ffglqs
