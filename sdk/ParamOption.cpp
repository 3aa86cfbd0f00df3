#include "sdk/ParamOption.h"

namespace ffglqs {

ParamOption::ParamOption(std::string name, std::vector<Option> options, int defaultIndex)
    : Param(std::move(name), ffgl::kParamOption, static_cast<float>(defaultIndex),
            RangeStruct{0.0f, static_cast<float>(options.empty() ? 0 : options.size() - 1)},
            std::move(options)) {}

std::shared_ptr<ParamOption> ParamOption::Create(std::string name,
                                                 const std::vector<std::string>& labels,
                                                 int defaultIndex) {
    std::vector<Option> options;
    for (size_t i = 0; i < labels.size(); ++i)
        options.push_back({labels[i], static_cast<float>(i)});
    return std::shared_ptr<ParamOption>(new ParamOption(std::move(name), std::move(options),
                                                        defaultIndex));
}

}  // namespace ffglqs
