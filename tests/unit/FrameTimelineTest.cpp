// When each rendered frame is shown and what the host clock says for it.
#include <gtest/gtest.h>

#include "runner/render/FrameTimeline.h"

namespace {

TEST(FrameTimelineTest, InputTimesAreKeptFromTheFirstFrameElseAFixedRate) {
    struct Case {
        std::string name;
        bool retimed;
        std::vector<std::optional<double>> input;
        std::vector<double> placed;
    };
    const std::vector<Case> cases = {
        // A variable rate, starting late (after --start, or a stream that starts late).
        {"timed", false, {5.0, 5.1, 5.2, 5.2 + 1.0 / 30}, {0.0, 0.1, 0.2, 0.2 + 1.0 / 30}},
        {"untimed", false, {std::nullopt, std::nullopt, std::nullopt}, {0.0, 0.04, 0.08}},
        {"retimed", true, {5.0, 5.1, 5.5}, {0.0, 0.04, 0.08}},
        // A frame that lost its time follows the one before.
        {"gap", false, {1.0, std::nullopt, 1.5}, {0.0, 0.04, 0.5}},
    };
    for (const Case& c : cases) {
        runner::FrameTimeline timeline(25.0, c.retimed);
        for (std::size_t i = 0; i < c.input.size(); ++i)
            EXPECT_NEAR(timeline.place(c.input[i]), c.placed[i], 1e-9) << c.name << " " << i;
    }
}

}  // namespace
