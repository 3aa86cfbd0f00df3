/*
 * Draws a source through the effect plugin inside OBS's graphics context, and shows the source
 * unchanged when a step fails. Control runs from render to draw, which readies the instance,
 * captures the source into input_, runs the effect into output_ and composites output_. update
 * only stores values under settingsLock_ and raises settingsChanged_; the next effect run hands
 * them over, so parameters reach the plugin only while drawing. The instance, size and frame-time
 * fields are used without that lock and rely on being touched only with the graphics context held.
 */
#include "runner/obs/PulsetrailFilter.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <utility>

#include "runner/host/FrameTime.h"

namespace obsfilter {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
// The plugin's shaders are GLSL 4.10 core.
constexpr GLint kNeededMajor = 4;
constexpr GLint kNeededMinor = 1;

// In OBS's OpenGL backend gs_texture_get_obj returns a pointer to the GL texture name, not the
// name itself, hence the dereference.
GLuint glName(gs_texture_t* texture) {
    return *static_cast<const GLuint*>(gs_texture_get_obj(texture));
}

}  // namespace

PulsetrailFilter::PulsetrailFilter(obs_source_t* context, const runner::LoadedPlugin* plugin,
                                   std::string missingReason, obs_data_t* settings)
    : context_(context), plugin_(plugin) {
    // Without a plugin both targets stay null and no settings are read; render then skips the
    // filter before it would touch them.
    if (plugin_ == nullptr) {
        fail("the effect plugin could not be loaded: " + missingReason);
        return;
    }
    obs_enter_graphics();
    // Both plain RGBA8: the effect reads and writes the encoded values, as in every other host.
    // (An sRGB input with decoding skipped is still decoded where the effect reads it with
    // texelFetch, on Mesa.)
    input_ = gs_texrender_create(GS_RGBA_UNORM, GS_ZS_NONE);
    output_ = gs_texrender_create(GS_RGBA_UNORM, GS_ZS_NONE);
    obs_leave_graphics();
    update(settings);
}

// The instance was made with OBS's GL context current and is released the same way.
// releaseInstance reads plugin_ only when there is an instance, so a filter without a plugin can
// be destroyed too.
PulsetrailFilter::~PulsetrailFilter() {
    obs_enter_graphics();
    releaseInstance();
    gs_texrender_destroy(input_);
    gs_texrender_destroy(output_);
    obs_leave_graphics();
}

void PulsetrailFilter::update(obs_data_t* settings) {
    if (plugin_ == nullptr) return;
    // Read before locking, so the lock covers only the move and drawing is not held up while the
    // settings are looked up.
    EffectSettings read = readSettings(settings, plugin_->description());
    const std::lock_guard<std::mutex> lock(settingsLock_);
    settings_ = std::move(read);
    settingsChanged_ = true;
}

// Returns false so that callers can log and give up in one statement. Only the last reason is
// remembered: the same failure on 60 frames logs one line, a different reason logs again.
bool PulsetrailFilter::fail(const std::string& reason) {
    if (reason != reported_) {
        blog(LOG_WARNING, "[pulsetrail-obs] '%s' passes its source through: %s",
             obs_source_get_name(context_), reason.c_str());
        reported_ = reason;
    }
    return false;
}

void PulsetrailFilter::render() {
    obs_source_t* target = obs_filter_get_target(context_);
    const std::uint32_t width = target ? obs_source_get_base_width(target) : 0;
    const std::uint32_t height = target ? obs_source_get_base_height(target) : 0;
    // skip
    if (plugin_ == nullptr || width == 0 || height == 0 || !draw(width, height))
        obs_source_skip_video_filter(context_);
}

