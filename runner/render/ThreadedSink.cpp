#include "runner/render/ThreadedSink.h"

namespace runner {

ThreadedSink::ThreadedSink(std::unique_ptr<FrameSink> sink, std::size_t depth)
    : sink_(std::move(sink)), pictures_(depth) {}

ThreadedSink::~ThreadedSink() {
    abandoned_ = true;
    stop();
}

void ThreadedSink::stop() {
    pictures_.close();
    if (writer_.joinable()) writer_.join();
}

bool ThreadedSink::open() {
    if (!sink_->open()) return failWithSinkError();
    writer_ = std::thread(&ThreadedSink::writeAll, this);
    return true;
}

void ThreadedSink::writeAll() {
    while (auto item = pictures_.pop()) {
        if (abandoned_) return;
        if (!sink_->write(std::move(item->picture), item->number, item->seconds)) {
            failed_ = true;
            // Refuses the producer's next picture, which then reports this failure.
            pictures_.close();
            return;
        }
    }
}

bool ThreadedSink::write(std::vector<std::uint8_t> picture, int number, double seconds) {
    // Only the writer closes the queue while pictures are still being written, and only after
    // a failure; the sink's message is complete by then.
    if (!pictures_.push({std::move(picture), number, seconds})) {
        stop();
        return failWithSinkError();
    }
    return true;
}

bool ThreadedSink::finish() {
    stop();
    if (failed_ || !sink_->finish()) return failWithSinkError();
    return true;
}

bool ThreadedSink::failWithSinkError() {
    error_ = sink_->error();
    return false;
}

}  // namespace runner
