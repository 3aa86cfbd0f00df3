// pulsetrail_render: loads the effect through plugMain the way a VJ host does, renders it over
// the built-in demo scene in a headless GL context and writes the frames as PNG files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/host/DemoScene.h"
#include "runner/host/EffectSession.h"
#include "runner/host/EglContext.h"
#include "runner/host/HostDriver.h"
#include "runner/host/ParameterSetting.h"
#include "runner/host/PluginLibrary.h"
#include "runner/render/PngWriter.h"
#include "runner/render/RenderOptions.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "pulsetrail_render: %s\n", message.c_str());
    return 1;
}

void printPluginLog(const char* message) {
    std::fprintf(stderr, "plugin: %s\n", message ? message : "");
}

std::string frameFileName(int frameNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04d.png", frameNumber);
    return name;
}

// Renders every frame and writes the chosen ones; the session is started. Returns the exit code.
int renderFrames(const runner::RenderOptions& options, runner::EffectSession& session,
                 const runner::HostDriver& driver,
                 const std::vector<runner::ParameterSetting>& settings) {
    runner::PngWriter writer;
    int written = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        for (const runner::ParameterSetting& setting : settings) {
            if (driver.setParameter(session.instance(), setting.index, setting.value) !=
                ffgl::kSuccess)
                return fail("the plugin refused parameter " + std::to_string(setting.index));
        }
        const std::vector<std::uint8_t> picture =
            runner::DemoScene::render(frame, options.width, options.height);
        const auto time = runner::FrameTime::at(frame, options.fps, options.bpm);
        if (session.renderFrame(picture, options.width, options.height, time) != ffgl::kSuccess)
            return fail(session.error() + " (frame " + std::to_string(frame + 1) + ")");
        const int number = frame + 1;
        if (number % options.every != 0) continue;
        const std::filesystem::path path =
            std::filesystem::path(options.outputFolder) / frameFileName(number);
        if (!writer.write(path.string(), session.readOutput(), options.width, options.height))
            return fail(writer.error());
        std::printf("%s\n", path.c_str());
        ++written;
    }
    std::printf("rendered %d frames at %ux%u, wrote %d to %s\n", options.frames, options.width,
                options.height, written, options.outputFolder.c_str());
    return 0;
}

int run(const runner::RenderOptions& options) {
    std::error_code folderError;
    std::filesystem::create_directories(options.outputFolder, folderError);
    if (folderError)
        return fail("cannot create \"" + options.outputFolder + "\": " + folderError.message());

    runner::EglContext context;
    if (!context.create()) return fail("no OpenGL context: " + context.error());
    runner::PluginLibrary library;
    if (!library.open(options.pluginPath)) return fail(library.error());
    if (const FFSetLogCallback setLog = library.setLogCallback()) setLog(&printPluginLog);
    runner::HostDriver driver(library.plugMain());
    const auto plugin = driver.loadSequence();
    if (!plugin) return fail(driver.error());

    std::vector<runner::ParameterSetting> settings;
    std::string error;
    for (const std::string& assignment : options.parameters) {
        const auto setting =
            runner::ParameterSetting::resolve(assignment, plugin->parameters, error);
        if (!setting) break;
        settings.push_back(*setting);
    }

    int status = 1;
    runner::EffectSession session(driver, plugin->acceptsTime);
    if (settings.size() != options.parameters.size()) {
        fail(error);
    } else if (session.start({0, 0, options.width, options.height})) {
        status = renderFrames(options, session, driver, settings);
    } else {
        fail(session.error());
    }
    if (session.stop() != ffgl::kSuccess) status = fail("the plugin failed to de-instantiate");
    if (driver.deinitialise() != ffgl::kSuccess)
        status = fail("the plugin failed to de-initialise");
    library.close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = runner::RenderOptions::parse(arguments, PULSETRAIL_PLUGIN_PATH, error);
    if (!options) {
        std::fprintf(stderr, "pulsetrail_render: %s\n%s", error.c_str(),
                     runner::RenderOptions::usage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", runner::RenderOptions::usage(argv[0]).c_str());
        return 0;
    }
    return run(*options);
}
