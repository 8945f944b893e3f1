/*
 * Answers Windows shell, environment and drive queries from a POSIX system. Folder ids go through
 * a table of rules to a POSIX folder, found from user-dirs.dirs, the XDG variables, $HOME or a
 * fixed path, and the result is returned as a Windows path. Environment references are expanded
 * from the process environment, with absolute path lists rewritten in Windows form. The drive
 * queries read the current path mounts, where a drive is a mount whose root is a letter and a
 * colon.
 */
#include "platform/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PathMounts.h"
#include "PosixFile.h"
#include "TextHelpers.h"
#include "platform/CString.h"
#include "platform/LastError.h"
#include "platform/Paths.h"

// Scanned directly because getenv matches names by exact case.
extern char** environ;

namespace {

inline constexpr char kHomeVariable[] = "HOME";
inline constexpr char kUserDirsFile[] = "/user-dirs.dirs";
inline constexpr char kHomeReference[] = "$HOME";
inline constexpr size_t kMaxUserDirsFileBytes = size_t{64} * 1024;
inline constexpr char16_t kPercent = u'%';
inline constexpr char16_t kBackslash = u'\\';
inline constexpr char16_t kColon = u':';
inline constexpr char16_t kListSeparator = u';';
inline constexpr char kPosixListSeparator = ':';

// The XDG base folders, with the folder below $HOME that stands in for an unset variable.
struct BaseFolder {
    const char* variable;
    const char* belowHome;
};
inline constexpr BaseFolder kConfigHome = {"XDG_CONFIG_HOME", "/.config"};
inline constexpr BaseFolder kDataHome = {"XDG_DATA_HOME", "/.local/share"};
inline constexpr BaseFolder kCacheHome = {"XDG_CACHE_HOME", "/.cache"};

// How each meaningful folder is found: a user folder of user-dirs.dirs, a base folder and a folder
// below it, the home folder itself, or a fixed system folder.
enum class Source { UserDir, Base, Home, System };
struct FolderRule {
    int csidl;
    Source source;
    const char* name;      // the user-dirs.dirs variable, or the fixed system folder
    const char* fallback;  // below $HOME for a user folder; below the base folder for a base rule
    const BaseFolder* base;
};

// Searched by folder id; an id that is not listed makes the query fail. Several ids may share one
// folder, as the programs and start menu entries do.
constexpr FolderRule kFolderRules[] = {
    {CSIDL_PERSONAL, Source::UserDir, "XDG_DOCUMENTS_DIR", "/Documents", nullptr},
    {CSIDL_MYMUSIC, Source::UserDir, "XDG_MUSIC_DIR", "/Music", nullptr},
    {CSIDL_MYVIDEO, Source::UserDir, "XDG_VIDEOS_DIR", "/Videos", nullptr},
    {CSIDL_MYPICTURES, Source::UserDir, "XDG_PICTURES_DIR", "/Pictures", nullptr},
    {CSIDL_DESKTOPDIRECTORY, Source::UserDir, "XDG_DESKTOP_DIR", "/Desktop", nullptr},
    {CSIDL_TEMPLATES, Source::UserDir, "XDG_TEMPLATES_DIR", "/Templates", nullptr},
    {CSIDL_PROFILE, Source::Home, nullptr, nullptr, nullptr},
    {CSIDL_APPDATA, Source::Base, nullptr, "", &kConfigHome},
    {CSIDL_STARTUP, Source::Base, nullptr, "/autostart", &kConfigHome},
    {CSIDL_LOCAL_APPDATA, Source::Base, nullptr, "", &kDataHome},
    {CSIDL_PROGRAMS, Source::Base, nullptr, "/applications", &kDataHome},
    {CSIDL_STARTMENU, Source::Base, nullptr, "/applications", &kDataHome},
    {CSIDL_FONTS, Source::Base, nullptr, "/fonts", &kDataHome},
    {CSIDL_INTERNET_CACHE, Source::Base, nullptr, "", &kCacheHome},
    {CSIDL_COMMON_PROGRAMS, Source::System, "/usr/share/applications", nullptr, nullptr},
    {CSIDL_COMMON_STARTMENU, Source::System, "/usr/share/applications", nullptr, nullptr},
    {CSIDL_COMMON_STARTUP, Source::System, "/etc/xdg/autostart", nullptr, nullptr},
    {CSIDL_COMMON_APPDATA, Source::System, "/usr/share", nullptr, nullptr},
};

// An unset, empty or relative HOME counts as no home folder at all.
std::optional<std::string> Home()
{
    const char* home = std::getenv(kHomeVariable);
    if (!home || home[0] != '/')
        return std::nullopt;
    return std::string(home);
}

// An absolute value of the variable wins. A relative or empty one is ignored as if unset, so with
// HOME=/home/user the configuration folder becomes /home/user/.config.
std::optional<std::string> BaseFolderPath(const BaseFolder& base)
{
    if (const char* value = std::getenv(base.variable); value && value[0] == '/')
        return std::string(value);
    const auto home = Home();
    if (!home)
        return std::nullopt;
    return *home + base.belowHome;
}

// The value of NAME="..." in user-dirs.dirs, with a leading $HOME replaced.
std::optional<std::string> UserDirFromFile(std::string_view name, const std::string& home)
{
    const auto config = BaseFolderPath(kConfigHome);
    std::string content;
    if (!config || !PLATFORM::ReadPosixFile(*config + kUserDirsFile, kMaxUserDirsFileBytes, &content))
        return std::nullopt;
    std::string_view rest(content);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The name must be tested first: it proves the line long enough for the next substr, which
        // would throw if its start lay past the end, and it rules out the empty line before back()
        // is called. Nothing may follow the closing quote.
        if (line.substr(0, name.size()) != name || line.substr(name.size(), 2) != "=\"" || line.back() != '"')
            continue;
        // The three characters taken off are the equals sign and the two quotes. For
        // XDG_MUSIC_DIR="$HOME/Music" the line has 27 characters and the name 13, which leaves the
        // 11 of $HOME/Music.
        std::string_view value = line.substr(name.size() + 2, line.size() - name.size() - 3);
        std::string path;
        if (value.substr(0, std::strlen(kHomeReference)) == kHomeReference) {
            path = home;
            value.remove_prefix(std::strlen(kHomeReference));
        }
        path += value;
        // A line that gives a relative path is passed over and the search goes on; the first
        // absolute one is the answer.
        if (!path.empty() && path[0] == '/')
            return path;
    }
    return std::nullopt;
}

