#pragma once
// The status record of one registered extension in a plug-in registry: the registration it was made
// for, whether the plug-in may still be made in this process, and the wrapper kept for reuse. It also
// describes the plug-in to the rest of the library (IDataInterpreterInfo).
//
// Owned by its registry and shared with callers. Once made only two things change: the available
// mark is cleared for good when creating the plug-in fails (atomically, so any thread may read it),
// and the cached wrapper, which only the registry's thread touches.

#include <atomic>
#include <memory>

#include "Prefhold.h"
#include "Wordmill/interpret/text/DataInterpreterInfo.h"
#include "common/CharConv.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/ExtensionRegistration.h"

// The kind of a plug-in from the type text of its record.
int InterpreterKindOfRecord(const std::shared_ptr<INTERNAL_IFC::IConfigInterpreter>& record);

// Wrapped: the interface of the wrappers that the registry hands out.
template <typename Wrapped>
class CExtensionInfo final : public INTERNAL_IFC::IExtensionStatus, public INTERNAL_IFC::IDataInterpreterInfo {
public:
    using RegistrationPtr = std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>;

    explicit CExtensionInfo(RegistrationPtr registration) : registration_(std::move(registration)) {}

    bool IsAvailable() override { return available_.load(); }
    bool IsEnabled() override
    {
        const auto record = registration_ ? registration_->GetConfigRecord() : nullptr;
        return !record || record->IsEnabled();
    }

    CStringA GetName() override { return WideToMultiByte(registration_->GetProgID()); }
    int GetVersion() override { return registration_->GetVersion(); }
    int GetType() override { return InterpreterKindOfRecord(registration_->GetConfigRecord()); }
    CStringW GetDescription() override { return registration_->GetProgID(); }
    bool GetRegistrationFlag() override { return registration_->GetRegistrationFlag(); }
    std::u16string GetUniqueId() override { return MakeInterpreterUniqueId(GetName(), GetVersion(), GetType()); }

    const RegistrationPtr& Registration() const { return registration_; }
    // Clears the available mark for good.
    void MarkUnavailable() { available_.exchange(false); }
    std::shared_ptr<Wrapped>& CachedWrapper() { return cached_; }

private:
    std::shared_ptr<Wrapped> cached_;
    const RegistrationPtr registration_;
    std::atomic<bool> available_{true};
};
