#pragma once
// The progress bridge that converter plug-ins report through: a COM object of the host's extension
// library over the library's progress helper.

#include "Wordmill/frame/ProgressHelper.h"
#include "platform/Com.h"

// *bridge receives the bridge's IExtProgress (one reference, the caller's). The helper must outlive
// every use of the bridge. A boundary: failures are logged and returned.
HRESULT CreateProgressBridgeFromLibrary(CProgressHelper* progress, IUnknown** bridge);
