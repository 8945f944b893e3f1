#include "platform/Library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/LastError.h"
#include "platform/Paths.h"

namespace {

inline constexpr std::u16string_view kWindowsModuleSuffix = u".dll";
inline constexpr std::u16string_view kModuleSuffix = u".so";
inline constexpr WCHAR kSeparator = u'\\';
inline constexpr DWORD kFirstPathGuess = 260;
inline constexpr DWORD kMaxPathUnits = 32768;

HMODULE Fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const std::u16string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        const char16_t ch = tail[i] >= u'A' && tail[i] <= u'Z' ? static_cast<char16_t>(tail[i] - u'A' + u'a') : tail[i];
        if (ch != suffix[i])
            return false;
    }
    return true;
}

// The Windows path of the running program.
bool ProgramPath(std::u16string* path)
{
    for (DWORD size = kFirstPathGuess; size <= kMaxPathUnits; size *= 2) {
        path->assign(size, u'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path->data(), size);
        if (length == 0)
            return false;
        if (length < size) {
            path->resize(length);
            return true;
        }
    }
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

std::u16string_view FolderOf(std::u16string_view path)
{
    const size_t separator = path.rfind(kSeparator);
    return separator == std::u16string_view::npos ? std::u16string_view() : path.substr(0, separator);
}

std::string PosixFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool FullPath(const std::u16string& path, std::u16string* full)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return false;
    full->assign(needed, u'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full->data(), nullptr);
    if (length == 0 || length >= needed)
        return false;
    full->resize(length);
    return true;
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR fileName, void* file, DWORD flags)
{
    if (!fileName || !*fileName || file || flags != LOAD_LIBRARY_SEARCH_APPLICATION_DIR)
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string program;
    if (!ProgramPath(&program))
        return nullptr;
    const std::u16string appFolder(FolderOf(program));
    std::string appPosix;
    if (!WindowsPathToPosix(appFolder, &appPosix))
        return nullptr;

    const std::u16string_view name(fileName);
    const bool bare = name.find_first_of(u"\\/") == std::u16string_view::npos;
    std::u16string full;
    if (!FullPath(bare ? appFolder + kSeparator + std::u16string(name) : std::u16string(name), &full))
        return nullptr;
    if (EndsWithIgnoringCase(full, kWindowsModuleSuffix))
        full.replace(full.size() - kWindowsModuleSuffix.size(), kWindowsModuleSuffix.size(), kModuleSuffix);

    // The folder is compared once the name is resolved, so that neither "..", a separator nor a
    // drive or share can lead out of the application folder.
    std::string posix;
    if (!WindowsPathToPosix(full, &posix))
        return Fail(ERROR_MOD_NOT_FOUND);
    if (PosixFolderOf(posix) != appPosix)
        return Fail(ERROR_ACCESS_DENIED);
    struct stat status {};
    if (stat(posix.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return Fail(ERROR_MOD_NOT_FOUND);
    // RTLD_NODELETE: code of a module may be referred to by objects and function pointers that outlive
    // any count of its users.
    void* handle = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return Fail(ERROR_BAD_EXE_FORMAT);
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (!module || !name) {
        SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = dlsym(reinterpret_cast<void*>(module), name);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
