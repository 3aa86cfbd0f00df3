/*
 * Turns the command line into RenderOptions by means of CLI11. makeApp() declares the options and
 * ties them to the fields of the object it is given, so parsing fills that object directly. Both
 * parse() and usage() build their app there, which keeps the help in step with what is accepted.
 * Values are checked while CLI11 parses, and a refusal reaches parse() as an exception whose text
 * becomes the error message.
 */
#include "runner/render/RenderOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <limits>
#include <memory>

#include "runner/host/CommandLine.h"
#include "runner/render/Background.h"

namespace runner {

namespace {

// A whole number or decimal from `low` to `high` (no upper end when `high` is infinite), checked
// before CLI11 reads it so that the message names the range as a user writes it.
template <typename T>
CLI::Validator within(T low, T high) {
    // The type's largest value as `high` means no upper end: within(1, kNoEnd) says "1 or more",
    // within(0, 63) says "0 to 63".
    const std::string range = high == std::numeric_limits<T>::max()
                                  ? shortNumber(static_cast<double>(low)) + " or more"
                                  : shortNumber(static_cast<double>(low)) + " to " +
                                        shortNumber(static_cast<double>(high));
    // The lambda copies the bounds and the range text because it runs during parsing, long after
    // within() has returned. To CLI11 an empty result means the value is accepted, and other text
    // is the error.
    return CLI::Validator(
        [=](const std::string& text) -> std::string {
            T value{};
            // Text that is no number is left to CLI11's own message.
            if (!parseNumber(text, value) || (value >= low && value <= high)) return {};
            return "give " + range + ", not " + text;
        },
        "");
}

// Given as `high` to within() for counts without an upper end.
constexpr int kNoEnd = std::numeric_limits<int>::max();

// The app keeps references to the fields of `options`, so that object must outlive the app and
// must not move while it is in use.
std::unique_ptr<CLI::App> makeApp(RenderOptions& options, const std::string& program) {
    auto app = std::make_unique<CLI::App>(
        "Renders a clip, a picture sequence or the built-in demo scene through the effect and "
        "writes a video or PNG frames; the kind of output follows the --out name.",
        program);
    // A later option wins over an earlier one, so scripts can pass defaults and users override.
    app->option_defaults()->always_capture_default()->multi_option_policy(
        CLI::MultiOptionPolicy::TakeLast);
    app->get_formatter()->column_width(28);
    // CLI11 copies the option defaults into an option when it is added, so they have to be set
    // before this first one.
    app->add_option("-i,--input", options.input,
                    "video, picture, numbered picture pattern (frames/%04d.png) or folder of "
                    "PNG files; the demo scene when not given");
    app->add_option("-o,--out", options.output,
                    "output: name.mp4 (H.264), name.mov (PNG, keeps alpha), name.webm (VP9 with "
                    "alpha), name.gif, a pattern such as out/%04d.png, or a folder for PNG frames");
    app->add_flag("-y,--overwrite", options.overwrite,
                  "replace an existing output (never the input)");
    // The empty default_str() keeps the help from showing the field's starting value as the
    // default. The real default depends on the input and is told in the description.
    app->add_option("--frames", options.frames,
                    "frames to render, 1 or more (default: the whole input, 90 "
                    "for the demo scene or a single picture)")
        ->check(within(1, kNoEnd))
        ->default_str("");
    app->add_option("--start", options.start, "input frames to skip first")
        ->check(within(0, kNoEnd));
    // One text fills two fields, so this needs a callback instead of a bound variable. The
    // ValidationError thrown here is a ParseError, so parse() catches it like CLI11's own errors.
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
               // The field is set only after the word is recognised, so an unknown one ends the
               // parse without touching it.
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
               // Matte::parse() knows which part of the text is wrong, so its own reason is passed
               // on instead of a fixed hint.
               std::string why;
               const auto matte = Matte::parse(text, why);
               if (!matte) throw CLI::ValidationError("--matte", why);
               options.matte = *matte;
           },
           "give an opaque input alpha, so that trails show around the subject: "
           "luma[:THRESHOLD[:SOFTNESS]] keys a dark (threshold below 0.5) or light "
           "background, chroma:COLOR[:SIMILARITY[:BLEND]] keys a colour, background keys "
           "what a fixed camera always sees, person keeps the people a segmentation model finds")
        ->type_name("KIND[:...]");
    app->add_option("--vf", options.filterGraph,
                    "FFmpeg filter graph applied to the input before the effect, e.g. "
                    "\"hflip,eq=contrast=1.2\"")
        ->type_name("GRAPH");
    // Giving this flag turns a setting off, while a bound flag would set its variable to true,
    // hence the callback.
    app->add_flag_callback(
        "--no-autorotate", [&options] { options.autorotate = false; },
        "keep the stored picture instead of turning it as its rotation metadata says");
    // Each --param takes exactly one value, so the word after it is not swallowed as another.
    // TakeAll replaces the general rule that the last one wins, which would keep a single
    // assignment out of several.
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
    app->add_option("--every", options.every, "write every K-th frame")->check(within(1, kNoEnd));
    app->add_option("--bpm", options.bpm, "tempo the plugin's beat follows, 1 to 1000")
        ->check(within(1.0f, 1000.0f));
    // As with --frames, the default depends on the input, so the help gives it in words and not as
    // a value.
    app->add_option("--fps", options.fps,
                    "output frame rate, 0.001 to 1000 (default: the input's, else 30)")
        ->check(within(0.001, 1000.0))
        ->default_str("");
    app->add_option("--codec", options.codec, "encoder instead of the format's default");
    // Both ends of the range are allowed, so 0 and 63 pass and 64 is answered with "give 0 to 63,
    // not 64". Whether the chosen encoder takes the option is not checked here.
    app->add_option("--crf", options.crf,
                    "constant rate factor, 0 to 63, for encoders that take one (H.264, H.265, "
                    "VP9; not PNG or GIF)")
        ->check(within(0, 63));
    app->add_flag("--no-audio", options.noAudio,
                  "leave out the input's sound (kept by default in MP4, MOV and WebM)");
    // Background::parse() is called only to test the text, and its result is dropped. The field
    // receives the text itself.
    app->add_option("--background", options.background,
                    "what the output is laid over: source (the clip before the matte; the default "
                    "with --matte), black (else the default), #rrggbb or checker; output with "
                    "alpha stays keyed unless this is given")
        ->check(
            [](const std::string& text) {
                return Background::parse(text) ? std::string()
                                               : "give source, black, #rrggbb or checker";
            },
            "COLOUR");
    app->add_flag("--quiet", options.quiet, "no progress line and no messages from FFmpeg itself");
    app->add_flag("--stats", options.stats,
                  "print frames per second and the plugin's share of the time at the end");
    app->add_flag("--version", options.version, "print the program's version and exit");
    return app;
}

}  // namespace

std::optional<RenderOptions> RenderOptions::parse(const std::vector<std::string>& arguments,
                                                  const std::string& defaultPluginPath,
                                                  std::string& error) {
    RenderOptions options;
    // Set before parsing, so it stays when --plugin is not given and is replaced when it is.
    options.pluginPath = defaultPluginPath;
    const auto app = makeApp(options, "pulsetrail_render");
    // This overload of CLI11's parse() takes its arguments from the back of the vector, so they
    // are handed over last first. The program's name must not be among them.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CLI11 adds the help flag itself and reports it with this exception. It is also a
        // ParseError, so it has to be caught first, or asking for help would come back as an
        // error.
        options.help = true;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    // Counting the option tells a name the user typed from the field's default, even when the two
    // are the same.
    options.outputGiven = app->count("--out") > 0;
    return options;
}

// The fresh `options` is never filled from arguments. It only supplies the default values that the
// help text shows.
std::string RenderOptions::usage(const std::string& program) {
    RenderOptions options;
    return makeApp(options, program)->help();
}

}  // namespace runner
