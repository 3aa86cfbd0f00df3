/*
 * Turns one Name=Value argument into a parameter index and the float to send for it. resolve
 * splits the text, looks the parameter up by its exact name and passes the value text to
 * optionValue or rangeValue, depending on the parameter's type. A step that fails writes its
 * message to error and returns nullopt. For an unknown name the message suggests the nearest names
 * by edit distance.
 */
#include "runner/host/ParameterSetting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "runner/host/CommandLine.h"

namespace runner {

namespace {

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "0.5x" leaves stop short of end
    // and is refused. A leading space or plus sign is refused as well.
    if (status != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> optionValue(const ParameterDescription& parameter, std::string_view text,
                                 std::string& error) {
    const auto& labels = parameter.optionLabels;
    const auto label = std::find(labels.begin(), labels.end(), text);
    std::optional<std::size_t> element;
    // Labels are tried before indices: if the first option is labelled "2", the text "2" picks
    // that one and not the third option.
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
    // The range test is negated as a whole so that NaN, which from_chars can produce from "nan",
    // fails the comparisons and is refused.
    if (!value || !(*value >= parameter.minimum && *value <= parameter.maximum)) {
        error = "\"" + std::string(text) + "\" is not a number from " +
                shortNumber(parameter.minimum) + " to " + shortNumber(parameter.maximum) + " for " +
                parameter.name;
        return std::nullopt;
    }
    return value;
}

// Edits (insertions, deletions, substitutions) between two names, ignoring case.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the Levenshtein table is enough: after pass i, row[j] is the distance from the
    // first i characters of a to the first j of b. It starts as 0, 1, 2 and so on, the insertions
    // needed from an empty text. "blur" against "Blue" ends at 1, for the last letter.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is overwritten, because the next column needs the previous row's
            // value as its diagonal.
            const std::size_t above = row[j];
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes, hence the casts.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The three parameter names nearest to `name`, nearest first.
std::string closestNames(std::string_view name,
                         const std::vector<ParameterDescription>& parameters) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const ParameterDescription& parameter : parameters)
        ranked.emplace_back(editDistance(name, parameter.name), parameter.name);
    // The stable sort keeps names at equal distance in the plugin's own order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string list;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
        list += (i ? ", " : "") + ranked[i].second;
    return list;
}

}  // namespace

std::optional<ParameterSetting> ParameterSetting::resolve(
    std::string_view assignment, const std::vector<ParameterDescription>& parameters,
    std::string& error) {
    // Only the first equals sign splits, so "A=b=c" gives the name "A" and the text "b=c".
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
        error = "the plugin has no parameter named \"" + std::string(name) +
                "\"; closest: " + closestNames(name, parameters) +
                " (--list-params lists them all)";
        return std::nullopt;
    }
    const std::optional<float> value = found->type == ffgl::kParamOption
                                           ? optionValue(*found, text, error)
                                           : rangeValue(*found, text, error);
    if (!value) return std::nullopt;
    return ParameterSetting{static_cast<FFUInt32>(found - parameters.begin()), *value};
}

}  // namespace runner
