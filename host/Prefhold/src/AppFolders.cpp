#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "ConfigStore.h"
#include "Prefhold.h"
#include "Text.h"
#include "platform/Paths.h"

namespace PREFHOLD {

namespace {

using detail::CConfigStore;
using detail::EqualsIgnoringAsciiCase;

constexpr char kAppFolderName[] = "/wordmill";
constexpr char kHomeVariable[] = "HOME";
constexpr char kTempRootVariable[] = "TMPDIR";
constexpr char kDefaultTempRoot[] = "/tmp";
constexpr HRESULT kNoHomeFolder = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
// Room for the user's account entry, its strings included.
constexpr size_t kAccountEntryBufferSize = 4096;

enum class XdgBase { Config, Cache, Data, State };

struct XdgRoot {
    XdgBase base;
    const char* variable;
    const char* underHome;  // when the variable is unset or not absolute
};
constexpr XdgRoot kXdgRoots[] = {
    {XdgBase::Config, "XDG_CONFIG_HOME", "/.config"},
    {XdgBase::Cache, "XDG_CACHE_HOME", "/.cache"},
    {XdgBase::Data, "XDG_DATA_HOME", "/.local/share"},
    {XdgBase::State, "XDG_STATE_HOME", "/.local/state"},
};

enum class AppFolder { Config, Logs, Cache, FavouriteSearches, Index, IndexLog };

struct AppFolderPlace {
    AppFolder folder;
    std::u16string_view macro;
    XdgBase base;
    const char* below;  // under the application's folder of the base
};
constexpr AppFolderPlace kAppFolders[] = {
    {AppFolder::Config, u"ConfigFolder", XdgBase::Config, ""},
    {AppFolder::Logs, u"LogsFolder", XdgBase::State, "/logs"},
    {AppFolder::Cache, u"CacheFolder", XdgBase::Cache, ""},
    {AppFolder::FavouriteSearches, u"FavouriteSearchesFolder", XdgBase::Data, "/searches"},
    {AppFolder::Index, u"IndexFolder", XdgBase::Data, "/index"},
    {AppFolder::IndexLog, u"IndexLogFolder", XdgBase::State, "/index-logs"},
};

constexpr std::u16string_view kMacroOpen = u"$(";
constexpr char16_t kMacroClose = u')';
constexpr std::u16string_view kTempFolderMacro = u"TempFolder";
constexpr std::u16string_view kThunderbirdProfilesMacro = u"ThunderbirdProfiles";

constexpr char kThunderbirdProfilesFile[] = "/.thunderbird/profiles.ini";
constexpr char kThunderbirdFolder[] = "/.thunderbird/";
constexpr std::u16string_view kProfileSectionPrefix = u"Profile";
constexpr char16_t kProfilePathKey[] = u"Path";
constexpr char16_t kProfileRelativeKey[] = u"IsRelative";
constexpr size_t kMaxProfilesFileSize = 1 << 20;
constexpr char16_t kPathListSeparator = u';';

std::optional<std::string> HomeFolder()
{
    if (const char* home = std::getenv(kHomeVariable); home && home[0] == '/')
        return std::string(home);
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, kAccountEntryBufferSize> buffer{};
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::string(found->pw_dir);
    return std::nullopt;
}

std::optional<std::string> XdgFolder(XdgBase base)
{
    for (const auto& root : kXdgRoots) {
        if (root.base != base)
            continue;
        if (const char* value = std::getenv(root.variable); value && value[0] == '/')
            return std::string(value);
        if (auto home = HomeFolder())
            return *home + root.underHome;
    }
    return std::nullopt;
}

std::string TempRoot()
{
    const char* value = std::getenv(kTempRootVariable);
    return value && value[0] == '/' ? value : kDefaultTempRoot;
}

// The profiles file's bytes, each widened to one unit, so that the INI reader can parse it and
// every path goes back to its exact bytes, UTF-8 or not.
std::u16string WidenBytes(const std::string& bytes)
{
    return {bytes.begin(), bytes.end()};
}
std::string NarrowUnits(std::u16string_view units)
{
    return {units.begin(), units.end()};
}

std::u16string ThunderbirdProfiles()
{
    const auto home = HomeFolder();
    if (!home)
        return {};
    std::ifstream file(*home + kThunderbirdProfilesFile, std::ios::binary);
    if (!file)
        return {};
    std::string bytes;
    bytes.resize(kMaxProfilesFileSize);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    CConfigStore profiles;
    profiles.LoadFromString(WidenBytes(bytes));
    std::u16string list;
    for (const auto& section : profiles.GetSectionNames()) {
        if (!EqualsIgnoringAsciiCase(std::u16string_view(section).substr(0, kProfileSectionPrefix.size()),
                                     kProfileSectionPrefix))
            continue;
        const auto path = profiles.Find(section, kProfilePathKey);
        if (!path || path->empty())
            continue;
        const bool relative =
            detail::ParseBool(profiles.Find(section, kProfileRelativeKey).value_or(u"")).value_or(false);
        const std::string posixPath = (relative ? *home + kThunderbirdFolder : std::string()) + NarrowUnits(*path);
        if (!list.empty())
            list += kPathListSeparator;
        list += PosixPathToWindows(posixPath);
    }
    return list;
}

HRESULT Resolve(const AppFolderPlace& place, std::u16string* out)
{
    if (!out)
        return E_POINTER;
    const auto base = XdgFolder(place.base);
    if (!base)
        return kNoHomeFolder;
    *out = PosixPathToWindows(*base + kAppFolderName + place.below);
    return S_OK;
}

const AppFolderPlace& PlaceOf(AppFolder folder)
{
    for (const auto& place : kAppFolders)
        if (place.folder == folder)
            return place;
    return kAppFolders[0];
}

// The expansion of one macro name; nullopt for a name that is not ours.
std::optional<std::u16string> ExpandMacro(std::u16string_view name, HRESULT* failure)
{
    if (name == kTempFolderMacro)
        return PosixPathToWindows(TempRoot());
    if (name == kThunderbirdProfilesMacro)
        return ThunderbirdProfiles();
    for (const auto& place : kAppFolders)
        if (name == place.macro) {
            std::u16string path;
            *failure = Resolve(place, &path);
            return path;
        }
    return std::nullopt;
}

class CAppFolderMgr final : public IAppFolderMgr {
public:
    HRESULT ExpandMacros(const std::u16string& text, std::u16string* out) override
    {
        if (!out)
            return E_POINTER;
        std::u16string result;
        size_t done = 0;
        for (size_t open; (open = text.find(kMacroOpen, done)) != std::u16string::npos;) {
            const size_t nameStart = open + kMacroOpen.size();
            const size_t close = text.find(kMacroClose, nameStart);
            if (close == std::u16string::npos)
                break;
            HRESULT hr = S_OK;
            const auto expansion = ExpandMacro(std::u16string_view(text).substr(nameStart, close - nameStart), &hr);
            if (FAILED(hr))
                return hr;
            result.append(text, done, open - done);
            if (expansion)
                result += *expansion;
            else
                result.append(text, open, close + 1 - open);
            done = close + 1;
        }
        result.append(text, done);
        *out = std::move(result);
        return S_OK;
    }

    HRESULT GetConfigFolder(std::u16string* out) override { return Resolve(PlaceOf(AppFolder::Config), out); }
    HRESULT GetLogsFolder(std::u16string* out) override { return Resolve(PlaceOf(AppFolder::Logs), out); }
    HRESULT GetCacheFolder(std::u16string* out) override { return Resolve(PlaceOf(AppFolder::Cache), out); }
    HRESULT GetFavouriteSearchesFolder(std::u16string* out) override
    {
        return Resolve(PlaceOf(AppFolder::FavouriteSearches), out);
    }
    HRESULT GetIndexFolder(std::u16string* out) override { return Resolve(PlaceOf(AppFolder::Index), out); }
    HRESULT GetIndexLogFolder(std::u16string* out) override { return Resolve(PlaceOf(AppFolder::IndexLog), out); }
};

}  // namespace

HRESULT CreateAppFolderMgr(std::shared_ptr<IAppFolderMgr>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CAppFolderMgr>();
    return S_OK;
}

}  // namespace PREFHOLD
