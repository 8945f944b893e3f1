#pragma once
// The host's extension library, a module of the application folder loaded at run time:
//
//   - CreateProgressBridge: a COM object (IExtProgress, wordmill/PlugIn.h) over the library's progress
//     object, which converter plug-ins report their progress through and ask whether to stop;
//   - the plug-in class kExternalIFilterMgrClass, made by its NRCreateInstance: a text converter
//     (IExtTextConverter, IExtProgressObserver) that reads a document through the IFilter component
//     that the registry names for its extension and writes its text as UTF-16 with a byte-order mark,
//     one line per paragraph, sentence or chapter, lines ending in CR LF.
//
// Threads: any thread may call the exports. A bridge or filter manager serves one thread at a time;
// a bridge's IsCancelled may be asked from any thread.

#include "platform/Com.h"
#include "wordmill/PlugIn.h"
#include "wordmill/Progress.h"

namespace PLUGBAY {

inline constexpr char16_t kModuleName[] = u"Plugbay.dll";
inline constexpr char16_t kExternalIFilterMgrClass[] = u"Plugbay.ExternalIFilterMgr";

// A new bridge over progress, its one reference in *bridge (null on entry). The progress object is
// borrowed: it must outlive every use of the bridge. E_POINTER for a null argument.
using CreateProgressBridgeFunction = HRESULT (*)(INTERNAL_IFC::IWorkProgress* progress, IUnknown** bridge);
inline constexpr char kCreateProgressBridgeExport[] = "CreateProgressBridge";

}  // namespace PLUGBAY
