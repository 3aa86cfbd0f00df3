// Where the time of a render goes: waiting for the input, the plugin's GL work (upload, process
// and read-back) and waiting for the output, against the whole render's wall time.
#pragma once

#include <array>
#include <chrono>
#include <string>

namespace runner {

class RenderStats {
public:
    enum class Stage { Input, Plugin, Output };

    RenderStats() : started_(Clock::now()) {}

    // Runs `work` and counts its time against `stage`; answers what `work` answers.
    template <typename Work>
    auto measure(Stage stage, Work&& work) {
        const auto begun = Clock::now();
        auto result = work();
        spent_[static_cast<std::size_t>(stage)] += Clock::now() - begun;
        return result;
    }

    // One line: frames per second of the whole render so far and each stage's share of it.
    std::string summary(int frames) const;

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point started_;
    std::array<Clock::duration, 3> spent_{};
};

}  // namespace runner
