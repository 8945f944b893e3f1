#include "Prefhold.h"

#include <vector>

#include "ConfigStore.h"
#include "platform/LastError.h"
#include "platform/Module.h"
#include "platform/Registry.h"

namespace PREFHOLD {

namespace {

constexpr char16_t kPolicyRoot[] = u"Software\\Policies\\Quarrow\\Delvewright";
constexpr char16_t kLanguageFolderName[] = u"lang";
constexpr WCHAR kSeparator = u'\\';
constexpr WCHAR kDriveColon = u':';
constexpr DWORD kFirstModulePathLength = 260;
constexpr DWORD kMaxModulePathLength = 32768;

HRESULT ProgramPath(std::u16string* path)
{
    for (DWORD size = kFirstModulePathLength; size <= kMaxModulePathLength; size *= 2) {
        std::u16string buffer(size, u'\0');
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0)
            return HRESULT_FROM_WIN32(GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_MOD_NOT_FOUND);
        if (length < size) {
            buffer.resize(length);
            *path = std::move(buffer);
            return S_OK;
        }
    }
    return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
}

// The folder of a file's path; a drive's root keeps its backslash.
std::u16string FolderOf(const std::u16string& path)
{
    const size_t last = path.rfind(kSeparator);
    if (last == std::u16string::npos)
        return {};
    std::u16string folder = path.substr(0, last);
    if (!folder.empty() && folder.back() == kDriveColon)
        folder += kSeparator;
    return folder;
}

bool ReadLanguageFolderSetting(std::u16string* folder)
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        if (ReadRegistryString(root, kApplicationKey, kLanguageFolderValue, folder) && !folder->empty())
            return true;
    return false;
}

}  // namespace

HRESULT GetAppPath(std::u16string* out)
{
    if (!out)
        return E_POINTER;
    std::u16string program;
    if (const HRESULT hr = ProgramPath(&program); FAILED(hr))
        return hr;
    *out = FolderOf(program);
    return S_OK;
}

HRESULT GetLangFileLocation(std::u16string* out)
{
    if (!out)
        return E_POINTER;
    std::u16string folder;
    if (ReadLanguageFolderSetting(&folder)) {
        *out = std::move(folder);
        return S_OK;
    }
    if (const HRESULT hr = GetAppPath(&folder); FAILED(hr))
        return hr;
    if (folder.empty() || folder.back() != kSeparator)
        folder += kSeparator;
    *out = folder + kLanguageFolderName;
    return S_OK;
}

HRESULT GetRegistryPolicyRoot(std::u16string* out)
{
    if (!out)
        return E_POINTER;
    *out = kPolicyRoot;
    return S_OK;
}

HRESULT CreateBlankConfigDataMgr(std::shared_ptr<IConfigStore>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<detail::CConfigStore>();
    return S_OK;
}

HRESULT CreateBlankConfigDataMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>* out)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<detail::CConfigStore>();
    return S_OK;
}

}  // namespace PREFHOLD