bool PulsetrailFilter::draw(std::uint32_t width, std::uint32_t height) {
    if (!prepareInstance(width, height)) return false;
    // A source shown in several places is drawn more than once per frame: the effect advances
    // once per frame of OBS's clock, later draws show the same picture.
    const std::uint64_t frameTime = obs_get_video_frame_time();
    // hasDrawn_ covers a new or resized instance, for which output_ holds no usable picture yet. A
    // failed attempt leaves lastFrameTime_ alone, so another draw in the same frame tries again.
    if (!hasDrawn_ || frameTime != lastFrameTime_) {
        if (!captureSource(width, height)) return false;
        const bool previousSrgb = gs_framebuffer_srgb_enabled();
        gs_enable_framebuffer_srgb(false);
        const bool drawn = runEffect(width, height, frameTime);
        // Restored before the result is looked at, so a failed run leaves OBS's state as it was.
        gs_enable_framebuffer_srgb(previousSrgb);
        if (!drawn) return false;
        hasDrawn_ = true;
        lastFrameTime_ = frameTime;
    }
    drawOutput(width, height);
    return true;
}

bool PulsetrailFilter::prepareInstance(std::uint32_t width, std::uint32_t height) {
    if (input_ == nullptr || output_ == nullptr)
        return fail("OBS could not make the filter's render targets");
    const FFGLViewportStruct viewport{0, 0, width, height};
    // On a size change, say 1920x1080 to 1280x720, the instance is kept and firstFrameTime_ with
    // it, so the effect's clock runs on.
    if (instance_ != nullptr) {
        if (width == width_ && height == height_) return true;
        if (plugin_->driver().resize(instance_, viewport) != ffgl::kSuccess) {
            // An instance that failed to resize is dropped, so the next render starts over with a
            // new one.
            releaseInstance();
            return fail("the effect could not resize to " + std::to_string(width) + "x" +
                        std::to_string(height));
        }
        width_ = width;
        height_ = height;
        hasDrawn_ = false;
        return true;
    }
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 3.3 and 4.0 are refused, 4.1 and 4.6 pass. A query that sets nothing leaves 0.0, which is
    // refused as well.
    if (major < kNeededMajor || (major == kNeededMajor && minor < kNeededMinor))
        return fail("OBS's OpenGL context is " + std::to_string(major) + "." +
                    std::to_string(minor) + "; the effect needs OpenGL 4.1 core");
    instance_ = plugin_->driver().instantiate(viewport);
    if (instance_ == nullptr)
        return fail("the effect could not be made at " + std::to_string(width) + "x" +
                    std::to_string(height) + " (see the plugin's messages above)");
    width_ = width;
    height_ = height;
    hasDrawn_ = false;
    // The effect's seconds count from here.
    firstFrameTime_ = obs_get_video_frame_time();
    const std::lock_guard<std::mutex> lock(settingsLock_);
    // A new instance has none of the stored settings, so they are marked for sending even if
    // update has not run since the last send.
    settingsChanged_ = true;
    return true;
}

bool PulsetrailFilter::beginTarget(gs_texrender_t* target, std::uint32_t width,
                                   std::uint32_t height) {
    // gs_texrender_begin refuses a target that has already been rendered until it is reset. After
    // a true result the caller owes a gs_texrender_end.
    gs_texrender_reset(target);
    if (!gs_texrender_begin(target, width, height))
        return fail("OBS could not allocate a " + std::to_string(width) + "x" +
                    std::to_string(height) + " texture");
    vec4 transparent;
    vec4_zero(&transparent);
    gs_clear(GS_CLEAR_COLOR, &transparent, 0.0f, 0);
    return true;
}

bool PulsetrailFilter::captureSource(std::uint32_t width, std::uint32_t height) {
    if (!beginTarget(input_, width, height)) return false;
    // Bottom row first, as the effect has its pictures.
    gs_ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -100.0f, 100.0f);
    const gs_cull_mode cull = gs_get_cull_mode();
    // The flipped projection reverses the winding of what is drawn, so culling could discard it.
    gs_set_cull_mode(GS_NEITHER);
    gs_blend_state_push();
    // One and zero replace the cleared pixels, alpha included; ordinary blending would apply the
    // source's alpha here and once more in drawOutput.
    gs_blend_function(GS_BLEND_ONE, GS_BLEND_ZERO);
    // The source's encoded values are copied as they are, without sRGB decoding or encoding.
    const bool previousLinear = gs_set_linear_srgb(false);
    const bool previousSrgb = gs_framebuffer_srgb_enabled();
    gs_enable_framebuffer_srgb(false);
    if (obs_source_process_filter_begin(context_, GS_RGBA, OBS_ALLOW_DIRECT_RENDERING))
        obs_source_process_filter_end(context_, obs_get_base_effect(OBS_EFFECT_DEFAULT), width,
                                      height);
    gs_enable_framebuffer_srgb(previousSrgb);
    gs_set_linear_srgb(previousLinear);
    gs_blend_state_pop();
    gs_set_cull_mode(cull);
    gs_texrender_end(input_);
    return true;
}

