// One "Pulsetrail" filter on an OBS source: the effect instance drawn in OBS's own GL context.
// Each frame the source is copied into an RGBA8 texture (flipped to the effect's bottom-left
// origin), the effect draws from it into another, and that is composited flipped back with
// premultiplied alpha, its values as they are. Whatever keeps the effect from drawing passes the
// source through and is logged once.
#pragma once

#include <obs-module.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "runner/host/LoadedPlugin.h"
#include "runner/obs/FilterSettings.h"

namespace obsfilter {

class PulsetrailFilter {
public:
    // `plugin` is null when the plugin could not be loaded; `missingReason` then says why.
    PulsetrailFilter(obs_source_t* context, const runner::LoadedPlugin* plugin,
                     std::string missingReason, obs_data_t* settings);
    ~PulsetrailFilter();
    PulsetrailFilter(const PulsetrailFilter&) = delete;
    PulsetrailFilter& operator=(const PulsetrailFilter&) = delete;

    // From any thread: takes effect on the next frame drawn.
    void update(obs_data_t* settings);
    // OBS's video_render, with its GL context current.
    void render();

private:
    bool draw(std::uint32_t width, std::uint32_t height);
    bool prepareInstance(std::uint32_t width, std::uint32_t height);
    // Resets `target`, makes it the render target at the size and clears it to transparent.
    bool beginTarget(gs_texrender_t* target, std::uint32_t width, std::uint32_t height);
    bool captureSource(std::uint32_t width, std::uint32_t height);
    bool runEffect(std::uint32_t width, std::uint32_t height, std::uint64_t frameTime);
    void sendSettings();
    void drawOutput(std::uint32_t width, std::uint32_t height);
    void releaseInstance();
    bool fail(const std::string& reason);

    obs_source_t* context_;
    const runner::LoadedPlugin* plugin_;
    std::string reported_;
    gs_texrender_t* input_ = nullptr;
    gs_texrender_t* output_ = nullptr;
    FFInstanceID instance_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // OBS's frame time of the instance's first frame and of the last frame the effect drew.
    std::uint64_t firstFrameTime_ = 0;
    std::uint64_t lastFrameTime_ = 0;
    bool hasDrawn_ = false;

    std::mutex settingsLock_;
    EffectSettings settings_;
    bool settingsChanged_ = true;
};

}  // namespace obsfilter
