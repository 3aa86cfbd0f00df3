// pulsetrail_frames: plays the demo scene through a plugin with its default parameters in a
// headless GL context and writes every output frame as a PAM file (premultiplied RGBA8, top row
// first, named 0001.pam, ...). It needs no image library, so the same program runs on every
// platform the plugin is built for and their frames can be compared:
//   pulsetrail_frames plugin folder [frames] [WxH]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/host/CommandLine.h"
#include "runner/host/DemoScene.h"
#include "runner/host/EffectSession.h"
#include "runner/host/HostDriver.h"
#include "runner/host/PictureRows.h"
#include "runner/host/PluginLibrary.h"
#if defined(_WIN32)
#include "runner/host/WglContext.h"
#else
#include "runner/host/EglContext.h"
#endif

namespace {

#if defined(_WIN32)
using HostContext = runner::WglContext;
#else
using HostContext = runner::EglContext;
#endif

constexpr double kFramesPerSecond = 30.0;
constexpr float kBeatsPerMinute = 120.0f;

// The command line's values; with just a plugin and a folder given, 30 frames of 320x180 are
// written.
struct Options {
    std::string plugin;
    std::filesystem::path folder;
    int frames = 30;
    unsigned width = 320;
    unsigned height = 180;
};

// Returns the failing exit status, so that a caller can report and return in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "pulsetrail_frames: %s\n", message.c_str());
    return 1;
}

// Takes the pixels by value because it flips them in place, from GL's bottom-up rows to the file's
// top-down ones. With four one-byte channels, a 320x180 frame is 320 * 180 * 4 = 230400 bytes
// after the header.
bool writePam(const std::filesystem::path& path, std::vector<std::uint8_t> pixels, unsigned width,
              unsigned height) {
    runner::flipRows(pixels, width, height);
    // Binary mode keeps Windows from expanding newline bytes, which would corrupt the pixels and
    // make the files differ between platforms.
    std::ofstream file(path, std::ios::binary);
    file << "P7\nWIDTH " << width << "\nHEIGHT " << height
         << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    file.write(reinterpret_cast<const char*>(pixels.data()),
               static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(file);
}

std::string frameName(int frame) {
    char name[16] = {};
    // Four digits keep the names in frame order up to 9999; even the largest int, with ".pam" and
    // the terminator, takes 15 of the 16 bytes.
    std::snprintf(name, sizeof name, "%04d.pam", frame);
    return name;
}

// Plays the frames in order through one session, as a feedback effect needs. The first failure
// ends the run, and files written before it stay in the folder.
int renderFrames(const Options& options, runner::EffectSession& session) {
    for (int frame = 0; frame < options.frames; ++frame) {
        // The scene and the time count from 0, file names and messages from 1: frame 29 is written
        // as 0030.pam.
        const auto picture = runner::DemoScene::render(frame, options.width, options.height);
        const auto time = runner::FrameTime::at(frame, kFramesPerSecond, kBeatsPerMinute);
        if (session.renderFrame(picture, options.width, options.height, time) != ffgl::kSuccess)
            return fail(session.error() + " (frame " + std::to_string(frame + 1) + ")");
        const auto path = options.folder / frameName(frame + 1);
        if (!writePam(path, session.readOutput(), options.width, options.height))
            return fail("cannot write " + path.string());
    }
    return 0;
}

// Sets up the context, the library, the driver and the session in that order and takes them down
// in reverse, because the plugin's GL work needs the context and its calls need the loaded
// library.
int run(const Options& options) {
    HostContext context;
    if (!context.create()) return fail("no OpenGL context: " + context.error());
    runner::PluginLibrary library;
    if (!library.open(options.plugin)) return fail(library.error());
    runner::HostDriver driver(library.plugMain());
    const auto plugin = driver.loadSequence();
    if (!plugin) return fail(driver.error());
    // Made after the plugin has loaded, so that a wrong plugin path leaves no empty folder behind.
    std::filesystem::create_directories(options.folder);
    // Starts as failure: when the session does not start, fail's result is dropped and this value
    // stands.
    int status = 1;
    {
        // The block ends the session's life before the plugin is de-initialised and its library
        // closed.
        runner::EffectSession session(driver, plugin->acceptsTime);
        if (session.start({0, 0, options.width, options.height}))
            status = renderFrames(options, session);
        else
            fail(session.error());
        // Runs after a failed render too, and a failure here turns a successful run into a failed
        // one.
        if (session.stop() != ffgl::kSuccess) status = fail("the plugin failed to de-instantiate");
    }
    if (driver.deinitialise() != ffgl::kSuccess)
        status = fail("the plugin failed to de-initialise");
    library.close();
    if (status == 0)
        std::printf("wrote %d frames of %ux%u to %s\n", options.frames, options.width,
                    options.height, options.folder.string().c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Each argc test stands before the argv it guards, so an argument left out is not parsed and
    // its default stays.
    if (argc < 3 || argc > 5 || (argc > 3 && !runner::parseNumber(argv[3], options.frames)) ||
        options.frames < 1 ||
        (argc > 4 && !runner::parseSize(argv[4], options.width, options.height)))
        return fail("usage: pulsetrail_frames plugin folder [frames] [WxH]");
    options.plugin = argv[1];
    options.folder = argv[2];
    return run(options);
}
