/*
 * Times the sections of a frame with one GPU query per section and keeps the sums until a report
 * is due. Begin closes the running query and opens the next; Report closes the last one and reads
 * the results. The query names are looked up once per frame for the current context, which must
 * stay the same from the first Begin to Report.
 */
#include "pipeline/PassTimer.h"

#include <algorithm>

#include "platform/Environment.h"

namespace pipeline {

namespace {

constexpr int kReportFrames = 30;

// Decided once, as the library loads.
const bool passTimesRequested = platform::environmentValue("FX_PASS_TIMES").has_value();

}  // namespace

PassTimer::PassTimer(bool enabled, std::FILE* out, ContextKeySource currentContext)
    : enabled_(enabled), out_(out), currentContext_(std::move(currentContext)) {}

bool PassTimer::Requested() {
    return passTimesRequested;
}

// Searches at most once per frame: frameQueries_ holds the index until Report or ReleaseContext
// resets it. The reference is good only until queries_ grows or loses an entry.
PassTimer::Queries& PassTimer::ContextQueries() {
    if (frameQueries_ < 0) {
        const platform::ContextKey context = currentContext_();
        size_t index = 0;
        while (index < queries_.size() && queries_[index].first != context) ++index;
        if (index == queries_.size()) {
            Queries names{};
            glGenQueries(kPassSections, names.data());
            queries_.emplace_back(context, names);
        }
        frameQueries_ = static_cast<int>(index);
    }
    return queries_[static_cast<size_t>(frameQueries_)].second;
}

void PassTimer::Begin(PassSection section) {
    if (!enabled_) return;
    const Queries& names = ContextQueries();
    // OpenGL allows one active GL_TIME_ELAPSED query at a time, so the running one ends first.
    if (active_ >= 0) glEndQuery(GL_TIME_ELAPSED);
    active_ = static_cast<int>(section);
    glBeginQuery(GL_TIME_ELAPSED, names[static_cast<size_t>(active_)]);
    issued_[static_cast<size_t>(active_)] = true;
}

void PassTimer::Report() {
    if (!enabled_) return;
    if (active_ >= 0) glEndQuery(GL_TIME_ELAPSED);
    active_ = -1;
    if (frameQueries_ >= 0) {
        const Queries& names = queries_[static_cast<size_t>(frameQueries_)].second;
        for (size_t section = 0; section < names.size(); ++section) {
            // A section that did not begin this frame has no new result and adds nothing to its
            // sum.
            if (!issued_[section]) continue;
            GLuint64 nanoseconds = 0;
            glGetQueryObjectui64v(names[section], GL_QUERY_RESULT, &nanoseconds);
            sums_[section] += static_cast<double>(nanoseconds) / 1e6;
            issued_[section] = false;
        }
    }
    frameQueries_ = -1;
    if (++frames_ < kReportFrames) return;
    frames_ = 0;
    // Divides by 30 even when a section ran less often: 2 ms in 15 of the frames prints 1.000.
    const auto average = [&](size_t section) { return sums_[section] / kReportFrames; };
    std::fprintf(out_,
                 "passes ms: stab %.3f fields %.3f hist %.3f pre %.3f state %.3f main %.3f blit "
                 "%.3f debris %.3f\n",
                 average(0), average(1), average(2), average(3), average(4), average(5), average(6),
                 average(7));
    std::fflush(out_);
    sums_ = {};
}

void PassTimer::ReleaseContext() {
    if (!enabled_) return;
    const platform::ContextKey context = currentContext_();
    const auto found = std::find_if(queries_.begin(), queries_.end(),
                                    [&](const auto& entry) { return entry.first == context; });
    if (found == queries_.end()) return;
    glDeleteQueries(kPassSections, found->second.data());
    queries_.erase(found);
    // The entries after it moved; a frame looks its context up again.
    frameQueries_ = -1;
    issued_ = {};
}

}  // namespace pipeline
