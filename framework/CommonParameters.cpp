/*
 * Builds the list of SDK parameters in one pass, appending each in the order the host will show
 * it. Two switches leave out the motion block and the relief slider, while the rest is added for
 * every effect. The defaults profile changes only the starting option of Scope and Mask_Source,
 * not whether they exist.
 */
#include "framework/CommonParameters.h"

#include "framework/ParameterDefaults.h"
#include "sdk/ParamOption.h"
#include "sdk/ParamRange.h"

namespace framework {

namespace {

std::shared_ptr<ffglqs::Param> range(const char* name, float defaultValue, float min, float max) {
    return ffglqs::ParamRange::Create(name, defaultValue, RangeStruct{min, max});
}

}  // namespace

std::vector<std::shared_ptr<ffglqs::Param>> makeCommonParameters(
    const CommonParameterChoice& choice) {
    std::vector<std::shared_ptr<ffglqs::Param>> params;
    if (choice.motion) {
        params.push_back(ffglqs::ParamOption::Create("Motion_Mode", defaults::kMotionMode,
                                                     {"No Motion", "Motion"}));
        params.push_back(range("Motion", defaults::kMotion, 0.0f, 1.0f));
        params.push_back(range("Motion_Sens", defaults::kMotionSens, 0.0f, 1.0f));
        params.push_back(range("Motion_Decay", defaults::kMotionDecay, 0.0f, 0.99f));
    }
    // Positions after this point depend on the choice: Debris is entry 5 with both motion and
    // relief, entry 0 with neither.
    if (choice.relief) params.push_back(range("Studio_3D", defaults::kStudio3D, 0.0f, 1.0f));
    params.push_back(range("Debris", 0.35f, 0.0f, 1.0f));
    params.push_back(range("Collide", defaults::kCollide, 0.0f, 1.0f));
    params.push_back(range("Ground", defaults::kGround, 0.0f, 1.0f));
    // An option index is the material number plus 2, because None and Auto come first: Fragment is
    // option 2, Digital option 11.
    params.push_back(ffglqs::ParamOption::Create(
        "Material", defaults::kMaterial,
        {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light",
         "Sparks", "Sand Dust", "Digital"}));
    params.push_back(range("Edge_Smooth", defaults::kEdgeSmooth, 0.0f, 1.0f));
    params.push_back(range("Inertia", defaults::kInertia, 0.0f, 2.0f));
    // Both person profiles start on index 1, Person.
    params.push_back(ffglqs::ParamOption::Create(
        "Scope", choice.defaultsProfile == DefaultsProfile::FullFrameAlpha ? 0 : 1,
        {"Full Frame", "Person"}));
    // FullFrameAlpha and PersonAlpha both start on index 0.
    params.push_back(ffglqs::ParamOption::Create(
        "Mask_Source", choice.defaultsProfile == DefaultsProfile::PersonLumaKey ? 1 : 0,
        {"Alpha (Mattekit)", "Luma Key"}));
    params.push_back(range("Luma_Key", defaults::kLumaKey, 0.0f, 1.0f));
    params.push_back(ffglqs::ParamOption::Create("Render_Scale", defaults::kRenderScale,
                                                 {"Auto", "Full", "75%", "50%"}));
    return params;
}

}  // namespace framework
