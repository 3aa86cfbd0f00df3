/*
 * Lists a folder's PNG files once, then opens a new reader for each one and takes a single frame
 * from it. Reading the size and pulling frames both rely on the list that open() makes. The output
 * size is handed to each reader before its frame is read.
 */
#include "runner/render/ImageFolderSource.h"

#include <algorithm>

namespace runner {

bool ImageFolderSource::open(const std::filesystem::path& folder, const ReadSettings& settings) {
    settings_ = settings;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files_.push_back(entry.path());
    }
    // A directory is listed in no fixed order. Paths sort as text, so "10.png" comes before
    // "2.png" but after "02.png".
    std::sort(files_.begin(), files_.end());
    if (failure || files_.empty()) {
        error_ = "cannot read \"" + folder.string() +
                 "\": the folder holds no .png files; give a folder of PNG pictures, a video "
                 "or a numbered picture pattern such as frames/%04d.png";
        return false;
    }
    return true;
}

bool ImageFolderSource::readSize(std::uint32_t& width, std::uint32_t& height) {
    // A reader of its own leaves nextFile_ alone, so the first picture is still delivered as a
    // frame.
    VideoReader first;
    if (!first.open(files_.front().string(), settings_)) {
        error_ = first.error();
        return false;
    }
    width = first.width();
    height = first.height();
    return true;
}

void ImageFolderSource::setOutputSize(std::uint32_t width, std::uint32_t height) {
    width_ = width;
    height_ = height;
}

std::optional<SourceFrame> ImageFolderSource::next() {
    if (nextFile_ >= files_.size()) return std::nullopt;
    VideoReader picture;
    // The index moves on even when the file fails to open.
    if (!picture.open(files_[nextFile_++].string(), settings_)) {
        error_ = picture.error();
        return std::nullopt;
    }
    picture.setOutputSize(width_, height_);
    auto frame = picture.next();
    if (!frame) error_ = picture.error();
    return frame;
}

}  // namespace runner
