#pragma once
// The platform's XML document class (platform/XmlDom.h), as the class table creates it. The class
// lives in a module of its own beside the platform layer, loaded when the first document is made:
// a process that transforms nothing never loads libxml2 and libxslt.

#include "platform/Com.h"

namespace PLATFORM {

inline constexpr char kXmlDocumentModule[] = "libwmxml.so";
inline constexpr char kXmlDocumentEntry[] = "WmCreateXmlDocument";

// A new, empty document asked for the interface; *object is null on failure. The HRESULT of
// ERROR_MOD_NOT_FOUND when the module cannot be loaded, CO_E_ERRORINDLL when it lacks its entry.
HRESULT CreateXmlDocument(REFIID iid, void** object);

}  // namespace PLATFORM

// The module's entry, which CreateXmlDocument calls.
extern "C" __attribute__((visibility("default"))) HRESULT WmCreateXmlDocument(REFIID iid, void** object);
