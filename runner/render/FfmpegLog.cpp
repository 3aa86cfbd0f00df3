/*
 * Gives FFmpeg a log callback that writes to standard error, and turns its error codes into text.
 * The shown level is atomic, so it can change while other threads log; the lock covers the line
 * state carried from one call to the next.
 */
#include "runner/render/FfmpegLog.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace runner {

namespace {

std::atomic<int> shownLevel = AV_LOG_WARNING;
std::mutex lineLock;

void printFfmpegLine(void* context, int level, const char* format, va_list arguments) {
    // FFmpeg's levels rise as messages matter less, and AV_LOG_QUIET lies below them all, so it
    // drops even the gravest.
    if (level > shownLevel.load()) return;
    const std::lock_guard<std::mutex> guard(lineLock);
    // FFmpeg builds a line from several calls; its prefix is printed at the start of each.
    static int printPrefix = 1;
    static bool lineStart = true;
    char text[1024];
    av_log_format_line2(context, level, format, arguments, text, sizeof text, &printPrefix);
    // An empty text has no last character to look at below.
    if (text[0] == '\0') return;
    std::fprintf(stderr, "%s%s", lineStart ? "ffmpeg: " : "", text);
    const std::string_view written(text);
    lineStart = written.back() == '\n';
}

}  // namespace

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void routeFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&printFfmpegLine); });
}

void setFfmpegLogQuiet(bool quiet) {
    shownLevel = quiet ? AV_LOG_QUIET : AV_LOG_WARNING;
}

}  // namespace runner
