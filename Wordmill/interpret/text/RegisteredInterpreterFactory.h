#pragma once
// A source of interpreters registered per file extension (plug-ins of one kind, or IFilter
// components), as the interpreter factory asks it: by extension key, lower case without the dot,
// "|blank|" for a file name without one.

#include <memory>

#include "platform/CString.h"
#include "wordmill/DataInterpreter.h"

namespace INTERNAL_IFC {
class IExtensionRegistrationData;
}

class IRegisteredInterpreterFactory : public INTERNAL_IFC::IInterpreterFactory {
public:
    virtual HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration) = 0;
    // The key is taken as given.
    virtual bool HasExtension(const CStringW& extension) = 0;
};
