#include "runner/render/RenderOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "runner/host/CommandLine.h"
#include "runner/render/Background.h"

namespace runner {

namespace {

std::unique_ptr<CLI::App> makeApp(RenderOptions& options, const std::string& program) {
    auto app = std::make_unique<CLI::App>(
        "Renders a clip, a picture sequence or the built-in demo scene through the effect and "
        "writes a video or PNG frames; the kind of output follows the --out name.",
        program);
    // A later option wins over an earlier one, so scripts can pass defaults and users override.
    app->option_defaults()->always_capture_default()->multi_option_policy(
        CLI::MultiOptionPolicy::TakeLast);
    app->get_formatter()->column_width(28);
    app->add_option("--input", options.input,
                    "video, picture, numbered picture pattern (frames/%04d.png) or folder of "
                    "PNG files; the demo scene when not given");
    app->add_option("--out", options.output,
                    "output: name.mp4 (H.264), name.mov (PNG, keeps alpha), name.webm (VP9 with "
                    "alpha), name.gif, a pattern such as out/%04d.png, or a folder for PNG frames");
    app->add_option("--frames", options.frames,
                    "frames to render (default: the whole input, 90 "
                    "for the demo scene or a single picture)")
        ->check(CLI::PositiveNumber);
    app->add_option("--start", options.start, "input frames to skip first")
        ->check(CLI::NonNegativeNumber);
    app->add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               if (!parseSize(text, options.width, options.height))
                   throw CLI::ValidationError("--size", "give WxH, such as 1280x720");
           },
           "output size WxH (default: the input's, 640x360 for the demo scene)")
        ->type_name("WxH");
    app->add_option_function<std::string>(
           "--fit",
           [&options](const std::string& text) {
               const auto fit = parseFit(text);
               if (!fit) throw CLI::ValidationError("--fit", "give stretch, pad or crop");
               options.fit = *fit;
           },
           "how the input meets a --size of another shape: stretch it, pad it with "
           "transparent bars (default) or crop it")
        ->type_name("stretch|pad|crop");
    app->add_option_function<std::string>(
           "--matte",
           [&options](const std::string& text) {
               std::string why;
               const auto matte = Matte::parse(text, why);
               if (!matte) throw CLI::ValidationError("--matte", why);
               options.matte = *matte;
           },
           "give an opaque input alpha, so that trails show around the subject: "
           "luma[:THRESHOLD[:SOFTNESS]] keys a dark (threshold below 0.5) or light "
           "background, chroma:COLOR[:SIMILARITY[:BLEND]] keys a colour, background keys "
           "what a fixed camera always sees")
        ->type_name("KIND[:...]");
    app->add_option("--vf", options.filterGraph,
                    "FFmpeg filter graph applied to the input before the effect, e.g. "
                    "\"hflip,eq=contrast=1.2\"")
        ->type_name("GRAPH");
    app->add_flag_callback(
        "--no-autorotate", [&options] { options.autorotate = false; },
        "keep the stored picture instead of turning it as its rotation metadata says");
    app->add_option("--param", options.parameters,
                    "Name=Value for a parameter; options take a label or an index, e.g. "
                    "--param Material=Sparks (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app->add_option("--preset", options.preset, "JSON file of parameter name to value");
    app->add_option("--save-preset", options.savePreset,
                    "write the effective parameter values to this JSON file");
    app->add_flag("--list-params", options.listParameters, "list the plugin's parameters and exit");
    app->add_option("--plugin", options.pluginPath, "FFGL plugin module to load");
    app->add_option("--every", options.every, "write every K-th frame")->check(CLI::PositiveNumber);
    app->add_option("--bpm", options.bpm, "tempo the plugin's beat follows")
        ->check(CLI::Range(1.0f, 1000.0f));
    app->add_option("--fps", options.fps, "output frame rate (default: the input's, else 30)")
        ->check(CLI::Range(0.001, 1000.0));
    app->add_option("--codec", options.codec, "encoder instead of the format's default");
    app->add_option("--crf", options.crf, "constant rate factor for H.264 or VP9")
        ->check(CLI::Range(0, 63));
    app->add_option("--background", options.background,
                    "what keyed output goes over in formats without alpha: black, #rrggbb or "
                    "checker")
        ->check(
            [](const std::string& text) {
                return Background::parse(text) ? std::string() : "give black, #rrggbb or checker";
            },
            "COLOUR");
    app->add_flag("--quiet", options.quiet, "no progress line and no messages from FFmpeg itself");
    app->add_flag("--stats", options.stats,
                  "print frames per second and the plugin's share of the time at the end");
    return app;
}

}  // namespace

std::optional<RenderOptions> RenderOptions::parse(const std::vector<std::string>& arguments,
                                                  const std::string& defaultPluginPath,
                                                  std::string& error) {
    RenderOptions options;
    options.pluginPath = defaultPluginPath;
    const auto app = makeApp(options, "pulsetrail_render");
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        options.help = true;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    return options;
}

std::string RenderOptions::usage(const std::string& program) {
    RenderOptions options;
    return makeApp(options, program)->help();
}

}  // namespace runner
