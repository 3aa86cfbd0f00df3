/*
 * Plays a clip as an OBS source and keeps a record of what it showed. createClipSource hands the
 * clip to a new ClipPlayer through pendingClip, OBS then calls render for each draw, and
 * shownPictures copies the record out for the test. Drawing and reading happen on different
 * threads, so the record is shared under a mutex. The source type has to be registered before the
 * first clip source is created.
 */
#include "TestFramesSource.h"

#include <mutex>
#include <utility>

#include "runner/host/PictureRows.h"

namespace obstest {

namespace {

class ClipPlayer {
public:
    explicit ClipPlayer(Clip clip) : clip_(std::move(clip)) {}
    // Textures may only be destroyed inside the graphics context, which the destructor therefore
    // enters itself.
    ~ClipPlayer() {
        obs_enter_graphics();
        for (gs_texture_t* texture : textures_) gs_texture_destroy(texture);
        obs_leave_graphics();
    }

    void render() {
        if (clip_.pictures.empty()) return;
        // Made on the first draw, when OBS already has the graphics context current.
        if (textures_.empty()) makeTextures();
        const std::uint64_t frameTime = obs_get_video_frame_time();
        std::size_t picture = 0;
        {
            const std::lock_guard<std::mutex> lock(lock_);
            // A source can be drawn more than once in a frame; the same frame time then gives the
            // same picture and no second entry.
            if (shown_.empty() || shown_.back().frameTime != frameTime) {
                std::size_t next = shown_.empty() ? 0 : shown_.back().picture + 1;
                // After picture 7 of 8 comes 0 when looping, otherwise 7 again.
                if (next == clip_.pictures.size()) next = clip_.loop ? 0 : next - 1;
                shown_.push_back({frameTime, next});
            }
            picture = shown_.back().picture;
        }
        draw(textures_[picture]);
    }

    std::vector<ShownPicture> shown() {
        const std::lock_guard<std::mutex> lock(lock_);
        return shown_;
    }

    const Clip& clip() const { return clip_; }

private:
    void makeTextures() {
        // Each picture is copied, because the flip to top-first rows for the texture must leave
        // the clip as it is.
        for (std::vector<std::uint8_t> rows : clip_.pictures) {
            runner::flipRows(rows, clip_.width, clip_.height);
            const std::uint8_t* data = rows.data();
            textures_.push_back(gs_texture_create(clip_.width, clip_.height, GS_RGBA, 1, &data, 0));
        }
    }

    // As OBS's own image source draws: decoded from sRGB, blended premultiplied, encoded again.
    void draw(gs_texture_t* texture) const {
        const bool previous = gs_framebuffer_srgb_enabled();
        gs_enable_framebuffer_srgb(true);
        gs_effect_t* effect = obs_get_base_effect(OBS_EFFECT_DEFAULT);
        gs_effect_set_texture_srgb(gs_effect_get_param_by_name(effect, "image"), texture);
        gs_blend_state_push();
        gs_blend_function(GS_BLEND_ONE, GS_BLEND_INVSRCALPHA);
        while (gs_effect_loop(effect, "Draw")) gs_draw_sprite(texture, 0, 0, 0);
        gs_blend_state_pop();
        gs_enable_framebuffer_srgb(previous);
    }

    Clip clip_;
    std::vector<gs_texture_t*> textures_;
    std::mutex lock_;
    std::vector<ShownPicture> shown_;
};

// The clip of the source being created: obs_source_create calls create on the calling thread.
Clip* pendingClip = nullptr;

ClipPlayer* player(void* data) {
    return static_cast<ClipPlayer*>(data);
}

}  // namespace

void registerTestFramesSource() {
    obs_source_info info{};
    info.id = "pulsetrail_test_frames";
    info.type = OBS_SOURCE_TYPE_INPUT;
    info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CUSTOM_DRAW | OBS_SOURCE_SRGB;
    info.get_name = [](void*) { return "Test frames"; };
    info.create = [](obs_data_t*, obs_source_t*) -> void* {
        // Moves the clip out of the caller's variable, which is why it must be set during
        // creation; without one, creation fails.
        return pendingClip ? new ClipPlayer(std::move(*pendingClip)) : nullptr;
    };
    info.destroy = [](void* data) { delete player(data); };
    info.get_width = [](void* data) { return player(data)->clip().width; };
    info.get_height = [](void* data) { return player(data)->clip().height; };
    info.video_render = [](void* data, gs_effect_t*) { player(data)->render(); };
    obs_register_source(&info);
}

obs_source_t* createClipSource(const char* name, Clip clip) {
    // Points at this function's own parameter, so it is cleared again before returning.
    pendingClip = &clip;
    obs_source_t* source = obs_source_create("pulsetrail_test_frames", name, nullptr, nullptr);
    pendingClip = nullptr;
    return source;
}

std::vector<ShownPicture> shownPictures(obs_source_t* source) {
    return player(obs_obj_get_data(source))->shown();
}

}  // namespace obstest
