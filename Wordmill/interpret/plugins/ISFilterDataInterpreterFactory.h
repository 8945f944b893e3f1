#pragma once
// The IFilter components of the registered extensions, run in this process: each extension's filter
// is looked up in the filter registry when it is registered and created by its CLSID for each file
// (ISFilterDataInterpreter.h). A filter that cannot be created is logged once and not tried again for
// that extension while the factory lives; the first registration of an extension stays.
//
// Owned by one interpreter factory and used by one thread at a time; it takes no lock.

#include <atomic>
#include <map>
#include <memory>

#include "Prefhold.h"
#include "Wordmill/interpret/text/RegisteredInterpreterFactory.h"
#include "platform/Guid.h"
#include "wordmill/DataInterpreterConfig.h"
#include "wordmill/ExtensionRegistration.h"

class CISFilterDataInterpreterFactory final : public IRegisteredInterpreterFactory {
public:
    // The status and description of one extension's filter.
    class CFilterData final : public INTERNAL_IFC::IExtensionStatus, public INTERNAL_IFC::IDataInterpreterInfo {
    public:
        // Unavailable from the start when the CLSID text is no CLSID.
        CFilterData(const CStringW& clsidText, CStringW description, bool registrationFlag);

        bool IsAvailable() override { return !failed_.load(); }
        bool IsEnabled() override { return true; }
        CStringA GetName() override { return name_; }
        int GetVersion() override { return 0; }
        int GetType() override { return INTERNAL_IFC::kInterpreterIFilter; }
        CStringW GetDescription() override { return description_; }
        bool GetRegistrationFlag() override { return registrationFlag_; }
        std::u16string GetUniqueId() override;

        const CLSID& GetClsid() const { return clsid_; }
        void MarkFailed() { failed_.store(true); }

    private:
        CLSID clsid_{};
        CStringW description_;
        CStringA name_;
        std::atomic<bool> failed_{false};
        bool registrationFlag_;
    };

    explicit CISFilterDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config);

    // Always S_OK: an extension without an installed filter is simply not registered. E_POINTER for
    // no registration.
    HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration) override;
    bool HasExtension(const CStringW& extension) override { return records_.count(extension) != 0; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo(const CStringW& path) override;
    // S_OK with *out empty for an extension without a usable filter; the creation's failure when the
    // filter cannot be made (logged, and the extension given up).
    HRESULT CreateInterpreter(const CStringW& path, std::shared_ptr<INTERNAL_IFC::IDataInterpreter>* out) override;
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW& extension) override;

private:
    std::shared_ptr<CFilterData> Find(const CStringW& key) const;
    // The filter registry's record of the extension; empty when it knows none or fails (logged).
    std::shared_ptr<CFilterData> LookupFilter(const CStringW& extension, bool registrationFlag);

    bool lookupFlag_;
    std::map<CStringW, std::shared_ptr<CFilterData>> records_;
    std::shared_ptr<INTERNAL_IFC::IFilterMgr> filterMgr_;
};
