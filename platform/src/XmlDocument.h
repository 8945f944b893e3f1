#pragma once
// The platform's XML document class (platform/XmlDom.h), as the class table creates it.

#include "platform/Com.h"

namespace PLATFORM {

// A new, empty document asked for the interface; *object is null on failure.
HRESULT CreateXmlDocument(REFIID iid, void** object);

}  // namespace PLATFORM
