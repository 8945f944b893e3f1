/*
 * Puts a rooted path into long-path form: the root is checked on the path as given, the platform
 * normalises it, and the root of the result chooses the prefix. A path that fails a step throws,
 * and the boundary around the steps turns that into the returned code.
 */
#include "common/LongPath.h"

#include "Wordmill/frame/Boundary.h"
#include "common/PathUtil.h"
#include "platform/LastError.h"
#include "platform/Paths.h"
#include "wordmill/Error.h"

namespace {

[[noreturn]] void ThrowBadPath(std::u16string_view step, std::u16string_view path, int line)
{
    std::u16string context(step);
    context += path;
    throw CCP_Exception(kBadPath, context.c_str(), GetLastError(), false, line);
}

// The full path as the platform normalises it.
std::u16string FullPathOf(const CStringW& path)
{
    // Without a buffer the call returns the size including the closing NUL.
    const DWORD size = GetFullPathNameW(path.GetString(), 0, nullptr, nullptr);
    if (size == 0)
        ThrowBadPath(u"Normalizing path: ", path.view(), __LINE__);
    std::u16string full(size, u'\0');
    const DWORD length = GetFullPathNameW(path.GetString(), size, full.data(), nullptr);
    if (length == 0)
        ThrowBadPath(u"Normalizing path with length: ", path.view(), __LINE__);
    // A value above size is the buffer size needed, not a length, so full holds no path.
    if (length > size)
        ThrowBadPath(u"Normalizing path with invalid length: ", path.view(), __LINE__);
    full.resize(length);
    return full;
}

}  // namespace

std::u16string MakeUncLongPath(const std::u16string& path)
{
    return std::u16string(kLongUncPathPrefix) + path;
}

HRESULT AddLongPathPrefixTo(const CStringW& path, CStringW* result)
{
    if (!result)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        // Otherwise "x.txt" would be completed from the current folder and accepted.
        if (!HasFileSystemRoot(path))
            ThrowBadPath(u"Validating path format for: ", path.view(), __LINE__);
        const std::u16string full = FullPathOf(path);
        switch (FindPathRoot(full, false)) {
            case PathRootKind::Drive:
                *result = CStringW(std::u16string(kLongPathPrefix) + full);
                break;
            case PathRootKind::Share:
                // "\\?\C:\x" arrives here too, "?" read as server and "C:" as share; without this
                // test it would become "\\?\UNC\?\C:\x".
                if (full.starts_with(kLongPathPrefix) || full.starts_with(kDevicePathPrefix))
                    *result = CStringW(full);
                else
                    *result = CStringW(MakeUncLongPath(full.substr(kSharePathPrefix.size())));
                break;
            case PathRootKind::None:
                ThrowBadPath(u"Verifying path format for: ", full, __LINE__);
        }
        return S_OK;
    });
}
