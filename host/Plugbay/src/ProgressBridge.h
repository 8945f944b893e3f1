#pragma once
// The progress bridge (Plugbay.h): IExtProgress over the library's progress object.

#include "Plugbay.h"

namespace PLUGBAY {

// A new bridge with its one reference in *bridge; the progress object is borrowed.
HRESULT MakeProgressBridge(INTERNAL_IFC::IWorkProgress* progress, IUnknown** bridge);

}  // namespace PLUGBAY
