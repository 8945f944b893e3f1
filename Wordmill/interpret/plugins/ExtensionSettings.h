#pragma once
// The host's settings that a plug-in is told while it is made, and the sending of them in the order
// of the plug-in contract (wordmill/PlugIn.h).

#include <memory>

#include "platform/CString.h"
#include "platform/Com.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/HostServices.h"

// A view of a settings store, used while one plug-in is made. An empty store reads as a blank one.
class CExtensionSettings final {
public:
    explicit CExtensionSettings(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store);

    bool GetOCRPDFWithText();
    bool GetAddMsgBodyAttach();
    bool GetExtractEmbeddedObjects();
    bool GetSearchTrackedChanges();
    // The setting's key is "ExtractLegacyMethod" followed by the extension.
    bool GetExtractLegacyMethod(const CStringW& extension);
    bool GetIncParentMsgName();
    // The bits of IExtExtractOptions::SetExtractOptions.
    DWORD GetExtractOptions(const CStringW& extension);
    bool GetSearchEmailAttachments();
    bool GetEmailStripHTML();

private:
    bool Read(const std::u16string& key, bool defaultValue);

    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store_;
};

// The library's build date as an automation date, made when the library is loaded.
DATE GetExtensionBuildDate();

// Initializes a new plug-in, sends it the registration's settings when it has a store, and then the
// build date, each to the objects that offer the interface. extension is the registry's key. Throws
// CCP_Exception at the first negative answer; returns the answer to the last call made, or
// lastCall when none was.
HRESULT SendExtensionSettings(IUnknown& plugIn, INTERNAL_IFC::IExtensionRegistrationData& registration,
                              const CStringW& extension, HRESULT lastCall);
