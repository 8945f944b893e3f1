// The IFilter registry and the list of plug-in records, both read from a settings store.

#include <vector>

#include "ConfigInterpreter.h"
#include "Prefhold.h"
#include "Text.h"

namespace PREFHOLD {

namespace {

constexpr char16_t kExtensionDot = u'.';

class CFilterMgr final : public INTERNAL_IFC::IFilterMgr {
public:
    explicit CFilterMgr(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> config) : config_(std::move(config)) {}

    HRESULT GetFilterCLSID(const std::u16string& extension, std::u16string* clsid, int /*lookupFlag*/) override
    {
        return Lookup_(kFilterSection, extension, clsid);
    }

    HRESULT GetFilterInfo(const std::u16string& extension, std::u16string* info) override
    {
        return Lookup_(kFilterInfoSection, extension, info);
    }

private:
    HRESULT Lookup_(const char16_t* section, std::u16string extension, std::u16string* out)
    {
        if (!out)
            return E_POINTER;
        out->clear();
        if (!extension.empty() && extension.front() == kExtensionDot)
            extension.erase(0, 1);
        if (config_ && !extension.empty())
            *out = config_->GetString(section, extension, {});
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