// Builds the path only; whether the folder exists is left to the caller. An empty result means
// that no absolute home or base folder could be found.
std::optional<std::string> FolderOf(const FolderRule& rule)
{
    switch (rule.source) {
        case Source::System:
            return std::string(rule.name);
        case Source::Home:
            return Home();
        case Source::Base: {
            auto base = BaseFolderPath(*rule.base);
            if (base)
                *base += rule.fallback;
            return base;
        }
        case Source::UserDir: {
            // A home folder is required even where the file or the variable would name a path
            // outside it.
            const auto home = Home();
            if (!home)
                return std::nullopt;
            // The file takes precedence over an environment variable of the same name, and the
            // default below the home folder comes last.
            if (auto fromFile = UserDirFromFile(rule.name, *home))
                return fromFile;
            if (const char* value = std::getenv(rule.name); value && value[0] == '/')
                return std::string(value);
            return *home + rule.fallback;
        }
    }
    return std::nullopt;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The exact name is tried first, then a comparison that ignores ASCII case, because Windows
// references do: %path% finds PATH. If several names differ only in case and none matches exactly,
// the first in the environment is taken.
std::optional<std::string> Variable(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (const char* value = std::getenv(name.c_str()))
        return std::string(value);
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos && PLATFORM::EqualIgnoringAsciiCase(text.substr(0, equals), name))
            return std::string(text.substr(equals + 1));
    }
    return std::nullopt;
}

