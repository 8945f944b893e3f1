#pragma once
// What the two converter wrappers (of file converters and of text converters) do alike with their
// plug-in around one conversion: hand it a progress channel, and find the conversion meta data file
// it wrote.

#include <memory>
#include <string>

#include "Wordmill/frame/ProgressHelper.h"
#include "platform/CString.h"
#include "platform/Com.h"
#include "wordmill/Progress.h"

// The progress channel of one conversion: a progress helper over the caller's progress (else its
// running status) and the bridge over it that the plug-in reports through. The bridge is released
// before the helper it points to.
class CPlugInProgress final {
public:
    CPlugInProgress() = default;
    CPlugInProgress(const CPlugInProgress&) = delete;
    CPlugInProgress& operator=(const CPlugInProgress&) = delete;
    ~CPlugInProgress() { Release(); }

    // When the caller gave progress or a status and the plug-in takes an observer: a new helper and
    // bridge, handed to the plug-in in place of the earlier ones. Throws CCP_Exception.
    void Attach(IUnknown& plugIn, INTERNAL_IFC::IWorkProgress* progress, INTERNAL_IFC::IRunningStatus* status);
    void Release();

private:
    std::unique_ptr<CProgressHelper> helper_;
    CComPtr<IUnknown> bridge_;
};

// The conversion meta data file that the plug-in's last conversion names, when it offers one that
// exists; else empty.
std::u16string GetPlugInMetaFile(IUnknown& plugIn);

// Logs, without failing the conversion, that the meta data of source's conversion could not be read.
void LogMetaDataFailure(HRESULT hr, const CStringW& source);
