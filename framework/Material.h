// The ten debris materials, in the order of the Material options "Fragment" to "Digital". Both the
// effect description (its automatic material) and the debris stage name materials by this enum.
#pragma once

#include <algorithm>

namespace framework {

enum class Material {
    Fragment,
    Solid,
    LeafPaper,
    Water,
    Viscous,
    GasFire,
    Light,
    Sparks,
    SandDust,
    Digital,
};

inline constexpr int kMaterialCount = static_cast<int>(Material::Digital) + 1;

// The material with this number, clamped to the first and the last.
constexpr Material materialFromNumber(int number) {
    return static_cast<Material>(std::clamp(number, 0, kMaterialCount - 1));
}

// The material's number, 0 for Fragment .. 9 for Digital.
constexpr int materialNumber(Material material) {
    return static_cast<int>(material);
}

}  // namespace framework
