#include <map>
#include <mutex>

#include "HostLog.h"
#include "LanguageMgr.h"
#include "Prefhold.h"

namespace PREFHOLD {

namespace {

class CGlobalMgr final : public INTERNAL_IFC::IGlobalMgr {
public:
    // An id without a service empties the pointer.
    void GetMgr(std::shared_ptr<INTERNAL_IFC::IUnknownMgr>* mgr, int id) override
    {
        if (!mgr)
            return;
        std::lock_guard lock(mutex_);
        const auto it = services_.find(id);
        *mgr = it != services_.end() ? it->second : nullptr;
    }

    // An empty service removes the one registered under the id.
    void SetMgr(int id, const std::shared_ptr<INTERNAL_IFC::IUnknownMgr>& mgr) override
    {
        std::lock_guard lock(mutex_);
        if (mgr)
            services_[id] = mgr;
        else
            services_.erase(id);
    }

private:
    std::mutex mutex_;
    std::map<int, std::shared_ptr<INTERNAL_IFC::IUnknownMgr>> services_;
};

struct ProcessServices {
    std::shared_ptr<INTERNAL_IFC::IGlobalMgr> globalMgr;
    std::shared_ptr<RES::ILanguageMgr> languageMgr;
};

ProcessServices MakeProcessServices()
{
    ProcessServices services{std::make_shared<CGlobalMgr>(), detail::MakeLanguageMgr()};
    services.globalMgr->SetMgr(INTERNAL_IFC::kLogMgrId, detail::MakeLogMgr());
    return services;
}

}  // namespace

std::shared_ptr<INTERNAL_IFC::IGlobalMgr> GetGlobalMgr(std::shared_ptr<RES::ILanguageMgr>* languageMgr)
{
    // One pair per process: this library is loaded once, however many modules use it.
    static const ProcessServices services = MakeProcessServices();
    if (languageMgr)
        *languageMgr = services.languageMgr;
    return services.globalMgr;
}

}  // namespace PREFHOLD
