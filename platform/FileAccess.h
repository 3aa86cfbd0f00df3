// The two file-system operations of the diagnostics: whether an entry exists, and appending text
// to a file. Paths are UTF-8; neither operation ever creates a folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when the file system reports an entry (file or folder) at `path`.
bool fileExists(const std::string& path);

// Appends `text` to the file at `path`, made when missing, in binary mode; false when the file
// cannot be opened or written.
bool appendToFile(const std::string& path, std::string_view text);

}  // namespace platform
