/*
 * Rewrites one line on standard error with the render's progress. update() limits how often that
 * happens, and finish() closes the line.
 */
#include "runner/render/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace runner {

ProgressLine::ProgressLine(bool enabled, int total)
    : enabled_(enabled && isatty(STDERR_FILENO) == 1),
      total_(total),
      started_(std::chrono::steady_clock::now()) {}

void ProgressLine::update(int done) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // The last frame skips the 200 ms limit, so the line ends on the full count.
    if (done != total_ && now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    if (total_ > 0) {
        const double left = rate > 0.0 ? (total_ - done) / rate : 0.0;
        // The carriage return goes back to the line's start, and the trailing spaces cover what a
        // longer text left there.
        std::fprintf(stderr, "\rframe %d of %d, %.1f fps, %.0f s left   ", done, total_, rate,
                     left);
    } else {
        std::fprintf(stderr, "\rframe %d, %.1f fps   ", done, rate);
    }
    std::fflush(stderr);
    dirty_ = true;
}

void ProgressLine::finish() {
    // Without a printed line, or on a second call, no newline is written.
    if (dirty_) std::fprintf(stderr, "\n");
    dirty_ = false;
}

}  // namespace runner
