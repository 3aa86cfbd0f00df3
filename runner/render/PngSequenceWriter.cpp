#include "runner/render/PngSequenceWriter.h"

#include <stdlib.h>

#include <cstdio>
#include <regex>

namespace runner {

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
    std::error_code ignored;
    if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ignored);
}

void PngSequenceWriter::setSize(std::uint32_t width, std::uint32_t height) {
    width_ = width;
    height_ = height;
}

bool PngSequenceWriter::open() {
    if (!std::regex_match(pattern_, std::regex("[^%]*%0?[0-9]*d[^%]*"))) {
        error_ = "cannot write \"" + target() +
                 "\": a PNG sequence needs one frame number pattern such as out/%04d.png, or "
                 "name a folder";
        return false;
    }
    std::error_code failure;
    const std::filesystem::path parent =
        std::filesystem::absolute(folder_, failure).lexically_normal().parent_path();
    std::filesystem::create_directories(parent, failure);
    std::string name = (parent / ".pulsetrail-frames-XXXXXX").string();
    if (failure || mkdtemp(name.data()) == nullptr) {
        error_ = "cannot write into \"" + parent.string() +
                 "\": check that the folder exists and can be written";
        return false;
    }
    temporary_ = name;
    return true;
}

bool PngSequenceWriter::write(std::vector<std::uint8_t> picture, int number, double) {
    std::vector<char> name(pattern_.size() + 32);
    std::snprintf(name.data(), name.size(), pattern_.c_str(), number);
    if (!writer_.write((temporary_ / name.data()).string(), picture, width_, height_)) {
        error_ = writer_.error();
        return false;
    }
    written_.emplace_back(name.data());
    return true;
}

bool PngSequenceWriter::finish() {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    for (const std::string& name : written_) {
        if (failure) break;
        std::filesystem::rename(temporary_ / name, folder_ / name, failure);
    }
    if (failure) {
        error_ = "cannot write into \"" + folder_.string() + "\": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace runner
