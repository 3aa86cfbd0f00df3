// Turns a parameter row into the SDK parameter an effect registers.
#pragma once

#include <memory>

#include "framework/ParameterRow.h"
#include "sdk/Param.h"

namespace framework {

// The SDK parameter the row registers, with its own default or `defaultValue`, in its group.
std::shared_ptr<ffglqs::Param> makeParam(const ParameterRow& row);
std::shared_ptr<ffglqs::Param> makeParam(const ParameterRow& row, float defaultValue);

}  // namespace framework
