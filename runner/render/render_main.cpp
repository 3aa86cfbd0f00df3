// pulsetrail_render: loads an effect plugin through plugMain the way a VJ host does, plays a clip,
// a picture sequence or the built-in demo scene through it in a headless GL context, and writes
// the result as a video or as PNG frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runner/host/EffectSession.h"
#include "runner/host/EglContext.h"
#include "runner/host/HostClockRequest.h"
#include "runner/host/HostDriver.h"
#include "runner/host/ParameterSetting.h"
#include "runner/host/PluginLibrary.h"
#include "runner/render/AudioTrack.h"
#include "runner/render/Background.h"
#include "runner/render/DemoSceneSource.h"
#include "runner/render/FfmpegLog.h"
#include "runner/render/FrameTimeline.h"
#include "runner/render/ImageFolderSource.h"
#include "runner/render/MattedSource.h"
#include "runner/render/OutputCheck.h"
#include "runner/render/ParameterListing.h"
#include "runner/render/ParameterPreset.h"
#include "runner/render/PngSequenceWriter.h"
#include "runner/render/ProgressLine.h"
#include "runner/render/RenderOptions.h"
#include "runner/render/RenderStats.h"
#include "runner/render/ScenePicture.h"
#include "runner/render/SoundtrackSink.h"
#include "runner/render/StopSignals.h"
#include "runner/render/ThreadedSink.h"
#include "runner/render/ThreadedSource.h"
#include "runner/render/VideoReader.h"
#include "runner/render/VideoWriter.h"

namespace {

// Frames of the demo scene, or of a single picture, when --frames is not given.
constexpr int kDefaultFrames = 90;
// Used for the demo scene and for inputs that report no rate of their own, unless --fps is given.
constexpr double kDefaultFramesPerSecond = 30.0;
constexpr std::uint32_t kDemoWidth = 640;
constexpr std::uint32_t kDemoHeight = 360;
// Pictures decoded ahead of the render, and rendered ones waiting for the encoder.
constexpr std::size_t kQueueDepth = 3;

// The plugin of the install this program belongs to (bin/ and lib/pulsetrail/), else the one it
// was built with.
std::string defaultPluginPath() {
    // The overloads that take an error code do not throw, so a link that cannot be read or a
    // missing file leads to the path from the build.
    std::error_code ignored;
    // The link names the real executable, wherever it was started from:
    // /usr/local/bin/pulsetrail_render leads to /usr/local/lib/pulsetrail/ZavPulsetrail.so.
    const auto installed = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() /
                           "../lib/pulsetrail/ZavPulsetrail.so";
    if (std::filesystem::exists(installed, ignored)) return installed.lexically_normal();
    return PULSETRAIL_PLUGIN_PATH;
}

// Returns 1, the exit status for failures, so callers can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "pulsetrail_render: %s\n", message.c_str());
    return 1;
}

void warn(const std::string& message) {
    std::fprintf(stderr, "pulsetrail_render: warning: %s\n", message.c_str());
}

// The exit status of a render stopped by `signal`, as shells report one ended by it.
int stopped(int signal) {
    std::fprintf(stderr, "pulsetrail_render: stopped (%s); nothing was written\n",
                 strsignal(signal));
    // SIGINT is signal 2 on Linux, so Ctrl+C gives 130.
    return 128 + signal;
}

// Handed to the plugin as its log callback, so it must be a plain function and cope with a null
// message.
void printPluginLog(const char* message) {
    std::fprintf(stderr, "plugin: %s\n", message ? message : "");
}

// The input, opened and scaled to the output size, with what the render takes from it.
struct Input {
    // A chain of sources, each owning the one it wraps; openInput() puts it together.
    std::unique_ptr<runner::FrameSource> source;
    // openFile() first stores the input's own size here, and openInput() replaces it when an
    // output size was asked for. From then on it is the size of the pictures, the plugin's
    // viewport and the output.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double framesPerSecond = kDefaultFramesPerSecond;
    // Seconds per tick of the input's timestamps, {numerator, denominator}; unset when its frames
    // carry no times or are retimed with --fps.
    std::optional<std::pair<int, int>> timeBase;
    // 0 renders until the input ends.
    int frames = 0;
};

