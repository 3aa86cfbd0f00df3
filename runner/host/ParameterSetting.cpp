#include "runner/host/ParameterSetting.h"

#include <algorithm>
#include <charconv>

namespace runner {

namespace {

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    if (status != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> optionValue(const ParameterDescription& parameter, std::string_view text,
                                 std::string& error) {
    const auto& labels = parameter.optionLabels;
    const auto label = std::find(labels.begin(), labels.end(), text);
    std::optional<std::size_t> element;
    if (label != labels.end()) {
        element = static_cast<std::size_t>(label - labels.begin());
    } else if (const auto index = parseWhole<std::size_t>(text); index && *index < labels.size()) {
        element = index;
    }
    if (!element) {
        error = "\"" + std::string(text) + "\" is not an option of " + parameter.name + " (";
        for (std::size_t i = 0; i < labels.size(); ++i)
            error += (i ? ", " : "") + std::to_string(i) + " \"" + labels[i] + "\"";
        error += ")";
        return std::nullopt;
    }
    return parameter.optionValues[*element];
}

std::optional<float> rangeValue(const ParameterDescription& parameter, std::string_view text,
                                std::string& error) {
    const std::optional<float> value = parseWhole<float>(text);
    if (!value || !(*value >= parameter.minimum && *value <= parameter.maximum)) {
        error = "\"" + std::string(text) + "\" is not a number from " +
                std::to_string(parameter.minimum) + " to " + std::to_string(parameter.maximum) +
                " for " + parameter.name;
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ParameterSetting> ParameterSetting::resolve(
    std::string_view assignment, const std::vector<ParameterDescription>& parameters,
    std::string& error) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        error = "\"" + std::string(assignment) + "\" is not of the form Name=Value";
        return std::nullopt;
    }
    const std::string_view name = assignment.substr(0, equals);
    const std::string_view text = assignment.substr(equals + 1);
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const ParameterDescription& p) { return p.name == name; });
    if (found == parameters.end()) {
        error = "the plugin has no parameter named \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const std::optional<float> value = found->type == ffgl::kParamOption
                                           ? optionValue(*found, text, error)
                                           : rangeValue(*found, text, error);
    if (!value) return std::nullopt;
    return ParameterSetting{static_cast<FFUInt32>(found - parameters.begin()), *value};
}

}  // namespace runner
