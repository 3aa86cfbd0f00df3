#include "runner/render/ThreadedSource.h"

namespace runner {

ThreadedSource::ThreadedSource(std::unique_ptr<FrameSource> source, std::size_t depth)
    : source_(std::move(source)),
      framesPerSecond_(source_->framesPerSecond()),
      frameCount_(source_->frameCount()),
      frames_(depth),
      reader_(&ThreadedSource::read, this) {}

ThreadedSource::~ThreadedSource() {
    frames_.close();
    reader_.join();
}

void ThreadedSource::read() {
    while (auto frame = source_->next())
        if (!frames_.push(std::move(*frame))) return;
    // The source's error and warning are set before the close, which the consumer sees after
    // its last pop.
    frames_.close();
}

std::optional<SourceFrame> ThreadedSource::next() {
    auto frame = frames_.pop();
    if (!frame) {
        error_ = source_->error();
        warning_ = source_->warning();
    }
    return frame;
}

}  // namespace runner
