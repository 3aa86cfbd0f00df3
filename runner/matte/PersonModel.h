// The person segmentation model in ONNX, built into the program (converted from model/ at build
// time), so that nothing is read or fetched when it runs.
#pragma once

#include <span>

namespace runner {

std::span<const unsigned char> personModel();

}  // namespace runner