runner::ReadSettings readSettings(const runner::RenderOptions& options) {
    runner::ReadSettings settings;
    settings.autorotate = options.autorotate;
    settings.filterGraph = options.filterGraph;
    settings.fit = options.fit;
    return settings;
}

// Fills in the size, the number of frames and the time base of `input`, and returns the source, or
// null with `error` set.
std::unique_ptr<runner::FrameSource> openFile(const runner::RenderOptions& options, Input& input,
                                              std::string& error) {
    std::uint32_t& width = input.width;
    std::uint32_t& height = input.height;
    int& frames = input.frames;
    if (std::filesystem::is_directory(options.input)) {
        auto folder = std::make_unique<runner::ImageFolderSource>();
        if (!folder->open(options.input, readSettings(options)) ||
            !folder->readSize(width, height)) {
            error = folder->error();
            return nullptr;
        }
        // The width alone decides whether a size was asked for; the height is taken along with it.
        // Otherwise all pictures of the folder are fitted to the size just read.
        if (options.width)
            folder->setOutputSize(options.width, options.height);
        else
            folder->setOutputSize(width, height);
        // The pictures skipped by --start do not count: 100 pictures with --start 10 leave 90. A
        // start beyond the last picture is reported by openInput() while it skips.
        frames = folder->frameCount() - options.start;
        return folder;
    }
    auto reader = std::make_unique<runner::VideoReader>();
    if (!reader->open(options.input, readSettings(options))) {
        error = reader->error();
        return nullptr;
    }
    width = reader->width();
    height = reader->height();
    if (options.width) reader->setOutputSize(options.width, options.height);
    // A single picture repeats without end, so it needs a fixed length. A video of unknown length
    // gets 0, which renders until the input ends.
    frames = reader->isStill()          ? kDefaultFrames
             : reader->frameCount() > 0 ? reader->frameCount() - options.start
                                        : 0;
    // With --fps the frames get new times, so the input's ticks would no longer fit them.
    if (options.fps == 0.0) input.timeBase = reader->timeBase();
    return reader;
}

// What the output is laid over: the background asked for, else for output without alpha the
// clip's own scene when a matte keys it and black otherwise; output with alpha stays keyed.
std::optional<runner::Background> chooseBackground(const runner::RenderOptions& options) {
    if (!options.background.empty()) return runner::Background::parse(options.background);
    const std::filesystem::path path = options.output;
    // PNG frames are not handled by VideoWriter, so they stay keyed, just like video formats with
    // alpha.
    if (!runner::VideoWriter::handles(path) || runner::VideoWriter::keepsAlpha(path, options.codec))
        return std::nullopt;
    // Only a matte on a real input removes a scene that could be put back. The demo scene
    // therefore goes over black.
    const bool matted = !options.input.empty() && options.matte.kind != runner::Matte::Kind::None;
    return runner::Background::parse(matted ? "source" : "black");
}

