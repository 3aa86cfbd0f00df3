// FFmpeg's own messages reach the standard error stream as lines of ours, "ffmpeg: ...", at the
// verbosity the user chose: its warnings and errors by default, nothing with --quiet, where our
// own messages say what went wrong. Readers and writers on different threads log at the same
// time, so the lines are written one at a time.
#pragma once

#include <string>

namespace runner {

// The text of an FFmpeg error code.
std::string ffmpegError(int code);

// Puts FFmpeg's log through ours; once per process, from any thread.
void routeFfmpegLog();
void setFfmpegLogQuiet(bool quiet);

}  // namespace runner
