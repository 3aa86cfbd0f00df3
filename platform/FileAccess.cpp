/*
 * Checks for entries and appends text through the C runtime, on Windows by way of its
 * wide-character calls so that UTF-8 paths keep their characters.
 */
#include "platform/FileAccess.h"

#include <cstdio>

#if defined(_WIN32)
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace platform {

namespace {

#if defined(_WIN32)

// UTF-16 for the file system; a path that is not valid UTF-8 is read in the ANSI code page.
std::wstring widePath(const std::string& path) {
    UINT codePage = CP_UTF8;
    // The flag makes an invalid sequence fail with 0 instead of being replaced, which is what
    // triggers the fallback below.
    int chars = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
    if (chars == 0) {
        codePage = CP_ACP;
        chars = MultiByteToWideChar(codePage, 0, path.c_str(), -1, nullptr, 0);
    }
    // An empty path counts 1, the terminator alone. It and a failed conversion both give an empty
    // string, which the callers take as failure.
    if (chars <= 1) return {};
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(codePage, 0, path.c_str(), -1, wide.data(), chars);
    wide.resize(static_cast<size_t>(chars - 1));
    return wide;
}

std::FILE* openForAppend(const std::string& path) {
    const std::wstring wide = widePath(path);
    return wide.empty() ? nullptr : _wfopen(wide.c_str(), L"ab");
}

#else

std::FILE* openForAppend(const std::string& path) {
    return std::fopen(path.c_str(), "ab");
}

#endif

}  // namespace

bool fileExists(const std::string& path) {
#if defined(_WIN32)
    const std::wstring wide = widePath(path);
    struct _stat64 status;
    return !wide.empty() && _wstat64(wide.c_str(), &status) == 0;
#else
    struct stat status;
    return stat(path.c_str(), &status) == 0;
#endif
}

bool appendToFile(const std::string& path, std::string_view text) {
    std::FILE* file = openForAppend(path);
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed whatever fwrite gave, so the handle is not leaked. Closing also flushes,
    // so a failure here means that buffered text may be lost.
    return std::fclose(file) == 0 && written;
}

}  // namespace platform