// With `keepScene`, each picture also carries itself as it was before the matte.
std::optional<Input> openInput(const runner::RenderOptions& options, bool keepScene,
                               std::string& error) {
    Input input;
    if (options.input.empty()) {
        input.width = options.width ? options.width : kDemoWidth;
        // Tests the width here too, so a requested side is not mixed with one of the demo's.
        input.height = options.width ? options.height : kDemoHeight;
        input.source = std::make_unique<runner::DemoSceneSource>(input.width, input.height);
        input.frames = kDefaultFrames;
    } else {
        input.source = openFile(options, input, error);
        if (!input.source) return std::nullopt;
        if (options.width) {
            input.width = options.width;
            input.height = options.height;
        }
        // Has to wrap the source before the matte does, because the matte changes the picture and
        // the scene could not be recovered from its result.
        if (keepScene)
            input.source = std::make_unique<runner::ScenePicture>(std::move(input.source));
        input.source =
            runner::withMatte(std::move(input.source), options.matte, input.width, input.height);
        // A source without a rate leaves the default in place, so the rate is above zero for the
        // divisions later on.
        if (input.source->framesPerSecond() > 0.0)
            input.framesPerSecond = input.source->framesPerSecond();
    }
    // Wrapped last, so that the scene copy and the matte are also done ahead of the render, not
    // just the decoding.
    input.source = std::make_unique<runner::ThreadedSource>(std::move(input.source), kQueueDepth);
    // Set after the source's own rate so that --fps wins. The source still reports its original
    // rate, which openSound() compares with this one.
    if (options.fps > 0.0) input.framesPerSecond = options.fps;
    if (options.frames > 0) input.frames = options.frames;
    // Skips by reading pictures and dropping them, not by seeking, so every source can do it. A
    // stop signal ends the loop early, and renderFrames() then reports it before reading a
    // picture.
    for (int skipped = 0; skipped < options.start && !runner::stopSignal(); ++skipped) {
        if (!input.source->next()) {
            // The end of the input and a failed read both give no picture; only the error text
            // tells them apart.
            error = input.source->error().empty()
                        ? "the input has no frames after --start " + std::to_string(options.start)
                        : input.source->error();
            return std::nullopt;
        }
    }
    return input;
}

// The input's sound for a video output, cut to the rendered frames; nothing when there is none
// to carry or it is left out.
std::unique_ptr<runner::AudioTrack> openSound(const runner::RenderOptions& options,
                                              const Input& input) {
    const double rate = input.source->framesPerSecond();
    if (options.noAudio || options.input.empty() || rate <= 0.0) return nullptr;
    auto sound = std::make_unique<runner::AudioTrack>();
    // The output starts with the first written frame: the every-th one rendered.
    const double soundStart = (options.start + options.every - 1) / rate;
    // With --start 10 and --every 3 at 25 frames a second, the first written frame is the input's
    // 13th, at (10 + 3 - 1) / 25 = 0.48 s. An empty error means there is simply no sound to carry,
    // which needs no warning.
    if (!sound->open(options.input, options.output, soundStart)) {
        if (!sound->error().empty()) warn(sound->error() + "; the output has no sound");
        return nullptr;
    }
    // An exact comparison is enough, because openInput() copies the source's rate unless --fps
    // replaces it. It comes after opening so that a clip without sound causes no warning about
    // losing it.
    if (input.framesPerSecond != rate) {
        warn("--fps changes the clip's pace, so its sound is left out");
        return nullptr;
    }
    return sound;
}

