// Reads a frame source on a thread of its own, a few pictures ahead of the render, so that
// decoding and conversion run beside the GL work. The wrapped source must not touch GL.
#pragma once

#include <memory>
#include <thread>

#include "runner/render/BoundedQueue.h"
#include "runner/render/FrameSource.h"

namespace runner {

class ThreadedSource : public FrameSource {
public:
    // Starts reading at once; `depth` pictures are held ready at most.
    ThreadedSource(std::unique_ptr<FrameSource> source, std::size_t depth);
    // Stops the reader, also in the middle of the input.
    ~ThreadedSource() override;
    ThreadedSource(const ThreadedSource&) = delete;
    ThreadedSource& operator=(const ThreadedSource&) = delete;

    std::optional<SourceFrame> next() override;
    double framesPerSecond() const override { return framesPerSecond_; }
    int frameCount() const override { return frameCount_; }

private:
    void read();

    std::unique_ptr<FrameSource> source_;
    double framesPerSecond_;
    int frameCount_;
    BoundedQueue<SourceFrame> frames_;
    std::thread reader_;
};

}  // namespace runner
