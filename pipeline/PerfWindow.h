// The figures the performance log gathers over one window of about 5 seconds, and the line it
// writes for them.
#pragma once

#include <string>
#include <string_view>

#include "pipeline/FrameGeometry.h"

namespace pipeline {

class PerfWindow {
public:
    void AddCpuTime(double milliseconds);
    void AddGpuTime(double milliseconds);

    int Frames() const { return frames_; }
    // Frames per second over `seconds` (at least 1 ms).
    double FramesPerSecond(double seconds) const;
    // -1 when no GPU time arrived in the window.
    double GpuAverage() const;
    double GpuMaximum() const { return gpuMaximum_; }
    double CpuAverage() const;
    double CpuMaximum() const { return cpuMaximum_; }

private:
    int frames_ = 0;
    int gpuSamples_ = 0;
    double cpuTotal_ = 0.0, cpuMaximum_ = 0.0;
    double gpuTotal_ = 0.0, gpuMaximum_ = 0.0;
};

// One line of "perf.log", ending in a line feed: the local time, the plugin's name in 16 columns,
// the viewport, the render scale in percent, then frame rate, GPU and CPU times of the window.
std::string perfLogLine(std::string_view localTime, std::string_view pluginName,
                        const Size& viewport, float renderScale, const PerfWindow& window,
                        double seconds);

}  // namespace pipeline