// Chooses between a video and PNG frames by the output's name. The writer is returned unopened,
// and renderWith() opens it through the threaded sink; null comes with `error` set.
std::unique_ptr<runner::FrameSink> makeWriter(const runner::RenderOptions& options,
                                              const Input& input, std::string& error) {
    const std::filesystem::path path = options.output;
    if (runner::VideoWriter::handles(path)) {
        // An error while looking for the file counts as no file here; opening the writer then
        // reports what is wrong with the path.
        std::error_code ignored;
        error = runner::refuseReplacing(std::filesystem::exists(path, ignored)
                                            ? std::vector{path}
                                            : std::vector<std::filesystem::path>{},
                                        options.input, options.overwrite);
        if (!error.empty()) return nullptr;
        if (options.crf && !runner::VideoWriter::takesRateFactor(path, options.codec))
            warn("--crf has no effect here: the " + path.extension().string() +
                 " output's encoder has no rate factor");
        runner::VideoSettings settings;
        settings.width = input.width;
        settings.height = input.height;
        // Writing every K-th frame keeps the clip's pace.
        settings.framesPerSecond = input.framesPerSecond / options.every;
        // The input's tick is kept even with --every, since the frames that remain still have
        // their own times. Without it VideoWriter uses one tick per written frame: 60 frames a
        // second with --every 2 gives ticks of 1/30 s.
        settings.timeBase = input.timeBase;
        settings.codec = options.codec;
        settings.crf = options.crf;
        auto video = std::make_unique<runner::VideoWriter>(path, settings);
        auto sound = openSound(options, input);
        if (!sound) return video;
        return std::make_unique<runner::SoundtrackSink>(std::move(video), std::move(sound),
                                                        1.0 / input.framesPerSecond);
    }
    // An existing folder is accepted even with a dot in its name, and a new name without an
    // extension is taken as a folder. A name such as out.avi is turned down here so that it does
    // not become a folder of PNG frames.
    if (path.has_extension() && !runner::PngSequenceWriter::isPattern(path) &&
        !std::filesystem::is_directory(path)) {
        error = "cannot write \"" + options.output +
                "\": unknown kind of output; name it .mp4, .mov, .webm, .gif, a pattern such "
                "as out/%04d.png, or a folder";
        return nullptr;
    }
    auto frames = std::make_unique<runner::PngSequenceWriter>(path);
    error = runner::refuseReplacing(frames->existingFrames(), options.input, options.overwrite);
    if (!error.empty()) return nullptr;
    if (options.crf) warn("--crf has no effect here: PNG frames are lossless");
    frames->setSize(input.width, input.height);
    return frames;
}

// The preset's values, then the --param ones, resolved against the plugin's parameters.
std::optional<std::vector<runner::ParameterSetting>> resolveSettings(
    const runner::RenderOptions& options, const std::vector<runner::ParameterDescription>& params,
    std::string& error) {
    std::vector<std::string> assignments;
    if (!options.preset.empty()) {
        const auto preset = runner::ParameterPreset::load(options.preset, error);
        if (!preset) return std::nullopt;
        assignments = *preset;
    }
    // Marks where the preset's values end, so that an error can say whether the preset or the
    // command line caused it.
    const std::size_t fromPreset = assignments.size();
    assignments.insert(assignments.end(), options.parameters.begin(), options.parameters.end());
    std::vector<runner::ParameterSetting> settings;
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const auto setting = runner::ParameterSetting::resolve(assignments[i], params, error);
        if (!setting) {
            if (i < fromPreset) error = "the preset \"" + options.preset + "\": " + error;
            return std::nullopt;
        }
        settings.push_back(*setting);
    }
    // Saved only after every assignment has been resolved, so a mistake leaves no preset behind.
    // The saved values include those given with --param.
    if (!options.savePreset.empty() &&
        !runner::ParameterPreset::save(options.savePreset, params, settings, error))
        return std::nullopt;
    return settings;
}

// Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. The search ends at the first
// pixel that is not fully opaque, and an empty picture counts as opaque.
bool isOpaque(const std::vector<std::uint8_t>& pixels) {
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        if (pixels[alpha] != 255) return false;
    return true;
}

