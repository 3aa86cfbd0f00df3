// What the person matte (runner/matte/PersonMatte.h) costs per frame on the CPU at one output
// size, over the demo scene's pictures: the picture stretched to the model's size, the model, the
// steadying and the alpha. The renderer runs it on its reading thread, beside the GPU's work.
#pragma once

#include "runner/bench/BenchmarkOptions.h"
#include "runner/bench/TimingSummary.h"

namespace runner {

// Milliseconds of `frames` timed frames after `warmup` untimed ones (the first makes the buffers).
TimingSummary measurePersonMatte(const OutputSize& size, int warmup, int frames);

}  // namespace runner
