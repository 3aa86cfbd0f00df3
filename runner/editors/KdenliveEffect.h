// The Kdenlive effect file of the frei0r filter (frei0r_pulsetrail.xml), which gives it a panel of
// its own instead of the automatic one of bare 0..1 sliders.
#pragma once

#include <string>
#include <vector>

#include "runner/editors/EditorParameter.h"

namespace editors {

// The filter's version as MLT reports it: Kdenlive falls back to its automatic panel when the
// file's version is higher than the plugin's.
inline constexpr const char* kFilterVersion = "1.0";

std::string kdenliveEffect(const std::vector<EditorParameter>& parameters);

}  // namespace editors
