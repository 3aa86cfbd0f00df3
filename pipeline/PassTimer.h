// Measures the GPU time of the eight sections of a frame with elapsed-time queries and prints their
// averages over 30 frames on the standard error stream. Switched on for the whole process by the
// environment variable FX_PASS_TIMES; each instance has its own timer, so instances drawing on
// different threads neither race nor mix their sections. Reading the results waits for the GPU
// every frame: this is for measurement, not for production.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ContextKey.h"

namespace pipeline {

// The sections of a frame, in frame order. Each runs from its Begin to the next section's Begin
// (or the report). The effect's own passes run before the first and are not in the line, whose
// fields tools read by position; the benchmark times them.
enum class PassSection { Stab, Fields, Hist, Pre, State, Main, Blit, Debris };
inline constexpr int kPassSections = 8;

class PassTimer {
public:
    // Names the context current on this thread.
    using ContextKeySource = std::function<platform::ContextKey()>;

    // `out`: where the report lines go.
    PassTimer(bool enabled, std::FILE* out,
              ContextKeySource currentContext = platform::currentContextKey);

    // Whether FX_PASS_TIMES was in the environment as the library loaded, whatever its value.
    static bool Requested();

    bool IsEnabled() const { return enabled_; }
    // Ends the running section's query, if any, and starts the query of `section`.
    void Begin(PassSection section);
    // Ends the running query, adds every issued section's time to its sum and, every 30th frame,
    // prints the averages and starts new sums.
    void Report();
    // Deletes the current context's queries and forgets them, with that context current: an
    // instance's clean-up calls it, since its context may go next and a context made later can
    // take its key, where the old names do not exist. Another instance of the context makes new
    // names on its next frame.
    void ReleaseContext();

private:
    using Queries = std::array<GLuint, kPassSections>;
    // The queries of the current context, generated on first use there; query names belong to
    // one context.
    Queries& ContextQueries();

    bool enabled_;
    std::FILE* out_;
    ContextKeySource currentContext_;
    std::vector<std::pair<platform::ContextKey, Queries>> queries_;
    int frameQueries_ = -1;  // index into queries_ for the frame being timed
    std::array<bool, kPassSections> issued_{};
    int active_ = -1;
    std::array<double, kPassSections> sums_{};  // milliseconds
    int frames_ = 0;                            // since the last report
};

}  // namespace pipeline
