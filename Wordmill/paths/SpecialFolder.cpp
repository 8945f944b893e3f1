#include "Wordmill/paths/SpecialFolder.h"

#include <algorithm>
#include <string_view>

#include "Prefhold.h"
#include "Wordmill/frame/Boundary.h"
#include "common/CharNames.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "platform/CString.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "wordmill/Error.h"

namespace {

struct FolderName {
    const char16_t* name;
    int id;
};

constexpr FolderName kFolderNames[] = {
    {u"ProgramsGroup", CSIDL_PROGRAMS},
    {u"MyDocuments", CSIDL_PERSONAL},
    {u"Favourites", CSIDL_FAVORITES},
    {u"Startup", CSIDL_STARTUP},
    {u"Recent", CSIDL_RECENT},
    {u"SendTo", CSIDL_SENDTO},
    {u"StartMenu", CSIDL_STARTMENU},
    {u"MyMusic", CSIDL_MYMUSIC},
    {u"MyVideo", CSIDL_MYVIDEO},
    {u"DesktopFolder", CSIDL_DESKTOPDIRECTORY},
    {u"MyNetwork", CSIDL_NETHOOD},
    {u"Fonts", CSIDL_FONTS},
    {u"DocumentTemplates", CSIDL_TEMPLATES},
    {u"CommonStartMenu", CSIDL_COMMON_STARTMENU},
    {u"CommonProgramsGroup", CSIDL_COMMON_PROGRAMS},
    {u"CommonStartup", CSIDL_COMMON_STARTUP},
    {u"CommonDesktopFolder", CSIDL_COMMON_DESKTOPDIRECTORY},
    {u"ApplicationData", CSIDL_APPDATA},
    {u"MyPrinters", CSIDL_PRINTHOOD},
    {u"LocalApplicationData", CSIDL_LOCAL_APPDATA},
    {u"AlternativeStartup", CSIDL_ALTSTARTUP},
    {u"CommonAlternativeStartup", CSIDL_COMMON_ALTSTARTUP},
    {u"CommonFavourites", CSIDL_COMMON_FAVORITES},
    {u"InternetCache", CSIDL_INTERNET_CACHE},
    {u"InternetCookies", CSIDL_COOKIES},
    {u"InternetHistory", CSIDL_HISTORY},
    {u"CommonApplicationData", CSIDL_COMMON_APPDATA},
    {u"WindowsFolder", CSIDL_WINDOWS},
    {u"SystemFolder", CSIDL_SYSTEM},
    {u"ProgramFiles", CSIDL_PROGRAM_FILES},
    {u"ProgramFilesx86", CSIDL_PROGRAM_FILESX86},
    {u"MyPictures", CSIDL_MYPICTURES},
    {u"Profile", CSIDL_PROFILE},
    {u"CommonProgramFiles", CSIDL_PROGRAM_FILES_COMMON},
    {u"CommonDocumentTemplates", CSIDL_COMMON_TEMPLATES},
    {u"CommonDocuments", CSIDL_COMMON_DOCUMENTS},
    {u"CommonAdminTools", CSIDL_COMMON_ADMINTOOLS},
    {u"AdministrativeTools", CSIDL_ADMINTOOLS},
    {u"CommonMyMusic", CSIDL_COMMON_MUSIC},
    {u"CommonMyPictures", CSIDL_COMMON_PICTURES},
    {u"CommonMyVideo", CSIDL_COMMON_VIDEO},
    {u"AllLocalDrives", SpecialFolderId::AllLocalDrives},
    {u"WindowsInstallDrive", SpecialFolderId::WindowsInstallDrive},
    {u"MyDocumentsDrive", SpecialFolderId::MyDocumentsDrive},
    {u"ApplicationDataDrive", SpecialFolderId::ApplicationDataDrive},
    {u"DelvemarkAppFolder", SpecialFolderId::AppFolder},
    {u"InstallFolder", SpecialFolderId::AppFolder},
    {u"DelvemarkAppDrive", SpecialFolderId::AppDrive},
    {u"ThunderbirdProfiles", SpecialFolderId::ThunderbirdProfiles},
    {u"TempFolder", SpecialFolderId::TempFolder},
    {u"IndexLogFolder", SpecialFolderId::IndexLogFolder},
    {u"IndexFolder", SpecialFolderId::IndexFolder},
    {u"FavouriteSearchesFolder", SpecialFolderId::FavouriteSearchesFolder},
    {u"LogsFolder", SpecialFolderId::LogsFolder},
    {u"ConfigFolder", SpecialFolderId::ConfigFolder},
    {u"CacheFolder", SpecialFolderId::CacheFolder},
};

inline constexpr std::u16string_view kMacroOpen = u"$(";
inline constexpr char16_t kMacroClose = u')';
inline constexpr char16_t kListSeparator[] = u";";
inline constexpr char16_t kThunderbirdMacro[] = u"$(ThunderbirdProfiles)";
inline constexpr char16_t kTempFolderMacro[] = u"$(TempFolder)";
inline constexpr char16_t kExplorerPolicyKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
inline constexpr char16_t kNoDrivesValue[] = u"NoDrives";
inline constexpr int kDriveLetterCount = 26;

std::u16string FirstPathRoot(int csidl)
{
    WCHAR path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return GetPathRoot(path);
}

std::u16string AppPath()
{
    std::u16string path;
    WM_THROW_IF_FAILED(PREFHOLD::GetAppPath(&path), u"Getting app path");
    return path;
}

std::shared_ptr<PREFHOLD::IAppFolderMgr> AppFolderMgr()
{
    std::shared_ptr<PREFHOLD::IAppFolderMgr> mgr;
    WM_THROW_IF_FAILED(PREFHOLD::CreateAppFolderMgr(&mgr), u"Create app folder");
    return mgr;
}

std::u16string ExpandAppMacro(const char16_t* macro, const WCHAR* context)
{
    std::u16string expanded;
    WM_THROW_IF_FAILED(AppFolderMgr()->ExpandMacros(macro, &expanded), context);
    return expanded;
}

void AppendAppSubFolder(int id, std::vector<std::u16string>* out)
{
    Boundary(__FILE__, [&] {
        const auto mgr = AppFolderMgr();
        std::u16string folder;
        HRESULT hr = E_FAIL;
        switch (id) {
            case SpecialFolderId::IndexLogFolder:
                hr = mgr->GetIndexLogFolder(&folder);
                break;
            case SpecialFolderId::IndexFolder:
                hr = mgr->GetIndexFolder(&folder);
                break;
            case SpecialFolderId::FavouriteSearchesFolder:
                hr = mgr->GetFavouriteSearchesFolder(&folder);
                break;
            case SpecialFolderId::LogsFolder:
                hr = mgr->GetLogsFolder(&folder);
                break;
            case SpecialFolderId::ConfigFolder:
                hr = mgr->GetConfigFolder(&folder);
                break;
            case SpecialFolderId::CacheFolder:
                hr = mgr->GetCacheFolder(&folder);
                break;
        }
        WM_THROW_IF_FAILED(hr, u"Resolving standard folder");
        out->push_back(folder);
    });
}

DWORD HiddenDriveMask()
{
    DWORD mask = 0;
    return ReadRegistryDword(HKEY_CURRENT_USER, kExplorerPolicyKey, kNoDrivesValue, &mask) ? mask : 0;
}

void AppendAllLocalDrives(std::vector<std::u16string>* out)
{
    Boundary(__FILE__, [&] {
        const DWORD hidden = HiddenDriveMask();
        const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
        std::u16string buffer(needed + 2, u'\0');
        if (GetLogicalDriveStringsW(needed, buffer.data()) != needed - 1)
            return;
        CharUpperBuffW(buffer.data(), static_cast<DWORD>(buffer.size()));
        for (const WCHAR* drive = buffer.c_str(); *drive; drive += std::char_traits<WCHAR>::length(drive) + 1) {
            const int letter = drive[0] - u'A';
            if (letter < 0 || letter >= kDriveLetterCount || (hidden >> letter) & 1u)
                continue;
            if (GetDriveTypeW(drive) == DRIVE_FIXED && PathExists(drive))
                out->emplace_back(drive);
        }
    });
}

// A macro that begins the text: its name and the rest after the character that follows it.
bool ParseLeadingMacro(const std::u16string& text, std::u16string* name, std::u16string* rest)
{
    if (!text.starts_with(kMacroOpen))
        return false;
    const size_t close = text.find(kMacroClose, kMacroOpen.size());
    if (close == std::u16string::npos || close == kMacroOpen.size())
        return false;
    *name = text.substr(kMacroOpen.size(), close - kMacroOpen.size());
    // The separator after the macro is replaced by the folder's own; any other character is the
    // start of the rest, so that "$(MyDocuments)Projects" does not become "...\rojects".
    size_t restStart = close + 1;
    if (restStart < text.size() && (text[restStart] == kPathSeparator || text[restStart] == kSlash))
        ++restStart;
    *rest = text.substr(std::min(restStart, text.size()));
    return true;
}

std::u16string ExpandEnvironment(const std::u16string& text)
{
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return text;
    std::u16string expanded(needed, u'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed) != needed)
        return text;
    expanded.resize(needed - 1);
    return expanded;
}

}  // namespace

CSpecialFolder::CSpecialFolder()
{
    for (const auto& folder : kFolderNames)
        folders_.emplace(folder.name, folder.id);
}

std::vector<std::u16string> CSpecialFolder::GetFolderPath(int id)
{
    std::vector<std::u16string> paths;
    Boundary(__FILE__, [&] {
        if (id >= 0) {
            WCHAR path[MAX_PATH];
            if (SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
                paths.emplace_back(path);
            return;
        }
        switch (id) {
            case SpecialFolderId::AllLocalDrives:
                AppendAllLocalDrives(&paths);
                break;
            case SpecialFolderId::WindowsInstallDrive:
            case SpecialFolderId::MyDocumentsDrive:
            case SpecialFolderId::ApplicationDataDrive: {
                const int csidl = id == SpecialFolderId::WindowsInstallDrive ? CSIDL_WINDOWS
                                  : id == SpecialFolderId::MyDocumentsDrive  ? CSIDL_PERSONAL
                                                                             : CSIDL_APPDATA;
                if (auto root = FirstPathRoot(csidl); !root.empty())
                    paths.push_back(std::move(root));
                break;
            }
            case SpecialFolderId::AppFolder:
                paths.push_back(AppPath());
                break;
            case SpecialFolderId::AppDrive:
                paths.push_back(GetPathRoot(AppPath().c_str()));
                break;
            case SpecialFolderId::ThunderbirdProfiles: {
                std::vector<std::u16string> profiles;
                SplitTokens(ExpandAppMacro(kThunderbirdMacro, u"Resolving Thunderbird profile"), kListSeparator,
                            &profiles);
                paths.insert(paths.end(), profiles.begin(), profiles.end());
                break;
            }
            case SpecialFolderId::TempFolder:
                paths.push_back(ExpandAppMacro(kTempFolderMacro, u"Resolving Temp folder"));
                break;
            case SpecialFolderId::IndexLogFolder:
            case SpecialFolderId::IndexFolder:
            case SpecialFolderId::FavouriteSearchesFolder:
            case SpecialFolderId::LogsFolder:
            case SpecialFolderId::ConfigFolder:
            case SpecialFolderId::CacheFolder:
                AppendAppSubFolder(id, &paths);
                break;
        }
    });
    return paths;
}

int CSpecialFolder::GetFolderId(const std::u16string& name)
{
    const auto found = folders_.find(name);
    return found == folders_.end() ? 0 : found->second;
}

std::u16string CSpecialFolder::GetFolderName(int id)
{
    for (const auto& [name, folderId] : folders_)
        if (folderId == id)
            return name;
    return {};
}

HRESULT CSpecialFolder::ExpandMacros(const std::u16string& text, std::vector<std::u16string>* out)
{
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        const size_t before = out->size();
        std::u16string name;
        std::u16string rest;
        if (ParseLeadingMacro(text, &name, &rest)) {
            const int id = GetFolderId(name);
            if (id == 0)
                throw CCP_Exception(INTERNAL_IFC::FOLDER_E_UNKNOWN_MACRO, u"Checking macro");
            const auto paths = GetFolderPath(id);
            if (paths.empty())
                throw CCP_Exception(INTERNAL_IFC::FOLDER_E_NO_PATH,
                                    FormatString(u"Getting path for macro %s (%d):", name, id).str());
            for (const auto& path : paths) {
                if (path.empty())
                    continue;
                std::u16string full = path;
                if (full.back() != kPathSeparator)
                    full += kPathSeparator;
                out->push_back(full + rest);
            }
        }
        // A macro's expansion and an environment expansion never combine.
        if (out->size() == before) {
            const std::u16string expanded = ExpandEnvironment(text);
            if (CStringW(expanded).CompareNoCase(text.c_str()) != 0)
                SplitTokens(expanded, kListSeparator, out);
        }
        if (out->size() == before)
            out->push_back(text);
        return S_OK;
    });
}

HRESULT CSpecialFolder::GetEntries(std::vector<std::shared_ptr<INTERNAL_IFC::ISpecialFolderEntry>>* out)
{
    if (!out)
        return E_POINTER;
    for (const auto& [name, id] : folders_)
        out->push_back(std::make_shared<CSpecialFolderEntry>(name, MakeMacro(name), GetFolderPath(id), id));
    return S_OK;
}

std::u16string CSpecialFolder::MakeMacro(const std::u16string& name)
{
    return std::u16string(kMacroOpen) + name + kMacroClose;
}
