// A float parameter with its own minimum and maximum; values are stored as the host sends them,
// not normalised to 0..1.
#pragma once

#include "sdk/Param.h"

namespace ffglqs {

class ParamRange : public Param {
public:
    static std::shared_ptr<ParamRange> Create(std::string name, float defaultValue,
                                              RangeStruct range);

private:
    ParamRange(std::string name, float defaultValue, RangeStruct range);
};

}  // namespace ffglqs
