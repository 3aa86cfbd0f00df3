/*
 * Writes frames into a temporary folder inside the output folder and renames them into place at
 * the end, so existing frames stay untouched until finish(). The order is setSize() and open(),
 * then write() for each picture, then finish(). The names collected by write() tell finish() what
 * to move, and the destructor clears up whatever a render without a successful finish() leaves
 * behind.
 */
#include "runner/render/PngSequenceWriter.h"

#include <algorithm>
#include <cstdio>
#include <regex>

namespace runner {

// "out.png" counts as a pattern although it has no number, so open() refuses it with a message
// instead of making a folder of that name.
bool PngSequenceWriter::isPattern(const std::filesystem::path& path) {
    return path.filename().string().find('%') != std::string::npos || path.extension() == ".png";
}

PngSequenceWriter::PngSequenceWriter(const std::filesystem::path& output) {
    if (isPattern(output)) {
        folder_ = output.parent_path().empty() ? "." : output.parent_path();
        pattern_ = output.filename().string();
    } else {
        folder_ = output;
        pattern_ = "frame_%04d.png";
    }
}

PngSequenceWriter::~PngSequenceWriter() {
    // The temporary folder has to go first, since the output folder can only be removed once it is
    // empty.
    temporary_.remove();
    if (!finished_ && !createdFolder_.empty()) {
        // Only folders this writer made, and only while they are empty again.
        std::error_code ignored;
        // Goes from the output folder upwards. If only "a" existed before "a/b/c" was made, "c"
        // and then "b" are removed. A folder that still holds something cannot be removed, which
        // ends the loop.
        for (std::filesystem::path folder = std::filesystem::absolute(folder_, ignored);
             !folder.empty() && std::filesystem::remove(folder, ignored);
             folder = folder.parent_path()) {
            if (folder == createdFolder_) break;
        }
    }
}

void PngSequenceWriter::setSize(std::uint32_t width, std::uint32_t height) {
    width_ = width;
    height_ = height;
}

std::vector<std::filesystem::path> PngSequenceWriter::existingFrames() const {
    std::vector<std::filesystem::path> frames;
    const std::size_t percent = pattern_.find('%');
    const std::size_t number = pattern_.find('d', percent);
    if (percent == std::string::npos || number == std::string::npos) return frames;
    const std::string before = pattern_.substr(0, percent);
    const std::string after = pattern_.substr(number + 1);
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, failure)) {
        const std::string name = entry.path().filename().string();
        // At least one character must be left for the number: "frame_0007.png" leaves "0007",
        // while "frame_.png" is skipped. The number's width is not compared, so "frame_12345.png"
        // also counts for "frame_%04d.png".
        if (name.size() <= before.size() + after.size() || !name.starts_with(before) ||
            !name.ends_with(after))
            continue;
        const std::string digits =
            name.substr(before.size(), name.size() - before.size() - after.size());
        if (digits.find_first_not_of("0123456789") == std::string::npos)
            frames.push_back(entry.path());
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

bool PngSequenceWriter::open() {
    // write() hands the pattern to snprintf with a single int, so it may hold exactly one %d, with
    // an optional width, and no other conversion.
    if (!std::regex_match(pattern_, std::regex("[^%]*%0?[0-9]*d[^%]*"))) {
        error_ = "cannot write \"" + target() +
                 "\": a PNG sequence needs one frame number pattern such as out/%04d.png, or "
                 "name a folder";
        return false;
    }
    // The frames wait in a folder inside the output folder, so that moving them in never
    // crosses a filesystem.
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::absolute(folder_, failure);
    // Climbs to the first folder that exists, which leaves the outermost missing one in
    // createdFolder_. This must happen before create_directories(), after which nothing is
    // missing.
    for (std::filesystem::path missing = folder;
         !failure && !missing.empty() && !std::filesystem::exists(missing, failure);
         missing = missing.parent_path()) {
        // A root folder is its own parent, so without this the loop might not end.
        if (missing == missing.parent_path()) break;
        createdFolder_ = missing;
    }
    std::filesystem::create_directories(folder, failure);
    std::string why;
    if (failure || !temporary_.createFolderIn(folder, why)) {
        error_ = "cannot write into \"" + folder_.string() +
                 "\": " + (failure ? failure.message() : why);
        return false;
    }
    return true;
}

bool PngSequenceWriter::write(std::vector<std::uint8_t> picture, int number, double) {
    std::vector<char> name(pattern_.size() + 32);
    std::snprintf(name.data(), name.size(), pattern_.c_str(), number);
    if (!writer_.write((temporary_.path() / name.data()).string(), picture, width_, height_)) {
        error_ = writer_.error();
        return false;
    }
    // Noted only once the file is written, so finish() does not try to move a frame that failed.
    written_.emplace_back(name.data());
    return true;
}

bool PngSequenceWriter::finish() {
    std::error_code failure;
    // A rename replaces a file of the same name. The first failure stops the loop, and frames
    // moved before it stay in the output folder.
    for (const std::string& name : written_) {
        if (failure) break;
        std::filesystem::rename(temporary_.path() / name, folder_ / name, failure);
    }
    if (failure) {
        error_ = "cannot write into \"" + folder_.string() + "\": " + failure.message();
        return false;
    }
    finished_ = true;
    return true;
}

}  // namespace runner
