#pragma once
// The classes of the registry (platform/Com.h), as CLSIDFromProgID and CoCreateInstance reach them once
// the platform's own table has none.

#include "platform/Com.h"

// The class that Software\Classes\<progId>\CLSID names; CO_E_CLASSSTRING, the class GUID_NULL, when
// none does or its text is no CLSID.
HRESULT FindRegisteredClass(LPCWSTR progId, CLSID* clsid);
// A new object of a class whose server the registry names, asked for the interface; *object has been
// set to null by the caller.
HRESULT CreateRegisteredInstance(REFCLSID clsid, REFIID iid, void** object);
