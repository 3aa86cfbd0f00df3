// A parameter that picks one of a list of labelled options; its value is the chosen index.
#pragma once

#include "sdk/Param.h"

namespace ffglqs {

class ParamOption : public Param {
public:
    // Option i carries labels[i] and the value i. The arguments come in the order of
    // ParamRange::Create: name, default, then what the value may be.
    static std::shared_ptr<ParamOption> Create(std::string name, int defaultIndex,
                                               const std::vector<std::string>& labels);

private:
    ParamOption(std::string name, std::vector<Option> options, int defaultIndex, float lastIndex);
};

}  // namespace ffglqs
