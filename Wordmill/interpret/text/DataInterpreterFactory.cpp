#include "DataInterpreterFactory.h"

#include <algorithm>
#include <atomic>

#include "CopyLockedFileInterpreter.h"
#include "DataInterpreterCacheReader.h"
#include "DataInterpreterCacheWriter.h"
#include "Prefhold.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "common/PathUtil.h"
#include "wordmill/CreateType.h"
#include "wordmill/Error.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/ItemCache.h"
#include "wordmill/TextLibData.h"

namespace {

using INTERNAL_IFC::IDataInterpreter;
using INTERNAL_IFC::kPassFirst;
using INTERNAL_IFC::kPassSecond;

// Candidates are the IFilters before the plug-ins, the interpreter and converter plug-ins and the
// IFilters after them.
constexpr int kCandidateKinds = 4;

std::shared_ptr<IDataInterpreter> WrapLocked(const std::shared_ptr<IDataInterpreter>& inner)
{
    return std::make_shared<CCopyLockedFileInterpreter>(inner);
}

}  // namespace

namespace {

std::atomic<RegisteredInterpreterFactoriesMaker> theSourcesMaker{nullptr};

}  // namespace

void SetRegisteredInterpreterFactoriesMaker(RegisteredInterpreterFactoriesMaker maker)
{
    theSourcesMaker.store(maker);
}

RegisteredInterpreterFactories MakeRegisteredInterpreterFactories(
    const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    const RegisteredInterpreterFactoriesMaker maker = theSourcesMaker.load();
    return maker ? maker(config) : RegisteredInterpreterFactories{};
}

CDataInterpreterFactory::CDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    Init(config);
}

CDataInterpreterFactory::CDataInterpreterFactory(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config,
                                                 RegisteredInterpreterFactories sources)
    : config_(config), sources_(std::move(sources))
{
}

CDataInterpreterFactory::~CDataInterpreterFactory() = default;

void CDataInterpreterFactory::Init(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>& config)
{
    config_ = config;
    sources_ = MakeRegisteredInterpreterFactories(config);
}

HRESULT CDataInterpreterFactory::RegisterWith(
    IRegisteredInterpreterFactory* source,
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    return source ? source->Register(registration) : S_FALSE;
}

HRESULT CDataInterpreterFactory::RegisterDefaultInterpreter(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    return RegisterWith(sources_.defaultPlugIns.get(), registration);
}

HRESULT CDataInterpreterFactory::RegisterInterpreter(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    return RegisterWith(sources_.interpreterPlugIns.get(), registration);
}

HRESULT CDataInterpreterFactory::RegisterTextConverter(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration)
{
    return RegisterWith(sources_.converterPlugIns.get(), registration);
}

HRESULT CDataInterpreterFactory::RegisterIFilter(
    const std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData>& registration, int list)
{
    if (!registration)
        return E_POINTER;
    if (!filterMgr_)
        PREFHOLD::CreateFilterMgr(&filterMgr_, nullptr);
    std::u16string clsid;
    // An extension without an installed IFilter has nothing to register, whichever list was named.
    if (!filterMgr_ ||
        FAILED(
            filterMgr_->GetFilterCLSID(registration->GetExtension().str(), &clsid, config_->GetFilterLookupFlag())) ||
        clsid.empty())
        return S_FALSE;
    if (list != INTERNAL_IFC::kIFilterListBeforePlugIns && list != INTERNAL_IFC::kIFilterListAfterPlugIns)
        return kInconsistentData;
    const auto& target =
        list == INTERNAL_IFC::kIFilterListBeforePlugIns ? sources_.iFiltersBefore : sources_.iFiltersAfter;
    return RegisterWith(target.get(), registration);
}

int CDataInterpreterFactory::CollectCandidates(const CStringW& extension,
                                               IRegisteredInterpreterFactory* candidates[]) const
{
    int count = 0;
    for (const auto* slot :
         {&sources_.iFiltersBefore, &sources_.interpreterPlugIns, &sources_.converterPlugIns, &sources_.iFiltersAfter})
        if (*slot && (*slot)->HasExtension(extension))
            candidates[count++] = slot->get();
    return count;
}

bool CDataInterpreterFactory::HasInterpreter(const CStringW& extension)
{
    IRegisteredInterpreterFactory* candidates[kCandidateKinds];
    return CollectCandidates(extension, candidates) > 0;
}

INTERNAL_IFC::IInterpreterFactory* CDataInterpreterFactory::FindFactory(const CStringW& extension, int pass)
{
    if (pass != kPassFirst && pass != kPassSecond)
        return nullptr;
    IRegisteredInterpreterFactory* candidates[kCandidateKinds];
    const int count = CollectCandidates(extension, candidates);
    return pass <= count ? candidates[pass - 1] : nullptr;
}

