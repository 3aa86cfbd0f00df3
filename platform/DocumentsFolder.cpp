/*
 * Finds the Documents folder, on Windows through a shell function resolved at run time and
 * elsewhere through the lookup passed in, and answers a failure with an empty string.
 */
#include "platform/DocumentsFolder.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

#if defined(_WIN32)

namespace {

using FolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

constexpr int kPersonalFolder = 5;  // the Documents folder
constexpr DWORD kCurrentPath = 0;

// SHGetFolderPathW, looked up once per process so that the plugin does not link the shell.
FolderPathFunction folderPathFunction() {
    // The static's initialiser runs once even with concurrent callers, and a failed lookup is kept
    // as null and not retried. The module stays loaded, which keeps the pointer valid.
    static const FolderPathFunction function = []() -> FolderPathFunction {
        HMODULE shell = LoadLibraryA("shell32.dll");
        if (shell == nullptr) return nullptr;
        return reinterpret_cast<FolderPathFunction>(
            reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathW")));
    }();
    return function;
}

std::string utf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A length of -1 makes the count include the terminator, so 0 means failure and 1 an empty
    // text.
    if (bytes <= 1) return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    // Drops the terminator that the second conversion wrote: "abc" needs 4 bytes and ends as 3.
    result.resize(static_cast<size_t>(bytes - 1));
    return result;
}

}  // namespace

std::string documentsFolder(const EnvironmentLookup&) {
    const FolderPathFunction folderPath = folderPathFunction();
    wchar_t path[MAX_PATH] = {};
    if (folderPath == nullptr ||
        folderPath(nullptr, kPersonalFolder, nullptr, kCurrentPath, path) != S_OK)
        return {};
    return utf8(path);
}

#else

std::string documentsFolder(const EnvironmentLookup& environment) {
    // A variable that is set but empty counts as missing and falls through to HOME.
    if (const auto documents = environment("XDG_DOCUMENTS_DIR"); documents && !documents->empty())
        return *documents;
    if (const auto home = environment("HOME"); home && !home->empty()) return *home + "/Documents";
    return {};
}

#endif

}  // namespace platform
