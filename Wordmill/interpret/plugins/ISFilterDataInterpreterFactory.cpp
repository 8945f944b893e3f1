#include "ISFilterDataInterpreterFactory.h"

#include "ISFilterDataInterpreter.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/Log.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "common/CharConv.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "platform/Filter.h"
#include "wordmill/Error.h"

namespace {

inline constexpr WCHAR kFilterFailedFormat[] =
    u"IFilter for *.%s (%s) could not load with file: %s. Ignoring for rest of session.";
inline constexpr int kBlankKeyLength = sizeof(kNoExtension) / sizeof(kNoExtension[0]) - 1;

std::u16string ClsidText(const CLSID& clsid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(clsid, text, kGuidTextBufferLength);
    return text;
}

}  // namespace

CISFilterDataInterpreterFactory::CFilterData::CFilterData(const CStringW& clsidText, CStringW description,
                                                          bool registrationFlag)
    : description_(std::move(description)), name_(WideToMultiByte(clsidText)), registrationFlag_(registrationFlag)
{
    failed_.store(FAILED(CLSIDFromString(clsidText, &clsid_)));
}

std::u16string CISFilterDataInterpreterFactory::CFilterData::GetUniqueId()
{
    return MakeInterpreterUniqueId(GetName(), GetVersion(), GetType());
}

CISFilterDataInterpreterFactory::CISFilterDataInterpreterFactory(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
    : lookupFlag_(config && config->GetFilterLookupFlag())
{
    PREFHOLD::CreateFilterMgr(&filterMgr_, nullptr);
}

HRESULT CISFilterDataInterpreterFactory::Register(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    if (!registration)
        return E_POINTER;
    CStringW key = registration->GetExtension();
    key.MakeLower();
    CStringW lookup = key;
    // "|blank|" stands for files without an extension, which the filter registry knows by the
    // empty one.
    if (key.Left(kBlankKeyLength) == kNoExtension) {
        lookup = key.Mid(kBlankKeyLength);
        key = kNoExtension;
    }
    if (records_.count(key) != 0)
        return S_OK;
    if (auto record = LookupFilter(lookup, registration->GetRegistrationFlag()))
        records_.emplace(key, std::move(record));
    return S_OK;
}

std::shared_ptr<CISFilterDataInterpreterFactory::CFilterData> CISFilterDataInterpreterFactory::LookupFilter(
    const CStringW& extension, bool registrationFlag)
{
    std::shared_ptr<CFilterData> record;
    Boundary(__FILE__, [&] {
        if (!filterMgr_)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking filter registry");
        std::u16string clsid;
        WM_THROW_IF_FAILED(filterMgr_->GetFilterCLSID(extension.str(), &clsid, lookupFlag_), u"Getting filter CLSID");
        std::u16string description;
        filterMgr_->GetFilterInfo(extension.str(), &description);
        if (!clsid.empty())
            record = std::make_shared<CFilterData>(CStringW(clsid), CStringW(description), registrationFlag);
    });
    return record;
}

std::shared_ptr<CISFilterDataInterpreterFactory::CFilterData> CISFilterDataInterpreterFactory::Find(
    const CStringW& key) const
{
    const auto found = records_.find(key);
    return found == records_.end() ? nullptr : found->second;
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CISFilterDataInterpreterFactory::GetInfo(const CStringW& path)
{
    return Find(GetLowerExtension(path, kNoExtension));
}

std::shared_ptr<INTERNAL_IFC::IExtensionStatus> CISFilterDataInterpreterFactory::GetExtensionStatus(
    const CStringW& extension)
{
    return Find(extension);
}

HRESULT CISFilterDataInterpreterFactory::CreateInterpreter(const CStringW& path,
                                                           std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out)
{
    return Boundary(__FILE__, [&] {
        const CStringW key = GetLowerExtension(path, kNoExtension);
        const auto record = Find(key);
        if (!record || !record->IsAvailable())
            return S_OK;
        CComPtr<IFilter> filter;
        HRESULT hr = CoCreateInstance(record->GetClsid(), nullptr, CLSCTX_ALL, IID_IFilter, filter.ReceiveVoid());
        if (SUCCEEDED(hr) && filter) {
            *out = std::make_shared<CISFilterDataInterpreter>(std::move(filter), record);
            return hr;
        }
        // A class that answers success without a filter is as unusable as one that fails.
        if (SUCCEEDED(hr))
            hr = E_NOINTERFACE;
        LogFailureMessage(hr, FormatString(kFilterFailedFormat, key, ClsidText(record->GetClsid()), path).str());
        record->MarkFailed();
        return hr;
    });
}
