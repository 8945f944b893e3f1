#pragma once
// A registry of plug-ins of one kind: one status record per lower-case file extension, each with the
// registration it was made for. On request it makes the plug-in of a file's extension and hands it
// out in a wrapper that its Creator builds:
//
//     struct Creator {
//         std::shared_ptr<Wrapped> Create(const CComPtr<IExt>& plugIn,
//                                         const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info,
//                                         bool keepText);
//     };
//
// A plug-in that cannot be made is logged once and not made again for that extension while the
// registry lives (registering the extension again gives it a fresh record). A wrapper that is an
// ICacheableObject is kept and handed out again while nobody else holds it and it can be reused.
//
// Owned by one interpreter factory or convert-file manager and used by one thread at a time; it takes
// no lock. Registrations are expected before use.

#include <memory>
#include <string>
#include <unordered_map>

#include "ExtensionInfo.h"
#include "Wordmill/frame/Boundary.h"
#include "common/PathUtil.h"
#include "platform/Com.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/ExtensionRegistration.h"

// Makes the plug-in object that the registration names (from its library, else by its ProgID), asks
// it for the main interface (iid) and sends it its settings; extension is the registry's key. Throws
// CCP_Exception on failure; on success *plugIn holds one reference to the main interface and the
// result is the plug-in's answer to the last call.
HRESULT CreateExtensionObject(INTERNAL_IFC::IExtensionRegistrationData& registration, const CStringW& extension,
                              REFIID iid, void** plugIn);

// Logs that the plug-in of the extension could not be made and is ignored from now on.
void ReportExtensionFailure(HRESULT hr, INTERNAL_IFC::IExtensionRegistrationData& registration,
                            const CStringW& extension);

struct CStringWHash {
    size_t operator()(const CStringW& text) const { return std::hash<std::u16string>()(text.str()); }
};

template <typename Wrapped, typename IExt, typename Creator>
class CExtensionFactory {
public:
    using Info = CExtensionInfo<Wrapped>;
    using InfoPtr = std::shared_ptr<Info>;
    using WrappedPtr = std::shared_ptr<Wrapped>;

    explicit CExtensionFactory(Creator creator) : creator_(std::move(creator))
    {
        records_.max_load_factor(kMaxLoadFactor);
        records_.rehash(kFirstBuckets);
    }
    // A kept wrapper holds its record as its description: letting the wrappers go breaks that circle,
    // so that every plug-in is released once its last user lets go.
    ~CExtensionFactory()
    {
        for (auto& [key, record] : records_)
            record->CachedWrapper().reset();
    }
    CExtensionFactory(const CExtensionFactory&) = delete;
    CExtensionFactory& operator=(const CExtensionFactory&) = delete;

    // The registration's extension, lower-cased, gets a fresh record; a record it replaces goes with
    // its cached wrapper. E_POINTER for no registration.
    HRESULT Register(const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
    {
        if (!registration)
            return E_POINTER;
        CStringW key = registration->GetExtension();
        key.MakeLower();
        InfoPtr& slot = records_[std::move(key)];
        if (slot)
            slot->CachedWrapper().reset();
        slot = std::make_shared<Info>(registration);
        return S_OK;
    }

    // S_FALSE, *out untouched, when nothing is registered for the path's extension.
    HRESULT CreateForFile(const CStringW& path, WrappedPtr* out)
    {
        const CStringW key = GetLowerExtension(path, kNoExtension);
        const auto found = records_.find(key);
        return found == records_.end() ? S_FALSE : CreateExtension(found->second, key, out);
    }

    // The plug-in of a record: S_OK with *out empty when the plug-in is no longer available; on a
    // failure to make it, its HRESULT with *out untouched; otherwise the plug-in's last answer.
    HRESULT CreateExtension(const InfoPtr& record, const CStringW& key, WrappedPtr* out)
    {
        if (!record || !record->IsAvailable())
            return S_OK;
        if (WrappedPtr reused = ReusableWrapper(*record)) {
            *out = std::move(reused);
            return S_OK;
        }
        HRESULT last = S_OK;
        WrappedPtr made;
        const HRESULT hr = Boundary(__FILE__, [&] {
            void* plugIn = nullptr;
            last = CreateExtensionObject(*record->Registration(), key, IidOf<IExt>(), &plugIn);
            const auto held = CComPtr<IExt>::Adopt(static_cast<IExt*>(plugIn));
            made = creator_.Create(held, record, record->Registration()->ShouldKeepText());
            if (dynamic_cast<INTERNAL_IFC::ICacheableObject*>(made.get()))
                record->CachedWrapper() = made;
        });
        if (FAILED(hr)) {
            ReportExtensionFailure(hr, *record->Registration(), key);
            record->MarkUnavailable();
            return hr;
        }
        *out = std::move(made);
        return last;
    }

    // The record of the path's extension; empty when none.
    InfoPtr FindForPath(const CStringW& path) const { return Find(GetLowerExtension(path, kNoExtension)); }
    // The record of exactly that key; empty when none.
    InfoPtr Find(const CStringW& key) const
    {
        const auto found = records_.find(key);
        return found == records_.end() ? nullptr : found->second;
    }

    Creator& GetCreator() { return creator_; }

private:
    static constexpr float kMaxLoadFactor = 1.0F;
    static constexpr size_t kFirstBuckets = 8;
    // The record's own reference and the copy taken to look at it.
    static constexpr long kUnsharedUseCount = 2;

    static WrappedPtr ReusableWrapper(Info& record)
    {
        WrappedPtr cached = record.CachedWrapper();
        if (!cached || cached.use_count() != kUnsharedUseCount)
            return nullptr;
        auto* cacheable = dynamic_cast<INTERNAL_IFC::ICacheableObject*>(cached.get());
        return cacheable && cacheable->CanReuse() ? cached : nullptr;
    }

    Creator creator_;
    std::unordered_map<CStringW, InfoPtr, CStringWHash> records_;
};
