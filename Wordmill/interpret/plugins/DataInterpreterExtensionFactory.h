#pragma once
// The registered interpreters of one kind of plug-in, as the interpreter factory asks for them: a
// plug-in registry (ExtensionFactory.h) behind the factory interface. Instances: line interpreters
// (IExtDataInterpreter, CExternalDataInterpreterFactory) and text converters (IExtTextConverter and
// the converter interpreter's Creator).
//
// The Creator is made from the interpreter configuration and hands it to every wrapper it builds.
// Owned by one interpreter factory and used by one thread at a time.

#include <memory>

#include "ExtensionFactory.h"
#include "Wordmill/interpret/text/RegisteredInterpreterFactory.h"
#include "wordmill/DataInterpreterConfig.h"

template <typename IExt, typename Creator>
class CDataInterpreterExtensionFactory final : public IRegisteredInterpreterFactory {
public:
    explicit CDataInterpreterExtensionFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
        : registry_(Creator(config))
    {
    }

    HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration) override
    {
        return registry_.Register(registration);
    }
    bool HasExtension(const CStringW& extension) override { return registry_.Find(extension) != nullptr; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo(const CStringW& path) override
    {
        return registry_.FindForPath(path);
    }
    // S_OK with *out empty when the plug-in is no longer available.
    HRESULT CreateInterpreter(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out) override
    {
        return registry_.CreateForFile(path, out);
    }
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW& extension) override
    {
        return registry_.Find(extension);
    }

private:
    CExtensionFactory<INTERNAL_IFC::IDataInterpreter, IExt, Creator> registry_;
};