// Plays the input through the started session into the output. Returns the exit code.
int renderFrames(const runner::RenderOptions& options, Input& input, runner::FrameSink& output,
                 runner::EffectSession& session, const runner::HostDriver& driver,
                 const std::vector<runner::ParameterSetting>& settings,
                 const std::optional<runner::Background>& background) {
    using Stage = runner::RenderStats::Stage;
    runner::ProgressLine progress(!options.quiet, input.frames);
    runner::RenderStats stats;
    // The flag is true when the input's own times are not used, either because it has none or
    // because --fps retimes it.
    runner::FrameTimeline timeline(input.framesPerSecond, !input.timeBase);
    // `rendered` counts the frames the plugin has drawn, `written` those passed to the output;
    // they differ with --every.
    int rendered = 0;
    int written = 0;
    double firstWritten = 0.0;
    while (input.frames == 0 || rendered < input.frames) {
        // Checked between frames, so a frame in progress is completed first. Leaving without
        // output.finish() means a video's temporary file is not moved to its final name.
        if (const int signal = runner::stopSignal()) {
            progress.finish();
            return stopped(signal);
        }
        const auto picture = stats.measure(Stage::Input, [&] { return input.source->next(); });
        if (!picture) {
            // An error discards the render, while a warning keeps the frames so far and lets the
            // output be finished.
            if (!input.source->error().empty()) return fail(input.source->error());
            if (!input.source->warning().empty()) warn(input.source->warning());
            break;
        }
        // Looks only at the first picture, which spares scanning every frame and gives the warning
        // at most once.
        if (rendered == 0 && options.matte.kind == runner::Matte::Kind::None &&
            isOpaque(picture->pixels))
            warn(
                "the input is opaque everywhere, and trails show only where it is transparent; "
                "give the subject alpha with --matte luma, chroma:COLOR or background");
        // Set again before each frame and in list order, so a --param value comes after the
        // preset's value for the same parameter and replaces it.
        for (const runner::ParameterSetting& setting : settings) {
            if (driver.setParameter(session.instance(), setting.index, setting.value) !=
                ffgl::kSuccess)
                return fail("the plugin refused parameter " + std::to_string(setting.index));
        }
        // The same time drives the plugin and, less the first written frame's time, the output, so
        // that the effect and the file keep one pace.
        const double seconds = timeline.place(picture->seconds);
        const auto time = runner::FrameTime::atSeconds(seconds, options.bpm);
        const FFUInt32 result = stats.measure(Stage::Plugin, [&] {
            return session.renderFrame(picture->pixels, input.width, input.height, time);
        });
        if (result != ffgl::kSuccess)
            return fail(session.error() + " (frame " + std::to_string(rendered + 1) + ")");
        ++rendered;
        // Every frame goes through the plugin, also those that are not written. With --every 3,
        // frames 3, 6 and 9 are written, which is the order openSound() counts on for its start.
        if (rendered % options.every == 0) {
            auto frame = stats.measure(Stage::Plugin, [&] { return session.readOutput(); });
            // Has to happen before the frame is moved into the output below.
            if (background) background->composite(frame, input.width, picture->scene);
            // The output starts at its first written frame.
            if (written == 0) firstWritten = seconds;
            // If the first two written frames have the times 0.2 and 0.3 s, the output gets 0 and
            // 0.1 s. The number passed on is that of the rendered frame, so it has gaps with
            // --every.
            if (!stats.measure(Stage::Output, [&] {
                    return output.write(std::move(frame), rendered, seconds - firstWritten);
                }))
                return fail(output.error());
            ++written;
        }
        progress.update(rendered);
    }
    progress.finish();
    // Comes before finish(), so a render without a written frame, such as 2 frames with --every 3,
    // fails and does not produce an empty file.
    if (written == 0) return fail("nothing rendered: the input has no frames to write");
    // Measured as output time, because the pictures still waiting and the encoder's flush are
    // dealt with here.
    if (!stats.measure(Stage::Output, [&] { return output.finish(); })) return fail(output.error());
    if (!options.quiet)
        std::printf("rendered %d frames at %ux%u, wrote %d to %s\n", rendered, input.width,
                    input.height, written, output.target().c_str());
    if (options.stats) std::printf("%s\n", stats.summary(rendered).c_str());
    return 0;
}

