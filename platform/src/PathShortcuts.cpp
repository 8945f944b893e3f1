#include "PathShortcuts.h"

#include <algorithm>

namespace PLATFORM {
namespace {

inline constexpr char kPosixSeparator = '/';
inline constexpr char kWindowsSeparator = '\\';
inline constexpr char kDriveColon = ':';
inline constexpr char kDot = '.';
inline constexpr char kFirstPrintable = 0x20;
inline constexpr char16_t kAsciiLimit = 0x80;
inline constexpr size_t kDriveLength = 2;  // "C:"
// Characters a POSIX name spells otherwise in its Windows form.
inline constexpr std::string_view kEscapedInWindows = "\"*:<>?\\|";

bool IsAsciiLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

template <typename Char>
bool IsDotName(std::basic_string_view<Char> name)
{
    return (name.size() == 1 || name.size() == 2) &&
           std::all_of(name.begin(), name.end(), [](Char ch) { return ch == kDot; });
}

// Names after each separator: none empty, none "." or "..", and each character passes.
template <typename Char, typename Passes>
bool HasPlainNames(std::basic_string_view<Char> path, Char separator, Passes passes)
{
    if (path.size() < 2 || path.front() != separator || path.back() == separator)
        return false;
    size_t start = 1;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != separator) {
            if (!passes(path[i]))
                return false;
            continue;
        }
        const std::basic_string_view<Char> name = path.substr(start, i - start);
        if (name.empty() || IsDotName(name))
            return false;
        start = i + 1;
    }
    return true;
}

bool PlainInPosixName(char ch)
{
    return ch >= kFirstPrintable && static_cast<unsigned char>(ch) < kAsciiLimit &&
           kEscapedInWindows.find(ch) == std::string_view::npos;
}

bool PlainInWindowsName(char16_t ch)
{
    return ch >= kFirstPrintable && ch < kAsciiLimit && ch != kPosixSeparator;
}

bool IsShareRoot(const std::u16string& root)
{
    return root.size() > kDriveLength && root[0] == kWindowsSeparator;
}

}  // namespace

bool ShortPosixToWindows(std::string_view posixPath, const PathMounts& mounts, std::u16string* windowsPath)
{
    if (!HasPlainNames(posixPath, kPosixSeparator, PlainInPosixName))
        return false;
    const PathMount* mount = mounts.FindPosixRoot(posixPath);
    if (!mount)
        return false;
    const std::string_view rest = posixPath.substr(mount->posixRoot.size());
    // A drive's own root is written "C:\", a share's without the backslash.
    const bool rootSeparator = rest.empty() && !IsShareRoot(mount->root);
    std::u16string windows(mount->root.size() + rest.size() + (rootSeparator ? 1 : 0), kWindowsSeparator);
    const auto tail = std::copy(mount->root.begin(), mount->root.end(), windows.begin());
    std::transform(rest.begin(), rest.end(), tail, [](char ch) {
        return ch == kPosixSeparator ? char16_t{kWindowsSeparator} : static_cast<char16_t>(ch);
    });
    *windowsPath = std::move(windows);
    return true;
}

bool ShortWindowsToExactPosix(std::u16string_view windowsPath, const PathMounts& mounts, std::string* posixPath)
{
    if (windowsPath.size() <= kDriveLength || !IsAsciiLetter(windowsPath[0]) || windowsPath[1] != kDriveColon)
        return false;
    const std::u16string_view rest = windowsPath.substr(kDriveLength);
    if (!HasPlainNames(rest, char16_t{kWindowsSeparator}, PlainInWindowsName))
        return false;
    const PathMount* mount = mounts.FindWindowsRoot(windowsPath.substr(0, kDriveLength));
    if (!mount)
        return false;
    std::string posix(mount->posixRoot.size() + rest.size(), kPosixSeparator);
    const auto tail = std::copy(mount->posixRoot.begin(), mount->posixRoot.end(), posix.begin());
    std::transform(rest.begin(), rest.end(), tail,
                   [](char16_t ch) { return ch == kWindowsSeparator ? kPosixSeparator : static_cast<char>(ch); });
    *posixPath = std::move(posix);
    return true;
}

}  // namespace PLATFORM
