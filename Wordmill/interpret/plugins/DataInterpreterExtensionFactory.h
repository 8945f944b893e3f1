#pragma once
// The registered interpreters of one kind of plug-in, as the interpreter factory asks for them: a
// plug-in registry (ExtensionFactory.h) behind the factory interface. Instances: line interpreters
// (IExtDataInterpreter, CExternalDataInterpreter) and text converters (IExtTextConverter,
// CDataConverterInterpreter).
//
// Its Creator makes a new Interpreter(plugIn, config, info, keepText) over each plug-in, with the
// interpreter configuration the factory was made with. Owned by one interpreter factory and used by
// one thread at a time.

#include <memory>

#include "ExtensionFactory.h"
#include "Wordmill/interpret/text/RegisteredInterpreterFactory.h"
#include "wordmill/DataInterpreterConfig.h"

template <typename IExt, typename Interpreter>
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
    class Creator final {
    public:
        explicit Creator(std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config) : config_(std::move(config)) {}

        std::shared_ptr<INTERNAL_IFC::IDataInterpreter> Create(
            const CComPtr<IExt>& plugIn, const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info,
            bool keepText) const
        {
            return std::make_shared<Interpreter>(plugIn, config_, info, keepText);
        }

    private:
        std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig> config_;
    };

    CExtensionFactory<INTERNAL_IFC::IDataInterpreter, IExt, Creator> registry_;
};
