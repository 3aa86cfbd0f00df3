// The one place where the input's pictures get the alpha that --matte asks for.
#pragma once

#include <memory>

#include "runner/render/FrameSource.h"
#include "runner/render/Matte.h"

namespace runner {

// `source` with its width x height pictures matted; `source` itself when the matte is none.
std::unique_ptr<FrameSource> withMatte(std::unique_ptr<FrameSource> source, const Matte& matte,
                                       std::uint32_t width, std::uint32_t height);

}  // namespace runner
