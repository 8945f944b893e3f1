#include "platform/Module.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/LastError.h"
#include "platform/Paths.h"

namespace {

inline constexpr char kOwnProgram[] = "/proc/self/exe";
inline constexpr size_t kFirstGuess = 256;

bool ProgramPath(std::string* path)
{
    path->assign(kFirstGuess, '\0');
    for (;;) {
        const ssize_t length = readlink(kOwnProgram, path->data(), path->size());
        if (length < 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        if (static_cast<size_t>(length) < path->size()) {
            path->resize(static_cast<size_t>(length));
            return true;
        }
        path->resize(path->size() * 2);
    }
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (module) {
        SetLastError(ERROR_MOD_NOT_FOUND);  // only the running program is known so far
        return 0;
    }
    std::string posix;
    if (!fileName || size == 0 || !ProgramPath(&posix)) {
        if (!fileName || size == 0)
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string windows = PosixPathToWindows(posix);
    if (windows.size() < size) {
        std::memcpy(fileName, windows.c_str(), (windows.size() + 1) * sizeof(WCHAR));
        return static_cast<DWORD>(windows.size());
    }
    std::memcpy(fileName, windows.data(), (size - 1) * sizeof(WCHAR));
    fileName[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