int renderWith(const runner::RenderOptions& options, runner::HostDriver& driver,
               const runner::PluginDescription& plugin) {
    // Needs only the plugin's description, so neither an input nor an output is touched.
    if (options.listParameters) {
        std::printf("%s", runner::listParameters(plugin.parameters).c_str());
        return 0;
    }
    std::string error;
    // Resolved before the input is opened, so a wrong parameter name is reported without decoding
    // first.
    const auto settings = resolveSettings(options, plugin.parameters, error);
    if (!settings) return fail(error);
    // A preset saved with neither an input nor an output named is all that was asked for.
    if (!options.savePreset.empty() && options.input.empty() && !options.outputGiven) return 0;
    // Decided before openInput(), which has to know whether to keep the scene from before the
    // matte.
    const auto background = chooseBackground(options);
    const bool keepScene = background && background->isSource() && !options.input.empty();
    auto input = openInput(options, keepScene, error);
    if (!input) return fail(error);
    // Comes after the input, whose size, rate and time base the writer's settings are taken from.
    auto writer = makeWriter(options, *input, error);
    if (!writer) return fail(error);
    const auto output = std::make_unique<runner::ThreadedSink>(std::move(writer), kQueueDepth);
    // Opened before the plugin is instantiated, so an unknown encoder or an unwritable folder is
    // reported before the first frame is rendered.
    if (!output->open()) return fail(output->error());

    runner::EffectSession session(driver, plugin.acceptsTime);
    // Stays at failure unless renderFrames() replaces it, so a session that does not start gives 1
    // although the result of fail() is not used there.
    int status = 1;
    if (session.start({0, 0, input->width, input->height}))
        status = renderFrames(options, *input, *output, session, driver, *settings, background);
    else
        fail(session.error());
    // Runs after a failed or stopped render as well, so that the instance is ended before run()
    // de-initialises the plugin. A failure here replaces even a successful status.
    if (session.stop() != ffgl::kSuccess) status = fail("the plugin failed to de-instantiate");
    return status;
}

int run(const runner::RenderOptions& options) {
    // Created before the plugin is loaded, so a GL context exists for its calls, and declared
    // first so that it is destroyed last.
    runner::EglContext context;
    if (!context.create())
        return fail("no OpenGL context: " + context.error() +
                    "; install libegl-mesa0 and libgl1-mesa-dri (bash scripts/install-deps.sh)");
    runner::PluginLibrary library;
    if (!library.open(options.pluginPath)) return fail(library.error());
    // Set before the load sequence so that messages from the plugin's initialisation are shown
    // too. A plugin without this entry point gives null and goes without a log.
    if (const FFSetLogCallback setLog = library.setLogCallback()) setLog(&printPluginLog);
    runner::HostDriver driver(library.plugMain());
    const auto plugin = driver.loadSequence();
    if (!plugin) return fail(driver.error());
    int status = renderWith(options, driver, *plugin);
    // Follows renderWith(), where the instance has been stopped, and must come before close(),
    // after which the plugin's code can no longer be called.
    if (driver.deinitialise() != ffgl::kSuccess)
        status = fail("the plugin failed to de-initialise");
    library.close();
    return status;
}

}  // namespace

// Exits with 0 on success, 1 when the render fails, 2 for wrong options and 128 plus the signal's
// number when stopped.
int main(int argc, char** argv) {
    // The program's own name is left out, so the parser sees only the options.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // FFmpeg stays silent while the options are read; our own messages name what is wrong.
    runner::routeFfmpegLog();
    runner::setFfmpegLogQuiet(true);
    std::string error;
    const auto options = runner::RenderOptions::parse(arguments, defaultPluginPath(), error);
    if (!options) {
        std::fprintf(stderr, "pulsetrail_render: %s\nRun with --help for the options.\n",
                     error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", runner::RenderOptions::usage(argv[0]).c_str());
        return 0;
    }
    if (options->version) {
        std::printf("pulsetrail_render %s\n", PULSETRAIL_VERSION);
        return 0;
    }
    // Installed only once a render is certain, so that --help and --version end on a signal in the
    // usual way. From here on a signal is noted and acted on between frames.
    runner::installStopSignals();
    // Ends the silence from above unless --quiet was given.
    runner::setFfmpegLogQuiet(options->quiet);
    // Before the plugin is loaded, which reads it once.
    runner::requestHostClock();
    return run(*options);
}
