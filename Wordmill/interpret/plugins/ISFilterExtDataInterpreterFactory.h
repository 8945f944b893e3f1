#pragma once
// The IFilter components of the registered extensions, run through the host's extension library:
// each extension that has an installed filter is registered as a text converter whose plug-in is the
// extension library's IFilter manager, and read through the text-converter source this factory owns.
//
// A registration whose record is not of the type "ifilter" is copied first, so that the host's record
// keeps its own class and library. Owned by one interpreter factory and used by one thread at a time.

#include <memory>

#include "Prefhold.h"
#include "Wordmill/interpret/text/RegisteredInterpreterFactory.h"
#include "wordmill/DataInterpreterConfig.h"

class CISFilterExtDataInterpreterFactory final : public IRegisteredInterpreterFactory {
public:
    // textConverters: the text-converter source that reads what the IFilter manager writes; without
    // one nothing is registered.
    CISFilterExtDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                                       std::unique_ptr<IRegisteredInterpreterFactory> textConverters);

    // S_FALSE when no filter is installed for the extension or there is no text-converter source;
    // kMissingInput for a registration without a record; else the text-converter source's answer.
    HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration) override;
    bool HasExtension(const CStringW& extension) override;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo(const CStringW& path) override;
    HRESULT CreateInterpreter(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out) override;
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW& extension) override;

private:
    std::shared_ptr<INTERNAL_IFC::IFilterMgr> filterMgr_;
    bool lookupFlag_;
    std::unique_ptr<IRegisteredInterpreterFactory> textConverters_;
};
