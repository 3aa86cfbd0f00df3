/*
 * Turns the time gathered per stage into one line of text, set against the wall time since
 * construction.
 */
#include "runner/render/RenderStats.h"

#include <cstdio>

namespace runner {

std::string RenderStats::summary(int frames) const {
    const auto seconds = [](Clock::duration duration) {
        return std::chrono::duration<double>(duration).count();
    };
    const double total = seconds(Clock::now() - started_);
    const auto share = [&](Stage stage) {
        // Time spent outside measure() shows in no share; 2 s of plugin work in an 8 s render
        // gives 25.0.
        return total > 0.0 ? 100.0 * seconds(spent_[static_cast<std::size_t>(stage)]) / total : 0.0;
    };
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: %d frames in %.2f s, %.1f fps; plugin %.1f%%, waiting for input "
                  "%.1f%%, waiting for output %.1f%%",
                  frames, total, total > 0.0 ? frames / total : 0.0, share(Stage::Plugin),
                  share(Stage::Input), share(Stage::Output));
    return line;
}

}  // namespace runner
