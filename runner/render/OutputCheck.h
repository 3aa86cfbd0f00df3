// Whether a render may write its output over files that are already there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

// Why the output may not replace `existing` (the files it would write over), empty when it
// may: never when one of them is the input or one of its pictures, however named (links, other
// paths to it), and otherwise only when `overwrite` allows it.
std::string refuseReplacing(const std::vector<std::filesystem::path>& existing,
                            const std::string& input, bool overwrite);

}  // namespace runner
