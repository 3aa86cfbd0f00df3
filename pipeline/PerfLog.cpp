/*
 * Brackets a frame with a pair of GPU timestamps and collects the results in later frames, so
 * drawing does not wait for them. FrameStart follows the switch, picks up finished pairs and
 * stamps the start; FrameEnd stamps the end, moves to the next pair and writes a line when the
 * window is over. Release must come before destruction, and a zero in queries_[0] means that no
 * queries exist.
 */
#include "pipeline/PerfLog.h"

#include <cassert>
#include <cstring>

#include "platform/FileAccess.h"
#include "platform/LocalTime.h"
#include "sdk/FFGLPluginInfo.h"

namespace pipeline {

namespace {

constexpr double kWindow = 5.0;

// The name in the plugin's identity record, which fills its 16 bytes without a terminator when
// it is that long; empty without a record.
std::string pluginName() {
    const CFFGLPluginInfo* info = CFFGLPluginInfo::Registered();
    if (info == nullptr) return {};
    const char* name = info->GetPluginInfo()->PluginName;
    return std::string(name, strnlen(name, sizeof info->GetPluginInfo()->PluginName));
}

}  // namespace

PerfLog::~PerfLog() {
    assert(queries_[0] == 0);
    if (attached_) source_->Detach();
}

void PerfLog::FrameStart(double now) {
    if (!attached_) {
        source_->Attach();
        attached_ = true;
    }
    if (const std::optional<PerfSwitch::State> state = source_->Check(now, seenScan_))
        Follow(*state, now);
    if (!on_) return;
    frameStart_ = now;
    if (queries_[0] == 0) {
        glGenQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
        issued_ = {};
    }
    CollectGpuTimes();
    // A pair whose result is still out is not stamped again, as that would discard it. FrameEnd
    // makes the same test, so such a frame goes without a GPU time but still counts its CPU time.
    if (!issued_[static_cast<size_t>(ring_)]) glQueryCounter(StartQuery(ring_), GL_TIMESTAMP);
}

void PerfLog::Follow(const PerfSwitch::State& state, double now) {
    folder_ = state.folder;
    // Without a folder the line would land wherever the host was started.
    if (!state.enabled || folder_.empty()) {
        on_ = false;
        return;
    }
    if (on_) return;
    nextWrite_ = now + kWindow;
    windowStart_ = now;
    window_ = {};
    on_ = true;
}

void PerfLog::CollectGpuTimes() {
    for (int pair = 0; pair < kPairs; ++pair) {
        const auto index = static_cast<size_t>(pair);
        if (!issued_[index]) continue;
        GLuint available = GL_FALSE;
        // The end stamp was issued after the start stamp, so once it is available both are.
        glGetQueryObjectuiv(EndQuery(pair), GL_QUERY_RESULT_AVAILABLE, &available);
        if (available == GL_FALSE) continue;
        GLuint64 start = 0;
        GLuint64 end = 0;
        glGetQueryObjectui64v(StartQuery(pair), GL_QUERY_RESULT, &start);
        glGetQueryObjectui64v(EndQuery(pair), GL_QUERY_RESULT, &end);
        issued_[index] = false;
        // The guard keeps the unsigned difference from wrapping; 2500000 ns become 2.5 ms.
        if (start < end) window_.AddGpuTime(static_cast<double>(end - start) / 1e6);
    }
}

void PerfLog::FrameEnd(double now, const Size& viewport, float renderScale) {
    if (!on_) return;
    const auto index = static_cast<size_t>(ring_);
    if (!issued_[index]) {
        glQueryCounter(EndQuery(ring_), GL_TIMESTAMP);
        issued_[index] = true;
        ring_ = (ring_ + 1) % kPairs;
    }
    window_.AddCpuTime((now - frameStart_) * 1000.0);
    if (now < nextWrite_) return;
    // Passes the real length of the window, which can run past 5 seconds to the end of the frame
    // that crosses the limit.
    platform::appendToFile(folder_ + "perf.log",
                           perfLogLine(platform::localTimeText(), pluginName(), viewport,
                                       renderScale, window_, now - windowStart_));
    nextWrite_ = now + kWindow;
    windowStart_ = now;
    window_ = {};
}

// Leaves on_ and the window alone, so a log that was on carries on with the next frame; GPU times
// not yet collected are dropped.
void PerfLog::Release() {
    if (queries_[0] != 0) glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
    queries_ = {};
    issued_ = {};
    ring_ = 0;
    if (attached_) source_->Detach();
    attached_ = false;
}

}  // namespace pipeline
