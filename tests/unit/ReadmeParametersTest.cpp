// The README's parameter table says what the parameter table says: every parameter in the order the
// host sees it, with its group, range or options, registered default and help text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "effect/Pulsetrail.h"
#include "effect/PulsetrailParameters.h"

namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string joined(std::span<const std::string_view> labels) {
    std::string text;
    for (const std::string_view label : labels)
        text += (text.empty() ? "" : " / ") + std::string(label);
    return text;
}

// The table as the README must show it.
std::string tableFromParameters() {
    const Pulsetrail effect;
    std::string table =
        "| # | name | group | range | default | what it does |\n|---|---|---|---|---|---|\n";
    for (FFUInt32 i = 0; i < effect.GetNumParams(); ++i) {
        const ffglqs::Param* param = effect.GetParamInfo(i);
        const framework::ParameterRow* row = pulsetrail::findParameter(param->GetName());
        if (row == nullptr) return "no row for " + param->GetName();
        const auto defaultIndex = static_cast<std::size_t>(param->GetDefault());
        table += "| " + std::to_string(i) + " | `" + param->GetName() + "` | " +
                 std::string(framework::groupName(row->group)) + " | " +
                 (row->IsOption() ? joined(row->options)
                                  : number(row->minimum) + " to " + number(row->maximum)) +
                 " | " +
                 (row->IsOption() ? std::string(row->options[defaultIndex])
                                  : number(param->GetDefault())) +
                 " | " + std::string(row->help) + " |\n";
    }
    return table;
}

// The table lines under the README's "## Parameters" heading.
std::string tableInReadme() {
    std::ifstream readme(PULSETRAIL_SOURCE_DIR "/README.md");
    std::string line, table;
    bool inSection = false;
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Parameters";
        if (inSection && line.rfind("|", 0) == 0) table += line + "\n";
    }
    return table;
}

TEST(ReadmeParametersTest, TheReadmeTableIsTheParameterTable) {
    EXPECT_EQ(tableInReadme(), tableFromParameters());
}

}  // namespace
