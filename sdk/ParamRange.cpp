/*
 * Builds a float parameter of type kParamStandard over the range given.
 */
#include "sdk/ParamRange.h"

namespace ffglqs {

ParamRange::ParamRange(std::string name, float defaultValue, RangeStruct range)
    : Param(std::move(name), ffgl::kParamStandard, defaultValue, range) {}

std::shared_ptr<ParamRange> ParamRange::Create(std::string name, float defaultValue,
                                               RangeStruct range) {
    // std::make_shared could not reach the private constructor, so new is used here.
    return std::shared_ptr<ParamRange>(new ParamRange(std::move(name), defaultValue, range));
}

}  // namespace ffglqs
