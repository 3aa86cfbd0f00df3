/*
 * Builds the list in host order, leaving out the motion and relief rows unless they are chosen.
 * Rows keep their own defaults except Scope and Mask_Source, which follow the profile.
 */
#include "framework/CommonParameterTable.h"

namespace framework {

std::vector<CommonParameter> commonParameters(const CommonParameterChoice& choice) {
    using namespace params;
    std::vector<CommonParameter> rows;
    // Keeping the row's address is sound because the rows are constants with static storage.
    const auto add = [&rows](const ParameterRow& row) { rows.push_back({&row, row.defaultValue}); };
    if (choice.motion) {
        for (const ParameterRow* row : {&kMotionMode, &kMotion, &kMotionSens, &kMotionDecay})
            add(*row);
    }
    if (choice.relief) add(kStudio3D);
    for (const ParameterRow* row :
         {&kDebris, &kCollide, &kGround, &kMaterial, &kEdgeSmooth, &kInertia})
        add(*row);
    rows.push_back(
        {&kScope, choice.defaultsProfile == DefaultsProfile::FullFrameAlpha ? 0.0f : 1.0f});
    rows.push_back(
        {&kMaskSource, choice.defaultsProfile == DefaultsProfile::PersonLumaKey ? 1.0f : 0.0f});
    add(kLumaKey);
    add(kRenderScale);
    return rows;
}

}  // namespace framework
