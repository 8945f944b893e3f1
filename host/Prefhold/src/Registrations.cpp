// The IFilter registry and the list of plug-in records, both read from a settings store.

#include <vector>

#include "ConfigInterpreter.h"
#include "Prefhold.h"
#include "Text.h"
#include "platform/Com.h"
#include "platform/Filter.h"

namespace PREFHOLD {

namespace {

constexpr char16_t kExtensionDot = u'.';
// Where the registry names the IFilter of an extension, below Software\Classes, as on Windows: the
// extension's persistent handler, and the filter that the handler lists under the IFilter IID.
constexpr char16_t kPersistentHandlerKey[] = u"\\PersistentHandler";
constexpr char16_t kClassKeyPrefix[] = u"CLSID\\";
constexpr char16_t kPersistentAddinsKey[] = u"\\PersistentAddinsRegistered\\";

std::u16string GuidText(REFGUID guid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(guid, text, kGuidTextBufferLength);
    return text;
}

// The IFilter CLSID that the registry gives the extension (without its dot); empty when none.
std::u16string RegisteredFilterOf(const std::u16string& extension)
{
    std::u16string handler;
    std::u16string filter;
    if (ReadClassesRootValue(kExtensionDot + extension + kPersistentHandlerKey, &handler) && !handler.empty())
        ReadClassesRootValue(kClassKeyPrefix + handler + kPersistentAddinsKey + GuidText(IID_IFilter), &filter);
    return filter;
}

class CFilterMgr final : public INTERNAL_IFC::IFilterMgr {
public:
    explicit CFilterMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config) : config_(std::move(config)) {}

    HRESULT GetFilterCLSID(const std::u16string& extension, std::u16string* clsid, int /*lookupFlag*/) override
    {
        const HRESULT hr = Lookup_(kFilterSection, extension, clsid);
        if (SUCCEEDED(hr) && clsid->empty() && !Bare_(extension).empty())
            *clsid = RegisteredFilterOf(Bare_(extension));
        return hr;
    }

    HRESULT GetFilterInfo(const std::u16string& extension, std::u16string* info) override
    {
        const HRESULT hr = Lookup_(kFilterInfoSection, extension, info);
        std::u16string clsid;
        if (SUCCEEDED(hr) && info->empty() && SUCCEEDED(GetFilterCLSID(extension, &clsid, 0)) && !clsid.empty())
            ReadClassesRootValue(kClassKeyPrefix + clsid, info);
        return hr;
    }

private:
    static std::u16string Bare_(std::u16string extension)
    {
        if (!extension.empty() && extension.front() == kExtensionDot)
            extension.erase(0, 1);
        return extension;
    }

    HRESULT Lookup_(const char16_t* section, const std::u16string& extension, std::u16string* out)
    {
        if (!out)
            return E_POINTER;
        out->clear();
        const std::u16string bare = Bare_(extension);
        if (config_ && !bare.empty())
            *out = config_->GetString(section, bare, {});
        return S_OK;
    }

    const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config_;
};

class CConfigInterpreterList final : public INTERNAL_IFC::IConfigInterpreterList {
public:
    explicit CConfigInterpreterList(std::vector<std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>> records)
        : records_(std::move(records))
    {
    }

    int GetCount() override { return static_cast<int>(records_.size()); }

    HRESULT GetAt(int index, std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>* out) override
    {
        if (!out)
            return E_POINTER;
        if (index < 0 || index >= GetCount())
            return E_INVALIDARG;
        *out = records_[static_cast<size_t>(index)];
        return S_OK;
    }

private:
    // Fixed once made, so it is read without a lock; each record guards itself.
    const std::vector<std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>> records_;
};

}  // namespace

HRESULT CreateFilterMgr(std::shared_ptr<INTERNAL_IFC::IFilterMgr>* out,
                        const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& config)
{
    if (!out)
        return E_POINTER;
    *out = std::make_shared<CFilterMgr>(config);
    return S_OK;
}

HRESULT LoadCurrentConfigInterpreterList(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings,
                                         std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList>* out)
{
    if (!out)
        return E_POINTER;
    std::vector<std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>> records;
    if (settings)
        for (int number = 1; number <= kMaxConfigInterpreters; ++number)
            if (auto record = detail::ReadConfigInterpreter(
                    *settings, std::u16string(kConfigInterpreterSection) + detail::FormatInt(number)))
                records.push_back(std::move(record));
    *out = std::make_shared<CConfigInterpreterList>(std::move(records));
    return S_OK;
}

}  // namespace PREFHOLD
