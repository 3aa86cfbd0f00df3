/*
 * Accumulates frame times and formats them as one log line. AddCpuTime also counts the frame, so
 * the frame rate depends on it alone; GPU times have their own count because their number can
 * differ.
 */
#include "pipeline/PerfWindow.h"

#include <algorithm>
#include <cstdio>

namespace pipeline {

void PerfWindow::AddCpuTime(double milliseconds) {
    ++frames_;
    cpuTotal_ += milliseconds;
    cpuMaximum_ = std::max(cpuMaximum_, milliseconds);
}

void PerfWindow::AddGpuTime(double milliseconds) {
    ++gpuSamples_;
    gpuTotal_ += milliseconds;
    gpuMaximum_ = std::max(gpuMaximum_, milliseconds);
}

double PerfWindow::FramesPerSecond(double seconds) const {
    return frames_ / std::max(seconds, 0.001);
}

double PerfWindow::GpuAverage() const {
    // Without samples the average is -1 while the maximum stays 0.
    return gpuSamples_ > 0 ? gpuTotal_ / gpuSamples_ : -1.0;
}

double PerfWindow::CpuAverage() const {
    return cpuTotal_ / std::max(1, frames_);
}

std::string perfLogLine(std::string_view localTime, std::string_view pluginName,
                        const Size& viewport, float renderScale, const PerfWindow& window,
                        double seconds) {
    // The %s conversion needs a terminating null, which a string_view does not promise, hence the
    // copies.
    const std::string time(localTime);
    const std::string name(pluginName);
    char line[256];
    const int length = std::snprintf(
        line, sizeof line,
        "%s  %-16s  %5dx%-5d scale %3.0f%%  %5.1f fps  gpu %6.2f ms (max %6.2f)  cpu %5.2f ms "
        "(max %5.2f)\n",
        time.c_str(), name.c_str(), viewport.width, viewport.height,
        static_cast<double>(renderScale) * 100.0, window.FramesPerSecond(seconds),
        window.GpuAverage(), window.GpuMaximum(), window.CpuAverage(), window.CpuMaximum());
    if (length < 0) return {};
    // snprintf returns the length the full text needs: for 300, only 255 characters are in the
    // buffer, so the count is capped there.
    return std::string(line, std::min(static_cast<size_t>(length), sizeof line - 1));
}

}  // namespace pipeline
