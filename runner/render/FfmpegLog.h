// FFmpeg's libraries print only their errors. The level is one process-wide value that readers
// and writers on different threads would otherwise set at the same time, so it is set once.
#pragma once

#include <string>

namespace runner {

void quietFfmpegLog();
// FFmpeg's text for one of its error codes.
std::string describeFfmpegError(int code);

}  // namespace runner
