#pragma once
// The host's log of this process, reached as a host reaches it: through the configuration library's
// global service manager. Handed out emptied, so that a test sees only the entries of its own calls.

#include <memory>

#include "Prefhold.h"

namespace test_support {

// Empty when the process has no log of the host's kind.
inline std::shared_ptr<PREFHOLD::IHostLog> EmptiedHostLog()
{
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    PREFHOLD::GetGlobalMgr(nullptr)->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    if (const auto logMgr = std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service))
        logMgr->GetLog(&log);
    auto hostLog = std::dynamic_pointer_cast<PREFHOLD::IHostLog>(log);
    if (hostLog)
        hostLog->Clear();
    return hostLog;
}

}  // namespace test_support
