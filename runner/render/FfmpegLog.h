// FFmpeg's libraries print only their errors. The level is one process-wide value that readers
// and writers on different threads would otherwise set at the same time, so it is set once.
#pragma once

namespace runner {

void quietFfmpegLog();

}  // namespace runner