// A value's position is its parameter number, so settings_.values must keep the plugin's order.
// The flag is cleared under the lock that covers the loop; an update arriving meanwhile waits and
// raises it again.
void PulsetrailFilter::sendSettings() {
    const std::lock_guard<std::mutex> lock(settingsLock_);
    if (!settingsChanged_) return;
    for (std::size_t index = 0; index < settings_.values.size(); ++index)
        plugin_->driver().setParameter(instance_, static_cast<FFUInt32>(index),
                                       settings_.values[index]);
    settingsChanged_ = false;
}

bool PulsetrailFilter::runEffect(std::uint32_t width, std::uint32_t height,
                                 std::uint64_t frameTime) {
    const GLuint input = glName(gs_texrender_get_texture(input_));
    if (!beginTarget(output_, width, height)) return false;
    // The plugin draws with plain GL and has to be told where. beginTarget has just bound the
    // framebuffer of output_; asked earlier, GL would name the one OBS was using before.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);

    sendSettings();
    float bpm = 0.0f;
    {
        // Unlike the parameters, the tempo is needed every frame, because the beat information is
        // sent every frame.
        const std::lock_guard<std::mutex> lock(settingsLock_);
        bpm = settings_.bpm;
    }
    // Both times are unsigned nanoseconds, so firstFrameTime_ must not be the later one or the
    // difference wraps. A difference of 1,500,000,000 gives 1.5 seconds.
    const double seconds = static_cast<double>(frameTime - firstFrameTime_) / kNanosecondsPerSecond;
    const runner::FrameTime time = runner::FrameTime::atSeconds(seconds, bpm);
    const runner::HostDriver& driver = plugin_->driver();
    if (plugin_->description().acceptsTime) driver.setTime(instance_, time.seconds);
    driver.setBeatInfo(instance_, time.bpm, time.barPhase);
    // Picture size and texture size are equal: the picture fills the texture without padding.
    FFGLTextureStruct record{width, height, width, height, input};
    const std::array<FFGLTextureStruct*, 1> inputs = {&record};
    const FFUInt32 result = driver.process(instance_, inputs, static_cast<FFUInt32>(framebuffer));
    // Ended before the result is checked, so OBS gets its previous render target back even when
    // the effect failed.
    gs_texrender_end(output_);
    if (result != ffgl::kSuccess) return fail("the effect failed to draw a frame");
    return true;
}

void PulsetrailFilter::drawOutput(std::uint32_t width, std::uint32_t height) {
    gs_texture_t* picture = gs_texrender_get_texture(output_);
    gs_effect_t* effect = obs_get_base_effect(OBS_EFFECT_DEFAULT);
    // The bytes are drawn as they are (no sRGB encoding), premultiplied, as OBS composites.
    const bool previousSrgb = gs_framebuffer_srgb_enabled();
    gs_enable_framebuffer_srgb(false);
    gs_blend_state_push();
    // A premultiplied value of 0.5 with alpha 0.5 over a background of 0.4 gives 0.5 + 0.4 * 0.5 =
    // 0.7.
    gs_blend_function(GS_BLEND_ONE, GS_BLEND_INVSRCALPHA);
    gs_effect_set_texture(gs_effect_get_param_by_name(effect, "image"), picture);
    while (gs_effect_loop(effect, "Draw")) gs_draw_sprite(picture, GS_FLIP_V, width, height);
    gs_blend_state_pop();
    gs_enable_framebuffer_srgb(previousSrgb);
}

// Needs the GL context current. Clearing hasDrawn_ keeps a picture left in output_ from passing as
// the next instance's.
void PulsetrailFilter::releaseInstance() {
    if (instance_ != nullptr) plugin_->driver().deinstantiate(instance_);
    instance_ = nullptr;
    hasDrawn_ = false;
}

}  // namespace obsfilter
