// Watches the times of the frames one filter instance is given. The trails need every frame of the
// clip, in order, in one instance; a host that renders several frames at once (MLT's parallel
// processing) hands each of its instances frames out of order or with the other instances' frames
// left out, and nothing a filter sees tells it which frames those are.
#pragma once

#include <optional>
#include <string>

namespace frei0r {

class FrameOrder {
public:
    // Takes the next frame's time in seconds. Empty when it follows the frame before (later by at
    // most about one frame, or the same frame again); otherwise what went wrong, for the log.
    std::string follow(double seconds);

private:
    std::optional<double> last_;
    // The smallest step forward seen so far: one frame.
    std::optional<double> frame_;
};

}  // namespace frei0r
