// The user's Documents folder, and the separator the file system joins folder names with.
#pragma once

#include <string>

#include "platform/Environment.h"

namespace platform {

#if defined(_WIN32)
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

// The Documents folder as UTF-8, without a trailing separator; empty when it cannot be found. On
// Windows the shell's answer; elsewhere XDG_DOCUMENTS_DIR when set, else $HOME/Documents, both
// read through `environment`.
std::string documentsFolder(const EnvironmentLookup& environment);

}  // namespace platform
