#pragma once
// The IFilter manager (Plugbay.h): a text converter that reads a document through its IFilter.

#include "Plugbay.h"

namespace PLUGBAY {

// A new manager with its one reference in *object.
HRESULT MakeExternalIFilterMgr(IUnknown** object);

}  // namespace PLUGBAY
