#pragma once
// Plug-in libraries and plug-in objects. The library manager is process-wide: every library it
// looked up stays in its table for the rest of the process, loaded (and never unloaded) or failed
// (and never tried again). One recursive lock serialises the table and the loads; any thread may
// call.

#include <string>

#include "platform/Com.h"
#include "platform/Module.h"
#include "wordmill/ExtensionRegistration.h"

// The library of that file name in the application folder ("x.dll" names the module x.so), its
// letters A to Z taken in lower case, so that names differing in case share one library; null when
// it cannot be loaded, which is logged the first time. Throws CCP_Exception (E_INVALIDARG) for a
// name with a path separator or "..", before looking for anything, and when the application folder
// cannot be found.
HMODULE GetLibrary(const std::u16string& name);

// A new object of the class from the library's NRCreateInstance. A boundary: failures are logged
// and returned, *out stays null.
HRESULT CreateFromLibrary(const std::u16string& library, const std::u16string& className, IUnknown** out);

// CreateFromLibrary with the registration's library and class name.
HRESULT CreateLibraryExtension(INTERNAL_IFC::IExtensionRegistrationData& registration, IUnknown** out);

// A new object of the class that the ProgID names, made in process.
HRESULT CreateComExtension(const std::u16string& progId, IUnknown** out);
