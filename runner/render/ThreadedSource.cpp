#include "runner/render/ThreadedSource.h"

namespace runner {

ThreadedSource::ThreadedSource(std::unique_ptr<FrameSource> source, std::size_t depth)
    : source_(std::move(source)),
      framesPerSecond_(source_->framesPerSecond()),
      frameCount_(source_->frameCount()),
      pictures_(depth),
      reader_(&ThreadedSource::read, this) {}

ThreadedSource::~ThreadedSource() {
    pictures_.close();
    reader_.join();
}

void ThreadedSource::read() {
    while (auto picture = source_->next())
        if (!pictures_.push(std::move(*picture))) return;
    // The source's error is set before the close, which the consumer sees after its last pop.
    pictures_.close();
}

std::optional<std::vector<std::uint8_t>> ThreadedSource::next() {
    auto picture = pictures_.pop();
    if (!picture) error_ = source_->error();
    return picture;
}

}  // namespace runner
