// The parameters every effect of the family shares, registered by SetupFramework after the
// effect's own.
#pragma once

#include <memory>
#include <vector>

#include "framework/EffectDescription.h"
#include "sdk/Param.h"

namespace framework {

struct CommonParameterChoice {
    bool motion;  // Motion_Mode, Motion, Motion_Sens, Motion_Decay
    bool relief;  // Studio_3D
    DefaultsProfile defaultsProfile;
};

// The common parameters in the order the host sees them.
std::vector<std::shared_ptr<ffglqs::Param>> makeCommonParameters(
    const CommonParameterChoice& choice);

}  // namespace framework
