/*
 * Keeps a render from writing over its own input, and over other files unless that is allowed. The
 * files the input is read from become a set of identities, and the existing output files are
 * looked up in it.
 */
#include "runner/render/OutputCheck.h"

#include <sys/stat.h>

#include <set>
#include <utility>

namespace runner {

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

// stat follows links, so a file and a link to it give the same device and inode pair although
// their paths differ.
bool identify(const std::filesystem::path& path, FileIdentity& identity) {
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0) return false;
    identity = {status.st_dev, status.st_ino};
    return true;
}

// The files the input is read from: a folder's files, a numbered pattern's folder's files, or
// the one file.
std::set<FileIdentity> inputFiles(const std::string& input) {
    std::set<FileIdentity> files;
    if (input.empty()) return files;
    const std::filesystem::path path = input;
    std::error_code failure;
    std::filesystem::path folder;
    if (std::filesystem::is_directory(path, failure))
        folder = path;
    else if (input.find('%') != std::string::npos)
        folder = path.has_parent_path() ? path.parent_path() : ".";
    FileIdentity identity;
    if (folder.empty()) {
        if (identify(path, identity)) files.insert(identity);
        return files;
    }
    // The whole folder counts as input, whatever the pattern would match: "in/%04d.png" protects
    // all files directly in "in". A folder that cannot be opened gives an empty set.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
        if (identify(entry.path(), identity)) files.insert(identity);
    return files;
}

}  // namespace

std::string refuseReplacing(const std::vector<std::filesystem::path>& existing,
                            const std::string& input, bool overwrite) {
    if (existing.empty()) return {};
    const std::set<FileIdentity> inputs = inputFiles(input);
    for (const std::filesystem::path& file : existing) {
        FileIdentity identity;
        if (identify(file, identity) && inputs.count(identity))
            return "the output \"" + file.string() + "\" is the input; name another output";
    }
    // This comes after the input check, so `overwrite` cannot permit replacing the input.
    if (overwrite) return {};
    return "\"" + existing.front().string() + "\" exists" +
           (existing.size() > 1 ? " (and " + std::to_string(existing.size() - 1) + " more)" : "") +
           "; give -y (--overwrite) to replace it";
}

}  // namespace runner
