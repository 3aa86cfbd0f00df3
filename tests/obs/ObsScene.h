// A scene on OBS's output channel 0 while it lives, with sources placed in it, and the filter as
// the tests make it: OBS objects released on the way out.
#pragma once

#include <obs.h>

#include <string>
#include <vector>

namespace obstest {

class ObsScene {
public:
    ObsScene();
    ~ObsScene();
    ObsScene(const ObsScene&) = delete;
    ObsScene& operator=(const ObsScene&) = delete;

    // Places `source` with its top-left corner at (x, y), scaled; the scene keeps a reference.
    void add(obs_source_t* source, float x, float y, float scale = 1.0f);
    obs_source_t* source() const { return obs_scene_get_source(scene_); }

private:
    obs_scene_t* scene_;
};

// A new "pulsetrail_filter" with the given settings (a JSON object) added to `source`; the caller
// releases it.
obs_source_t* addPulsetrailFilter(obs_source_t* source, const std::string& settingsJson = "{}");
void removeFilter(obs_source_t* source, obs_source_t* filter);

}  // namespace obstest
