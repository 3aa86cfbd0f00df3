/*
 * Creates uniquely named temporary files and folders and records them in two places: the owning
 * object, whose destructor deletes them, and a fixed table of slots that a signal handler can
 * walk. Creation leads to track(), which publishes the absolute name in a slot; a successful move
 * or a removal leads to untrack(), which frees the slot. The table uses plain characters and
 * atomics because a handler may interrupt a thread at any point.
 */
#include "runner/render/TemporaryOutput.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace runner {

namespace {

// The temporary outputs that exist, as plain characters a signal handler can read. A render has
// at most a couple; a slot is published by `used` after its name is written.
struct Slot {
    // Taken by compare-and-swap, so that two threads never write their names into the same slot.
    std::atomic<bool> claimed = false;
    // Set once the name is whole.
    std::atomic<bool> used = false;
    bool folder = false;
    char name[4096] = {};
};
std::array<Slot, 8> slots;

// Answers the slot's index, or -1 when the name and its terminator do not fit or the slots are all
// taken; the output is then removed by its owner alone.
int publish(const std::filesystem::path& path, bool folder) {
    const std::string& text = path.native();
    if (text.size() >= sizeof(Slot::name)) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        bool expected = false;
        if (!slots[i].claimed.compare_exchange_strong(expected, true)) continue;
        std::memcpy(slots[i].name, text.c_str(), text.size() + 1);
        slots[i].folder = folder;
        // Pairs with the acquire load in removeAllTemporaryOutputs(): a handler that sees this
        // flag also sees the whole name and the folder mark.
        slots[i].used.store(true, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

// Only calls a signal handler may make: no allocation, no locks. Our folders hold plain files.
void removeNow(const char* name, bool folder) {
    if (!folder) {
        unlink(name);
        return;
    }
    const int descriptor = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        alignas(dirent64) char buffer[4096];
        for (;;) {
            // Fills the buffer on the stack, where opendir() would allocate; 0 means the end of
            // the folder and a negative value an error.
            const ssize_t length = getdents64(descriptor, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t offset = 0; offset < length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                // Entries vary in length, so each one tells how far the next lies.
                offset += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    unlinkat(descriptor, entry->d_name, 0);
            }
        }
        close(descriptor);
    }
    rmdir(name);
}

std::string randomLetters() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    // The array's 63 bytes include the terminating zero, which leaves indexes 0 to 61 for the
    // letters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters(6, ' ');
    for (char& letter : letters) letter = kLetters[pick(generator)];
    return letters;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    // A bare name such as "out.mp4" has no parent path and lies in the current folder.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

TemporaryOutput::~TemporaryOutput() {
    remove();
}

void TemporaryOutput::track(const std::filesystem::path& path) {
    path_ = path;
    slot_ = publish(std::filesystem::absolute(path), std::filesystem::is_directory(path));
}

void TemporaryOutput::untrack() {
    if (slot_ >= 0) {
        // Cleared before the claim is given up; the other way round, another thread could be
        // rewriting the name while it still counts as whole.
        slots[static_cast<std::size_t>(slot_)].used = false;
        slots[static_cast<std::size_t>(slot_)].claimed = false;
    }
    slot_ = -1;
    path_.clear();
}

bool TemporaryOutput::createFileBeside(const std::filesystem::path& destination,
                                       std::string& error) {
    const std::filesystem::path folder = folderOf(destination);
    // Unlike mkstemp's, the file gets the permissions the user's umask gives new files.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name =
            folder / ("." + destination.filename().string() + "." + randomLetters() + ".partial");
        // O_EXCL refuses a name that exists, so EEXIST leads to another draw of letters; other
        // errors end the attempts.
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                    S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
        if (descriptor >= 0) {
            close(descriptor);
            track(name);
            return true;
        }
        if (errno != EEXIST) {
            error = std::string(std::strerror(errno)) +
                    "; check that the folder exists and can be written";
            return false;
        }
    }
    error = "no free temporary name in \"" + folder.string() + "\"";
    return false;
}

bool TemporaryOutput::createFolderIn(const std::filesystem::path& folder, std::string& error) {
    std::string name = (folder / ".pulsetrail-frames-XXXXXX").string();
    // Replaces the X characters in place, so `name` holds the real folder name afterwards.
    if (mkdtemp(name.data()) == nullptr) {
        error =
            std::string(std::strerror(errno)) + "; check that the folder exists and can be written";
        return false;
    }
    track(name);
    return true;
}

bool TemporaryOutput::moveFileTo(const std::filesystem::path& destination, std::string& error) {
    std::error_code failure;
    std::filesystem::rename(path_, destination, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    untrack();
    return true;
}

void TemporaryOutput::remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Comes after the deletion, so that a signal in between still finds the name in its slot.
    untrack();
}

void removeAllTemporaryOutputs() {
    for (Slot& slot : slots)
        if (slot.used.load(std::memory_order_acquire)) removeNow(slot.name, slot.folder);
}

}  // namespace runner
