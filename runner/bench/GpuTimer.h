// Measures what a piece of GL work costs on the current context, in milliseconds. With the steady
// clock, all earlier work is finished first and the clock stops at the glFinish after the work.
// With GL_TIME_ELAPSED queries the driver measures the work itself; that method is used only
// where the driver's timer actually counts.
#pragma once

#include <functional>

#include "runner/bench/TimingComparison.h"
#include "runner/bench/TimingSummary.h"

namespace runner {

class GpuTimer {
public:
    enum class Method { kSteadyClock, kElapsedQuery };

    // How the method was chosen: the probe's median by each method (0 when not measured).
    struct Choice {
        Method method = Method::kSteadyClock;
        double queryMs = 0.0;
        double clockMs = 0.0;
    };

    explicit GpuTimer(Method method) : method_(method) {}

    // The query method when the driver reports timer bits and, in each of a few runs of `probe`,
    // the query agrees with the steady clock within 30%; the steady clock otherwise. Some
    // drivers answer the query with a time that covers only part of the work. The probe should
    // take a few milliseconds, so that the clock's own overhead does not decide.
    static Choice choose(const std::function<void()>& probe);
    static const char* describe(Method method);

    // One timed run of `work`.
    double milliseconds(const std::function<void()>& work) const;
    // One timed run of `work` right after an untimed one, so that its data is as warm in the
    // caches as in a run of many: a yardstick that does not depend on what ran before it.
    double warmMilliseconds(const std::function<void()>& work) const;
    // `runs` timed runs of `work` after one untimed run (first-use costs stay out).
    TimingSummary measure(const std::function<void()>& work, int runs) const;
    // The same for `work` with each run paired with a warm run of `yardstick` just before it.
    TimingComparison compare(const std::function<void()>& work,
                             const std::function<void()>& yardstick, int runs) const;

    Method method() const { return method_; }

private:
    Method method_;
};

}  // namespace runner
