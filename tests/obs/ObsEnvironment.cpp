/*
 * Starts OBS for the tests on an X display through EGL, with a fixed video and audio setup, and
 * shuts it down afterwards. SetUp depends on its order: platform and display before startup, then
 * video and audio, then the modules and the test source. Log lines gather under logLock from the
 * first step on, and logLines returns a copy of them.
 */
#include "ObsEnvironment.h"

#include <X11/Xlib.h>
#include <obs-nix-platform.h>
#include <obs.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "TestFramesSource.h"

namespace obstest {

namespace {

Display* display = nullptr;
std::mutex logLock;
std::vector<std::string> logged;

// OBS may log from several threads, hence the lock. Lines longer than 4095 characters are cut.
void keepLogLine(int level, const char* format, va_list arguments, void*) {
    char line[4096];
    std::vsnprintf(line, sizeof line, format, arguments);
    const std::lock_guard<std::mutex> lock(logLock);
    logged.emplace_back(line);
    // Smaller levels are more severe, so errors and warnings are also printed while the rest is
    // only kept.
    if (level <= LOG_WARNING) std::fprintf(stderr, "obs: %s\n", line);
}

void openModule(const std::string& file, const std::string& data) {
    obs_module_t* module = nullptr;
    ASSERT_EQ(obs_open_module(&module, file.c_str(), data.c_str()), MODULE_SUCCESS) << file;
    ASSERT_TRUE(obs_init_module(module)) << file;
}

}  // namespace

void ObsEnvironment::SetUp() {
    // Installed first so that messages from startup are kept too.
    base_set_log_handler(&keepLogLine, nullptr);
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X server in DISPLAY (run under xvfb-run)";
    obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
    obs_set_nix_platform_display(display);
    ASSERT_TRUE(obs_startup("en-US", nullptr, nullptr));

    obs_video_info video{};
    video.graphics_module = "libobs-opengl";
    video.fps_num = kFramesPerSecond;
    video.fps_den = 1;
    // Equal base and output sizes keep canvas pixels one to one in the captured frames.
    video.base_width = video.output_width = kWidth;
    video.base_height = video.output_height = kHeight;
    // RGBA output at the base size comes out all zero on OBS 29.0.
    video.output_format = VIDEO_FORMAT_BGRA;
    video.gpu_conversion = true;
    video.colorspace = VIDEO_CS_SRGB;
    video.range = VIDEO_RANGE_FULL;
    video.scale_type = OBS_SCALE_BICUBIC;
    ASSERT_EQ(obs_reset_video(&video), OBS_VIDEO_SUCCESS);
    obs_audio_info audio{48000, SPEAKERS_STEREO};
    ASSERT_TRUE(obs_reset_audio(&audio));

    openModule(PULSETRAIL_OBS_MODULE, PULSETRAIL_OBS_MODULE_DATA);
    openModule(OBS_PLUGIN_FOLDER "/obs-ffmpeg.so", OBS_DATA_FOLDER "/obs-ffmpeg");
    registerTestFramesSource();
}

void ObsEnvironment::TearDown() {
    obs_shutdown();
    // OBS uses this connection until it has shut down, so it closes last; it is null when no X
    // server was reached.
    if (display) XCloseDisplay(display);
    display = nullptr;
}

std::vector<std::string> ObsEnvironment::logLines() {
    const std::lock_guard<std::mutex> lock(logLock);
    return logged;
}

}  // namespace obstest
