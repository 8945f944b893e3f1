/*
 * Connects a plug-in to the caller's progress for a conversion and afterwards looks up its meta
 * data file. Both are optional interfaces of the plug-in, and one that lacks them is used without
 * progress or meta data.
 */
#include "PlugInConversion.h"

#include "Wordmill/frame/Log.h"
#include "Wordmill/interpret/plugins/ProgressBridge.h"
#include "common/PathUtil.h"
#include "wordmill/Error.h"
#include "wordmill/PlugIn.h"

void CPlugInProgress::Attach(IUnknown& plugIn, INTERNAL_IFC::IWorkProgress* progress,
                             INTERNAL_IFC::IRunningStatus* status)
{
    if (!progress && !status)
        return;
    CComPtr<IExtProgressObserver> observer;
    if (FAILED(observer.QueryFrom(&plugIn)))
        return;
    Release();
    // The helper is made first because the bridge points to it. When both objects are given, the
    // progress is used and the status is ignored.
    helper_ = progress ? std::make_unique<CProgressHelper>(progress) : std::make_unique<CProgressHelper>(status);
    WM_THROW_IF_FAILED(CreateProgressBridgeFromLibrary(helper_.get(), bridge_.Receive()),
                       u"Creating external progress object");
    WM_THROW_IF_FAILED(observer->SetObserver(bridge_.get()), u"Setting observer on external object");
}

void CPlugInProgress::Release()
{
    bridge_.Release();
    helper_.reset();
}

std::u16string GetPlugInMetaFile(IUnknown& plugIn)
{
    CComPtr<IExtMetaFile> metaFile;
    if (FAILED(metaFile.QueryFrom(&plugIn)))
        return {};
    CComBSTR path;
    if (FAILED(metaFile->GetMetaFile(path.Receive())) || path.view().empty())
        return {};
    std::u16string found(path.view());
    // A named file that does not exist counts as no meta data, so callers need to test only for an
    // empty path.
    return PathExists(found) ? found : std::u16string();
}

void LogMetaDataFailure(HRESULT hr, const CStringW& source)
{
    const auto log = GetLog();
    // Without a host log the failure passes silently.
    if (!log)
        return;
    const std::u16string text = u"Meta data could not be processed: " + source.str();
    log->LogError(CCP_Exception(hr, text.c_str(), GetLastError(), true, kNoSourceLine), text);
}
