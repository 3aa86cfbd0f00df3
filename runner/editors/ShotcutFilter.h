// Shotcut's filter folder for the frei0r filter (qml/filters/pulsetrail): meta.qml puts it in the
// filter list, ui.qml is its panel, on Shotcut's KeyframableFilter. objectName "pulsetrail" is
// saved in projects and must never change. The panel leaves MLT's threads property alone: with
// threads=0 MLT cuts frames into slices, which a feedback effect cannot take.
#pragma once

#include <string>
#include <vector>

#include "runner/editors/EditorParameter.h"

namespace editors {

std::string shotcutMetadata(const std::vector<EditorParameter>& parameters);
std::string shotcutPanel(const std::vector<EditorParameter>& parameters);

}  // namespace editors
