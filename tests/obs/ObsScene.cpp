/*
 * Puts a private scene on output channel 0 for an object's lifetime and adds or removes the filter
 * on a source, with each reference taken here released again by the destructor or by removeFilter.
 */
#include "ObsScene.h"

namespace obstest {

ObsScene::ObsScene() : scene_(obs_scene_create_private("test scene")) {
    obs_set_output_source(0, obs_scene_get_source(scene_));
}

ObsScene::~ObsScene() {
    // The channel holds a reference of its own; unless it is emptied, OBS would go on drawing the
    // scene after the release below.
    obs_set_output_source(0, nullptr);
    obs_scene_release(scene_);
}

void ObsScene::add(obs_source_t* source, float x, float y, float scale) {
    obs_sceneitem_t* item = obs_scene_add(scene_, source);
    vec2 position;
    vec2_set(&position, x, y);
    vec2 scaling;
    vec2_set(&scaling, scale, scale);
    obs_sceneitem_set_pos(item, &position);
    obs_sceneitem_set_scale(item, &scaling);
}

obs_source_t* addPulsetrailFilter(obs_source_t* source, const std::string& settingsJson) {
    obs_data_t* settings = obs_data_create_from_json(settingsJson.c_str());
    obs_source_t* filter = obs_source_create_private("pulsetrail_filter", "Pulsetrail", settings);
    obs_data_release(settings);
    obs_source_filter_add(source, filter);
    return filter;
}

void removeFilter(obs_source_t* source, obs_source_t* filter) {
    obs_source_filter_remove(source, filter);
    obs_source_release(filter);
}

}  // namespace obstest
