/*
 * Times GL work either with the steady clock between two glFinish calls or with a GL_TIME_ELAPSED
 * query. choose() tries both on a probe and names the method to build a GpuTimer with. From then
 * on milliseconds() takes every timed run by that one method, and measure() and compare() add the
 * untimed or discarded runs around it and summarise the samples.
 */
#include "runner/bench/GpuTimer.h"

#include <GL/glew.h>

#include <chrono>
#include <vector>

namespace runner {

namespace {

double elapsedByClock(const std::function<void()>& work) {
    // Without this, work queued earlier would be billed to this run; the second glFinish makes the
    // clock wait for the work itself.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double elapsedByQuery(const std::function<void()>& work) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glFinish();
    glBeginQuery(GL_TIME_ELAPSED, query);
    work();
    glEndQuery(GL_TIME_ELAPSED);
    GLuint64 nanoseconds = 0;
    // Asking for GL_QUERY_RESULT waits until the result is there, so no glFinish is needed after
    // the work. 2,500,000 ns come back as 2.5 ms.
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    glDeleteQueries(1, &query);
    return static_cast<double>(nanoseconds) * 1e-6;
}

}  // namespace

GpuTimer::Choice GpuTimer::choose(const std::function<void()>& probe) {
    constexpr int kProbeRuns = 5;
    Choice choice;
    GLint bits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
    // An error flag left over from earlier GL calls also ends up here and selects the clock.
    if (bits <= 0 || glGetError() != GL_NO_ERROR) return choice;
    probe();
    std::vector<double> byQuery, byClock;
    bool agree = true;
    for (int i = 0; i < kProbeRuns; ++i) {
        byQuery.push_back(elapsedByQuery(probe));
        byClock.push_back(elapsedByClock(probe));
        // With 4.0 ms by the clock, the query has to lie between 2.8 and 5.2 ms; a single run
        // outside its band settles on the clock for good.
        agree =
            agree && byQuery.back() > 0.7 * byClock.back() && byQuery.back() < 1.3 * byClock.back();
    }
    choice.queryMs = TimingSummary::of(byQuery).median;
    choice.clockMs = TimingSummary::of(byClock).median;
    if (agree) choice.method = Method::kElapsedQuery;
    return choice;
}

const char* GpuTimer::describe(Method method) {
    return method == Method::kElapsedQuery ? "GL_TIME_ELAPSED queries"
                                           : "glFinish and the steady clock";
}

double GpuTimer::milliseconds(const std::function<void()>& work) const {
    return method_ == Method::kElapsedQuery ? elapsedByQuery(work) : elapsedByClock(work);
}

double GpuTimer::warmMilliseconds(const std::function<void()>& work) const {
    work();
    return milliseconds(work);
}

TimingSummary GpuTimer::measure(const std::function<void()>& work, int runs) const {
    milliseconds(work);
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) samples.push_back(milliseconds(work));
    return TimingSummary::of(std::move(samples));
}

TimingComparison GpuTimer::compare(const std::function<void()>& work,
                                   const std::function<void()>& yardstick, int runs) const {
    milliseconds(yardstick);
    milliseconds(work);
    std::vector<double> workSamples, yardstickSamples;
    for (int i = 0; i < runs; ++i) {
        // The untimed yardstick run clears away what `work` left in the caches. For 10 runs the
        // yardstick executes 21 times and `work` 11 times, counting the discarded first runs.
        yardstickSamples.push_back(warmMilliseconds(yardstick));
        workSamples.push_back(milliseconds(work));
    }
    return TimingComparison::of(workSamples, yardstickSamples);
}

}  // namespace runner