std::shared_ptr<INTERNAL_IFC::IExtensionStatus> CDataInterpreterFactory::GetExtensionStatus(const CStringW& extension,
                                                                                            int pass)
{
    auto* candidate = FindFactory(extension, pass);
    return candidate ? candidate->GetExtensionStatus(extension) : nullptr;
}

std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> CDataInterpreterFactory::GetInterpreterInfo(const CStringW& path)
{
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info;
    Boundary(__FILE__, [&] {
        if (auto* candidate = FindFactory(GetLowerExtension(path, kNoExtension), kPassFirst))
            info = candidate->GetInfo(path);
    });
    return info;
}

HRESULT CDataInterpreterFactory::CreateRegisteredPass(const CStringW& path, InterpreterPtr* out, const ItemPtr& item,
                                                      int pass)
{
    auto* candidate = FindFactory(GetLowerExtension(path, kNoExtension), pass);
    return candidate ? CreateFromFactory(*candidate, path, item, out) : S_FALSE;
}

HRESULT CDataInterpreterFactory::CreateRegistered(const CStringW& path, InterpreterPtr* out, const ItemPtr& item)
{
    return Boundary(__FILE__, [&] {
        CreateRegisteredPass(path, out, item, kPassFirst);
        if (!*out)
            CreateRegisteredPass(path, out, item, kPassSecond);
        return *out ? S_OK : S_FALSE;
    });
}

HRESULT CDataInterpreterFactory::CreateDefault(const CStringW& path, InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        if (sources_.defaultPlugIns) {
            InterpreterPtr plugIn;
            WM_THROW_IF_FAILED(sources_.defaultPlugIns->CreateInterpreter(path, &plugIn),
                               u"Look for a registered default interpreter");
            if (plugIn) {
                *out = WrapLocked(plugIn);
                return S_OK;
            }
        }
        const HRESULT hr = CreateDefaultForFile(path, out);
        WM_THROW_IF_FAILED(hr, u"Creating new default interpreter");
        return hr;
    });
}

HRESULT CDataInterpreterFactory::CreateRegisteredOrDefault(const CStringW& path, InterpreterPtr* out,
                                                           const ItemPtr& item)
{
    return Boundary(__FILE__, [&] {
        HRESULT hr = CreateRegistered(path, out, item);
        WM_THROW_IF_FAILED(hr, u"Looking for registered interpreter");
        if (!*out) {
            hr = CreateDefault(path, out);
            WM_THROW_IF_FAILED(hr, u"Getting default interpreter");
        }
        return hr;
    });
}

HRESULT CDataInterpreterFactory::CreateFromFactory(INTERNAL_IFC::IInterpreterFactory& factory, const CStringW& path,
                                                   const ItemPtr& item, InterpreterPtr* out)
{
    return Boundary(__FILE__, [&] {
        auto info = factory.GetInfo(path);
        if (!info)
            return S_OK;
        HRESULT hr = S_OK;
        auto cache = item && info->GetRegistrationFlag() ? config_->GetItemCache() : nullptr;
        std::shared_ptr<INTERNAL_IFC::IItemCacheEntry> entry;
        if (cache)
            cache->LookupEntry(&entry, item, info);
        if (entry && entry->GetState() != INTERNAL_IFC::kCacheEntryUnusable) {
            if (entry->HasText()) {
                hr = CreateStringInterpreter(cache, entry, info, out);
                WM_THROW_IF_FAILED(hr, u"Creating interpreter from cache");
            } else {
                InterpreterPtr created;
                hr = factory.CreateInterpreter(path, &created);
                WM_THROW_IF_FAILED(hr, u"Creating interpreter");
                if (created)
                    *out = WrapLocked(std::make_shared<CDataInterpreterCacheWriter>(cache, item, created, info,
                                                                                    config_->GetOption17()));
            }
        }
        if (!*out) {
            InterpreterPtr created;
            hr = factory.CreateInterpreter(path, &created);
            WM_THROW_IF_FAILED(hr, u"Creating interpreter");
            if (created)
                *out = WrapLocked(created);
        }
        return hr;
    });
}

void CDataInterpreterFactory::SetUtf8Extensions(const std::vector<CStringW>& extensions)
{
    if (&extensions != &utf8Extensions_)
        utf8Extensions_ = extensions;
}

void CDataInterpreterFactory::AddUtf8Extension(const CStringW& extension)
{
    if (!IsUtf8Extension(extension))
        utf8Extensions_.push_back(extension);
}

bool CDataInterpreterFactory::IsUtf8Extension(const CStringW& extension) const
{
    return std::find(utf8Extensions_.begin(), utf8Extensions_.end(), extension) != utf8Extensions_.end();
}
