// Where the performance log looks for its switch file "perf_on" and writes "perf.log": the family's
// folder "ZavFX" under the user's Documents, in a fixed order of candidates.
#pragma once

#include <string>
#include <vector>

#include "platform/Environment.h"

namespace pipeline {

// The candidate folders, each ending in the folder separator, in this order: the Documents folder
// followed by "ZavFX", then the values of OneDrive, USERPROFILE and PUBLIC each followed by
// "Documents" and "ZavFX". A source that is missing or empty adds nothing.
std::vector<std::string> perfLogFolders(const platform::EnvironmentLookup& environment);

}  // namespace pipeline
