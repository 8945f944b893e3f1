#include "ISFilterExtDataInterpreterFactory.h"

#include "ExtensionRegistrationData.h"
#include "Plugbay.h"
#include "Wordmill/frame/ErrorCodes.h"

namespace {

// The record type whose registrations are the extension library's own and are changed in place.
inline constexpr char16_t kIFilterRecordType[] = u"ifilter";
inline constexpr int kNoVersionMask = 0;

}  // namespace

CISFilterExtDataInterpreterFactory::CISFilterExtDataInterpreterFactory(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
    std::unique_ptr<IRegisteredInterpreterFactory> textConverters)
    : lookupFlag_(config && config->GetFilterLookupFlag()), textConverters_(std::move(textConverters))
{
    PREFHOLD::CreateFilterMgr(&filterMgr_, nullptr);
}

HRESULT CISFilterExtDataInterpreterFactory::Register(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    if (!registration)
        return E_POINTER;
    if (!textConverters_ || !filterMgr_)
        return S_FALSE;
    const CStringW extension = registration->GetExtension();
    std::u16string clsid;
    filterMgr_->GetFilterCLSID(extension.str(), &clsid, lookupFlag_);
    if (clsid.empty())
        return S_FALSE;
    auto record = registration->GetConfigRecord();
    if (!record)
        return kMissingInput;
    auto target = registration;
    if (record->GetType() != kIFilterRecordType) {
        record = record->Clone();
        if (!record)
            return kMissingInput;
        target = std::make_shared<CExtensionRegistrationData>(extension, record, registration->GetConfigDataMgr(),
                                                              registration->GetRegistrationFlag(), kNoVersionMask);
    }
    record->SetProgID(PLUGBAY::kExternalIFilterMgrClass);
    record->SetLibrary(PLUGBAY::kModuleName);
    return textConverters_->Register(target);
}

bool CISFilterExtDataInterpreterFactory::HasExtension(const CStringW& extension)
{
    return textConverters_ && textConverters_->HasExtension(extension);
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CISFilterExtDataInterpreterFactory::GetInfo(const CStringW& path)
{
    return textConverters_ ? textConverters_->GetInfo(path) : nullptr;
}

HRESULT CISFilterExtDataInterpreterFactory::CreateInterpreter(const CStringW& path,
                                                              std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out)
{
    return textConverters_ ? textConverters_->CreateInterpreter(path, out) : S_FALSE;
}

std::shared_ptr<INTERNAL_IFC::IExtensionStatus> CISFilterExtDataInterpreterFactory::GetExtensionStatus(
    const CStringW& extension)
{
    return textConverters_ ? textConverters_->GetExtensionStatus(extension) : nullptr;
}
