// A parameter that picks one of a list of labelled options; its value is the chosen index.
#pragma once

#include "sdk/Param.h"

namespace ffglqs {

class ParamOption : public Param {
public:
    // Option i carries labels[i] and the value i.
    static std::shared_ptr<ParamOption> Create(std::string name,
                                               const std::vector<std::string>& labels,
                                               int defaultIndex);

private:
    ParamOption(std::string name, std::vector<Option> options, int defaultIndex, float lastIndex);
};

}  // namespace ffglqs
