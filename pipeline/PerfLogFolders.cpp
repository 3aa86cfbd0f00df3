/*
 * Joins path strings without testing whether a folder exists; PerfSwitch probes the results in the
 * order they are returned.
 */
#include "pipeline/PerfLogFolders.h"

#include "platform/DocumentsFolder.h"

namespace pipeline {

std::vector<std::string> perfLogFolders(const platform::EnvironmentLookup& environment) {
    const std::string separator(1, platform::kFolderSeparator);
    const std::string family = "ZavFX" + separator;
    std::vector<std::string> folders;
    if (const std::string documents = platform::documentsFolder(environment); !documents.empty())
        folders.push_back(documents + separator + family);
    for (const char* variable : {"OneDrive", "USERPROFILE", "PUBLIC"}) {
        const std::optional<std::string> value = environment(variable);
        // Duplicates are kept: when the Documents folder is the one under USERPROFILE, the same
        // path appears twice.
        if (value && !value->empty())
            folders.push_back(*value + separator + "Documents" + separator + family);
    }
    return folders;
}

}  // namespace pipeline