// A POSIX path list becomes a Windows path list; any other value stays as it is.
std::u16string WindowsValue(const std::string& value)
{
    // Only a value that begins with a slash is read as a path list. Others may hold colons with
    // another meaning, as a URL does, and are merely converted to UTF-16.
    if (value.empty() || value[0] != '/')
        return PLATFORM::Utf8ToUtf16(value);
    std::u16string out;
    size_t start = 0;
    // The bound is inclusive because start passes the size only after the last entry, whose end is
    // the size itself. Empty entries are dropped, so "/a::/b" gives two paths with one semicolon
    // between them.
    while (start <= value.size()) {
        const size_t end = std::min(value.find(kPosixListSeparator, start), value.size());
        if (end > start) {
            if (!out.empty())
                out += kListSeparator;
            out += PosixPathToWindows(std::string_view(value).substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// Replaces each %NAME% whose variable is set and leaves the others as written. Inserted values are
// not scanned again, so a percent sign inside one starts no new reference.
std::u16string Expand(std::u16string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find(kPercent, i);
        if (open == std::u16string_view::npos)
            break;
        const size_t close = text.find(kPercent, open + 1);
        if (close == std::u16string_view::npos)
            break;
        out.append(text.substr(i, open - i));
        const auto value = Variable(PLATFORM::Utf16ToUtf8(text.substr(open + 1, close - open - 1)));
        if (value) {
            out += WindowsValue(*value);
            i = close + 1;
        } else {
            // The closing sign may open the next reference.
            out += kPercent;
            out.append(text.substr(open + 1, close - open - 1));
            // Scanning resumes on the closing sign itself. In "%NOPE%HOME%" with NOPE unset,
            // "%NOPE" is copied and the sign at index 5 then opens %HOME%, which is expanded.
            i = close;
        }
    }
    // Copies what follows the last reference, including a percent sign that has no partner.
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

std::u16string DriveRootOf(const std::u16string& root)
{
    return root + kBackslash;
}

}  // namespace

// The caller's buffer must hold MAX_PATH units, since no size is passed in. The folder must
// already exist; it is not created here.
HRESULT SHGetFolderPathW(void*, int csidl, void*, DWORD, LPWSTR path)
{
    if (!path)
        return E_INVALIDARG;
    for (const auto& rule : kFolderRules) {
        if (rule.csidl != csidl)
            continue;
        const auto folder = FolderOf(rule);
        if (!folder || !IsFolder(*folder))
            return E_FAIL;
        std::u16string windows = PosixPathToWindows(*folder);
        // Trailing backslashes are removed, but three units are kept so that a drive root such as
        // "C:\" keeps its own.
        while (windows.size() > 3 && windows.back() == kBackslash)
            windows.pop_back();
        // A path of exactly MAX_PATH units is refused too, as the terminator needs the last place.
        if (windows.size() >= MAX_PATH)
            return E_FAIL;
        std::memcpy(path, windows.c_str(), (windows.size() + 1) * sizeof(WCHAR));
        return S_OK;
    }
    return E_FAIL;
}

// Returns the size needed, terminator included, whether or not anything was copied. A buffer that
// is too small is left untouched, so the caller must compare the result with the size it passed.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size)
{
    if (!source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string expanded = Expand(source);
    const DWORD needed = static_cast<DWORD>(expanded.size() + 1);
    if (destination && size >= needed)
        std::memcpy(destination, expanded.c_str(), needed * sizeof(WCHAR));
    return needed;
}

// The list is a run of zero-terminated roots closed by one more zero. The two results count
// differently: a short or null buffer gets the size including the final zero, a success the length
// without it. With only "C:\" mounted these are 5 and 4.
DWORD GetLogicalDriveStringsW(DWORD length, LPWSTR buffer)
{
    std::vector<std::u16string> roots;
    for (const auto& mount : PLATFORM::CurrentPathMounts()->mounts)
        if (mount.root.size() == 2 && mount.root[1] == kColon)
            roots.push_back(DriveRootOf(mount.foldedRoot));
    std::sort(roots.begin(), roots.end());
    std::u16string strings;
    for (const auto& root : roots) {
        strings += root;
        strings += u'\0';
    }
    if (!buffer || length < strings.size() + 1)
        return static_cast<DWORD>(strings.size() + 1);
    // The size is given explicitly because the text has zeros inside it, where a string copy would
    // stop.
    std::memcpy(buffer, strings.data(), strings.size() * sizeof(WCHAR));
    buffer[strings.size()] = u'\0';
    return static_cast<DWORD>(strings.size());
}

UINT GetDriveTypeW(LPCWSTR root)
{
    if (!root)
        return DRIVE_NO_ROOT_DIR;
    std::u16string name(root);
    // Callers may write the root with or without its backslash; both "C:\" and "C:" are looked up
    // as "C:".
    while (!name.empty() && name.back() == kBackslash)
        name.pop_back();
    const auto mounts = PLATFORM::CurrentPathMounts();
    const PLATFORM::PathMount* mount = mounts->FindWindowsRoot(name);
    if (!mount)
        return DRIVE_NO_ROOT_DIR;
    // A mount root that is not just a letter and a colon is reported as a network drive.
    if (mount->root.size() != 2)
        return DRIVE_REMOTE;
    // A drive with an empty POSIX root is taken as present without a check; any other must still
    // lead to an existing folder.
    return mount->posixRoot.empty() || IsFolder(mount->posixRoot) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}
