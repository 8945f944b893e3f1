#pragma once
// One plug-in registered for one file extension, over a record of the host's configuration. The
// library builds these for the plug-ins it registers itself (file converters, IFilters run through
// the extension library); the host may hand in registrations of its own.
//
// A registration without a record answers every question with an empty text, false or 0.
// Immutable once made; any thread may read it.

#include <functional>
#include <memory>

#include "Prefhold.h"
#include "wordmill/ExtensionRegistration.h"

class CExtensionRegistrationData final : public INTERNAL_IFC::IExtensionRegistrationData {
public:
    // extension is kept as given; settings may be empty.
    CExtensionRegistrationData(CStringW extension, std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record,
                               std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings, BYTE flag, int versionMask);

    CStringW GetExtension() override { return extension_; }
    CStringW GetProgID() override;
    std::u16string GetRecordValue() override;
    bool HasProgID() override { return !GetProgID().IsEmpty(); }
    bool HasLibrary() override { return !GetLibrary().IsEmpty(); }
    bool ShouldKeepText() override { return record_ && record_->ShouldKeepText(); }
    CStringW GetLibrary() override;
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> GetConfigDataMgr() override { return settings_; }
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> GetConfigRecord() override { return record_; }
    CStringW GetSetupInfo() override;
    bool GetRegistrationFlag() override { return flag_ != 0; }
    // The record's folders, separated by ";", after "$(ThunderbirdFolders)" became the setting
    // "FOLDERS"/"ThunderbirdFolder" (when the settings hold one) and the folder macros were expanded:
    // true for a path that contains one of them, ignoring case. Empty (no limit) when the record names
    // none or names "*". Throws CCP_Exception when the folder macros cannot be expanded.
    std::function<bool(const CStringW&)> GetFolderFilter() override;
    // The record's high flags in the upper 16 bits, its low flags under the version mask below.
    int GetVersion() override;

private:
    BYTE flag_;
    CStringW extension_;
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings_;
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record_;
    int versionMask_;
};

// True for a record of a file converter: one that names the formats it converts to.
bool IsFileConverterRecord(const std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>& record);
