// Writes to a frame sink on a thread of its own, so that conversion and encoding run beside the
// GL work; a few pictures wait in between at most. A failure of the writer shows at the next
// write() or at finish(), with the wrapped sink's message.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "runner/render/BoundedQueue.h"
#include "runner/render/FrameSink.h"

namespace runner {

class ThreadedSink : public FrameSink {
public:
    ThreadedSink(std::unique_ptr<FrameSink> sink, std::size_t depth);
    // Stops the writer and drops the pictures still waiting; an unfinished output is removed
    // by the wrapped sink.
    ~ThreadedSink() override;
    ThreadedSink(const ThreadedSink&) = delete;
    ThreadedSink& operator=(const ThreadedSink&) = delete;

    // Opens the wrapped sink on the calling thread, then starts the writer.
    bool open() override;
    bool write(std::vector<std::uint8_t> picture, int number, double seconds) override;
    // Writes what is waiting, then completes the output on the calling thread.
    bool finish() override;
    std::string target() const override { return sink_->target(); }

private:
    struct NumberedPicture {
        std::vector<std::uint8_t> picture;
        int number;
        double seconds;
    };

    void writeAll();
    void stop();
    bool failWithSinkError();

    std::unique_ptr<FrameSink> sink_;
    BoundedQueue<NumberedPicture> pictures_;
    std::thread writer_;
    std::atomic<bool> abandoned_ = false;
    bool failed_ = false;
};

}  // namespace runner
