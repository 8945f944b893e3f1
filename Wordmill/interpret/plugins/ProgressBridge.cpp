/*
 * Finds the creating function by name in the extension library, calls it with the helper and asks
 * the result for IExtProgress.
 */
#include "ProgressBridge.h"

#include "LibraryMgr.h"
#include "Plugbay.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/Library.h"
#include "wordmill/Error.h"
#include "wordmill/PlugIn.h"

HRESULT CreateProgressBridgeFromLibrary(CProgressHelper* progress, IUnknown** bridge)
{
    if (!bridge)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        const HMODULE module = GetLibrary(PLUGBAY::kModuleName);
        if (!module)
            WM_THROW_IF_FAILED(E_FAIL, u"Getting library");
        const auto create = reinterpret_cast<PLUGBAY::CreateProgressBridgeFunction>(
            GetProcAddress(module, PLUGBAY::kCreateProgressBridgeExport));
        if (!create)
            WM_THROW_IF_FAILED(E_FAIL, u"Getting proc address for CreateProgressBridge");
        // Holds the creator's own reference and drops it on leaving, so the caller is left with
        // just the one QueryInterface adds.
        CComPtr<IUnknown> object;
        WM_THROW_IF_FAILED(create(progress, object.Receive()), u"Creating progress bridge directly from library");
        // Success with no object is treated as a failure, since the next step calls through the
        // pointer.
        if (!object)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking the progress bridge was made");
        const HRESULT hr = object->QueryInterface(IID_IExtProgress, reinterpret_cast<void**>(bridge));
        WM_THROW_IF_FAILED(hr, u"Querying for prog ifc");
        return hr;
    });
}
