#include "framework/CommonParameters.h"

#include "sdk/ParamOption.h"
#include "sdk/ParamRange.h"

namespace framework {

namespace {

std::shared_ptr<ffglqs::Param> range(const char* name, float min, float max, float defaultValue) {
    return ffglqs::ParamRange::Create(name, defaultValue, RangeStruct{min, max});
}

}  // namespace

std::vector<std::shared_ptr<ffglqs::Param>> makeCommonParameters(
    const CommonParameterChoice& choice) {
    std::vector<std::shared_ptr<ffglqs::Param>> params;
    if (choice.motion) {
        params.push_back(ffglqs::ParamOption::Create("Motion_Mode", {"No Motion", "Motion"}, 0));
        params.push_back(range("Motion", 0.0f, 1.0f, 1.0f));
        params.push_back(range("Motion_Sens", 0.0f, 1.0f, 0.6f));
        params.push_back(range("Motion_Decay", 0.0f, 0.99f, 0.92f));
    }
    if (choice.relief) params.push_back(range("Studio_3D", 0.0f, 1.0f, 0.0f));
    params.push_back(range("Debris", 0.0f, 1.0f, 0.35f));
    params.push_back(range("Collide", 0.0f, 1.0f, 1.0f));
    params.push_back(range("Ground", 0.0f, 1.0f, 1.0f));
    params.push_back(ffglqs::ParamOption::Create(
        "Material",
        {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light",
         "Sparks", "Sand Dust", "Digital"},
        0));
    params.push_back(range("Edge_Smooth", 0.0f, 1.0f, 0.8f));
    params.push_back(range("Inertia", 0.0f, 2.0f, 1.0f));
    params.push_back(ffglqs::ParamOption::Create("Scope", {"Full Frame", "Person"},
                                                 choice.defaultsProfile == 2 ? 0 : 1));
    params.push_back(ffglqs::ParamOption::Create("Mask_Source", {"Alpha (Mattekit)", "Luma Key"},
                                                 choice.defaultsProfile == 1 ? 1 : 0));
    params.push_back(range("Luma_Key", 0.0f, 1.0f, 0.12f));
    params.push_back(
        ffglqs::ParamOption::Create("Render_Scale", {"Auto", "Full", "75%", "50%"}, 0));
    return params;
}

}  // namespace framework
