// The progress of a render on standard error, rewritten in place: frame n of N, frames per
// second and time left. Shown only when standard error is a terminal.
#pragma once

#include <chrono>

namespace runner {

class ProgressLine {
public:
    // `total` 0 when the length is not known in advance.
    ProgressLine(bool enabled, int total);
    void update(int done);
    // Ends the line so later messages start on a fresh one.
    void finish();

private:
    bool enabled_;
    int total_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point shown_;
    bool dirty_ = false;
};

}  // namespace runner
