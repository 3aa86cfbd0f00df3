/*
 * Times the person matte with the steady clock on consecutive demo scene pictures.
 */
#include "runner/bench/PersonMatteCost.h"

#include <chrono>

#include "runner/host/DemoScene.h"
#include "runner/matte/PersonMatte.h"

namespace runner {

TimingSummary measurePersonMatte(const OutputSize& size, int warmup, int frames) {
    PersonMatte matte;
    std::vector<double> samples;
    // With a warmup of 5 and 20 frames, indices 0 to 24 run and 5 to 24 are kept. The same matte
    // serves them all, so its first-use costs fall into the warm-up.
    for (int index = 0; index < warmup + frames; ++index) {
        std::vector<std::uint8_t> picture = DemoScene::render(index, size.width, size.height);
        // Started after the picture is rendered, so only apply() is timed.
        const auto start = std::chrono::steady_clock::now();
        matte.apply(picture.data(), static_cast<int>(size.width), static_cast<int>(size.height));
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (index >= warmup) samples.push_back(spent.count());
    }
    return TimingSummary::of(samples);
}

}  // namespace runner
