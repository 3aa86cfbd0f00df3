/*
 * Turns a JSON preset into "Name=Value" texts and writes parameter values back as such a file.
 * Loading does not check names or ranges, as it knows nothing of the plugin's parameters. Saving
 * does have their descriptions and uses them to write options as labels. Both directions use
 * ordered_json, which keeps the entries in order where plain json would sort them by name.
 */
#include "runner/render/ParameterPreset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace runner {

namespace {

// The float as the shortest decimal that reads back as the same float, so 0.88f saves as 0.88.
double decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    // For 0.88f one digit gives 0.9, which is another float, and two digits give 0.88, which reads
    // back the same, so the loop stops there. Nine significant digits are enough for every finite
    // float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

// The line of the first JSON syntax error in `text`, counted from 1.
std::size_t jsonErrorLine(const std::string& text) {
    // The text is parsed a second time because load() parses with exceptions off, which tells that
    // there is an error but not where.
    try {
        [[maybe_unused]] const auto parsed = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& failure) {
        const std::size_t end = std::min(text.size(), failure.byte > 0 ? failure.byte - 1 : 0);
        return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
    }
    return 1;
}

}  // namespace

std::optional<std::vector<std::string>> ParameterPreset::load(const std::string& path,
                                                              std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the preset \"" + path + "\"; check the path";
        return std::nullopt;
    }
    const std::string contents{std::istreambuf_iterator<char>(file), {}};
    // The last argument turns exceptions off, so a syntax error gives a discarded value that the
    // next test can tell from valid JSON of another kind.
    const nlohmann::ordered_json preset = nlohmann::ordered_json::parse(contents, nullptr, false);
    if (preset.is_discarded() || !preset.is_object()) {
        error =
            "the preset \"" + path + "\" " +
            (preset.is_discarded() ? "has a JSON error on line " +
                                         std::to_string(jsonErrorLine(contents)) + "; it should be"
                                   : "is not") +
            " a JSON object of parameter names to values, such as "
            "{\"Mix\": 0.5, \"Material\": \"Sparks\"}";
        return std::nullopt;
    }
    std::vector<std::string> assignments;
    for (const auto& [name, value] : preset.items()) {
        if (value.is_string()) {
            assignments.push_back(name + "=" + value.get<std::string>());
        } else if (value.is_number()) {
            // Whole numbers and decimals both go through double, so 1 and 1.0 give the same text,
            // "1".
            std::ostringstream text;
            text << value.get<double>();
            assignments.push_back(name + "=" + text.str());
        } else {
            // A boolean, null, array or nested object fails the whole load, and the assignments
            // gathered so far are dropped.
            error = "the preset \"" + path + "\" gives " + name +
                    " a value that is neither a number nor an option label";
            return std::nullopt;
        }
    }
    return assignments;
}

bool ParameterPreset::save(const std::string& path,
                           const std::vector<ParameterDescription>& parameters,
                           const std::vector<ParameterSetting>& settings, std::string& error) {
    std::vector<float> values;
    for (const ParameterDescription& parameter : parameters)
        values.push_back(parameter.defaultValue);
    // `index` is a position in `parameters` and must lie within it. When two settings name the
    // same parameter, the later one wins.
    for (const ParameterSetting& setting : settings) values[setting.index] = setting.value;
    nlohmann::ordered_json preset = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterDescription& parameter = parameters[i];
        if (parameter.type == ffgl::kParamOption) {
            for (std::size_t option = 0; option < parameter.optionValues.size(); ++option) {
                if (parameter.optionValues[option] == values[i])
                    preset[parameter.name] = parameter.optionLabels[option];
            }
            // An option value that matches no label is still saved, as a number, which load()
            // accepts too.
            if (!preset.contains(parameter.name)) preset[parameter.name] = decimal(values[i]);
        } else {
            preset[parameter.name] = decimal(values[i]);
        }
    }
    std::ofstream file(path);
    file << preset.dump(2) << "\n";
    // A file that could not be opened leaves the stream failed, so this test after the writing
    // covers that case as well.
    if (!file) {
        error = "cannot write the preset \"" + path + "\"; check that its folder exists";
        return false;
    }
    return true;
}

}  // namespace runner
