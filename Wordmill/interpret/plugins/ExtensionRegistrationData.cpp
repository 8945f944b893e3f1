/*
 * Answers questions about one registered plug-in from its configuration record, and derives the
 * folder test and the version number from it. The folder filter is built in stages, from macro
 * replacement and expansion to splitting and lower-casing. What it returns is a function that
 * carries the finished list and no longer needs the registration.
 */
#include "ExtensionRegistrationData.h"

#include <vector>

#include "common/StringUtil.h"
#include "wordmill/Error.h"

namespace {

inline constexpr WCHAR kThunderbirdMacro[] = u"$(ThunderbirdFolders)";
inline constexpr char16_t kFoldersSection[] = u"FOLDERS";
inline constexpr char16_t kThunderbirdFolderKey[] = u"ThunderbirdFolder";
inline constexpr WCHAR kFolderSeparator[] = u";";
inline constexpr WCHAR kAnyFolder[] = u"*";
inline constexpr int kHighFlagsShift = 16;

}  // namespace

CExtensionRegistrationData::CExtensionRegistrationData(CStringW extension,
                                                       std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record,
                                                       std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings,
                                                       BYTE flag, int versionMask)
    : flag_(flag),
      extension_(std::move(extension)),
      settings_(std::move(settings)),
      record_(std::move(record)),
      versionMask_(versionMask)
{
}

CStringW CExtensionRegistrationData::GetProgID()
{
    return record_ ? CStringW(record_->GetProgID()) : CStringW();
}

std::u16string CExtensionRegistrationData::GetRecordValue()
{
    return record_ ? record_->GetRecordValue() : std::u16string();
}

CStringW CExtensionRegistrationData::GetLibrary()
{
    return record_ ? CStringW(record_->GetLibrary()) : CStringW();
}

CStringW CExtensionRegistrationData::GetSetupInfo()
{
    return record_ ? CStringW(record_->GetSetupInfo()) : CStringW();
}

std::function<bool(const CStringW&)> CExtensionRegistrationData::GetFolderFilter()
{
    CStringW text = record_ ? CStringW(record_->GetFolderFilter()) : CStringW();
    if (text.IsEmpty())
        return {};
    // Without a settings store the macro stays as written and so matches no real folder.
    if (settings_ && text.Find(kThunderbirdMacro) >= 0) {
        // This replacement comes before the general expansion, so folder macros inside the setting
        // are expanded below as well. An empty setting leaves the macro in the text.
        const CStringW folder(settings_->GetString(kFoldersSection, kThunderbirdFolderKey, {}));
        if (!folder.IsEmpty())
            text.Replace(kThunderbirdMacro, folder);
    }
    std::shared_ptr<PREFHOLD::IAppFolderMgr> folders;
    WM_THROW_IF_FAILED(PREFHOLD::CreateAppFolderMgr(&folders), u"Creating folder manager");
    std::u16string expanded;
    WM_THROW_IF_FAILED(folders->ExpandMacros(text.str(), &expanded), u"Expanding folder macros");

    std::vector<CStringW> entries;
    SplitString(CStringW(std::move(expanded)), kFolderSeparator, &entries, false, false);
    for (CStringW& entry : entries) {
        // Only an entry that is exactly "*" lifts the limit, whatever other entries stand beside
        // it; an asterisk within a longer entry is compared as ordinary text.
        if (entry == kAnyFolder)
            return {};
        entry.MakeLower();
    }
    // The function owns the list, so it may outlive the registration. An entry may match anywhere
    // in the path, not just at its start: "\mail\" accepts "D:\Old\Mail\a.txt".
    return [entries = std::move(entries)](const CStringW& path) {
        CStringW lower = path;
        lower.MakeLower();
        for (const CStringW& entry : entries)
            if (lower.Find(entry) >= 0)
                return true;
        return false;
    };
}

int CExtensionRegistrationData::GetVersion()
{
    if (!record_)
        return 0;
    // With high flags 2, low flags 0x12345 and a mask of 0xFFFF, the low part becomes 0x2345 and
    // the version 0x22345. The mask alone keeps low flags out of the upper half, so a wider one
    // would mix the two.
    const auto high = static_cast<unsigned>(record_->GetHighFlags());
    const auto low = static_cast<unsigned>(record_->GetLowFlags()) & static_cast<unsigned>(versionMask_);
    return static_cast<int>((high << kHighFlagsShift) | low);
}

// The converter value decides here, not the type text that gives the interpreter kind.
bool IsFileConverterRecord(const std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>& record)
{
    return record && !record->GetConverterValue().empty();
}
