// The performance log of one effect instance: while the log is switched on, one line every 5
// seconds in "perf.log" with the frame rate, the GPU time (timestamp queries, four frames in
// flight, never waited for) and the CPU time of Render. Times are steady-clock seconds passed in
// by the caller.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>

#include "pipeline/FrameGeometry.h"
#include "pipeline/PerfSwitch.h"
#include "pipeline/PerfWindow.h"

namespace pipeline {

class PerfLog {
public:
    explicit PerfLog(PerfSwitch& source = PerfSwitch::Process()) : source_(&source) {}
    // The queries go in Release, while the context is current.
    ~PerfLog();
    PerfLog(const PerfLog&) = delete;
    PerfLog& operator=(const PerfLog&) = delete;

    // Right after Render saved the viewport: follows the switch's latest scan, collects the GPU
    // times that have arrived and marks the start of the frame. The log stays off while there is
    // no folder to write to.
    void FrameStart(double now);
    // At the end of Render: marks the end of the frame and writes the line when the window is
    // over. A line that cannot be written is lost; the next window starts all the same.
    void FrameEnd(double now, const Size& viewport, float renderScale);
    // Deletes the timestamp queries, and lets go of the switch's worker; both are taken again by
    // the next frame.
    void Release();

    bool IsOn() const { return on_; }
    // The folder "perf.log" goes to, from the last check.
    const std::string& Folder() const { return folder_; }

private:
    static constexpr int kPairs = 4;

    // Turns the log on (a fresh window) or off as the switch's scan says.
    void Follow(const PerfSwitch::State& state, double now);
    void CollectGpuTimes();
    GLuint StartQuery(int pair) const { return queries_[static_cast<size_t>(2 * pair)]; }
    GLuint EndQuery(int pair) const { return queries_[static_cast<size_t>(2 * pair + 1)]; }

    PerfSwitch* source_;
    bool attached_ = false;       // this log is one of the switch's users
    std::uint64_t seenScan_ = 0;  // the number of the switch's scan it followed last
    bool on_ = false;
    std::array<GLuint, 2 * kPairs> queries_{};  // start and end of each pair
    std::array<bool, kPairs> issued_{};
    int ring_ = 0;
    double frameStart_ = 0.0;
    double nextWrite_ = 0.0;
    double windowStart_ = 0.0;
    PerfWindow window_;
    std::string folder_;
};

}  // namespace pipeline
