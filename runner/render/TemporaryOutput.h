// A hidden file or folder the renderer writes its output into before moving it under the output's
// name. It is made with a name no other run uses, in the destination's own folder so that the
// move never crosses a filesystem, and removed by the destructor unless it was moved into place.
// While it exists it is also listed where a crash or a second interrupt can remove it
// (removeAllTemporaryOutputs).
#pragma once

#include <filesystem>
#include <string>

namespace runner {

class TemporaryOutput {
public:
    TemporaryOutput() = default;
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    // A new empty file beside `destination`: ".NAME.XXXXXX.partial" in its folder. False with
    // `error` when that folder cannot be written.
    bool createFileBeside(const std::filesystem::path& destination, std::string& error);
    // A new empty folder ".pulsetrail-frames-XXXXXX" inside `folder`, which must exist.
    bool createFolderIn(const std::filesystem::path& folder, std::string& error);
    // Moves the file onto `destination`, replacing what is there; afterwards there is nothing
    // left to remove. False with `error` on failure, the file then still being removed later.
    bool moveFileTo(const std::filesystem::path& destination, std::string& error);
    // Removes the file or the folder with what it holds.
    void remove();

    const std::filesystem::path& path() const { return path_; }

private:
    void track(const std::filesystem::path& path);
    void untrack();

    std::filesystem::path path_;
    int slot_ = -1;
};

// Removes every temporary output that still exists, with calls a signal handler may make; for a
// process that is about to end without running its destructors.
void removeAllTemporaryOutputs();

}  // namespace runner
