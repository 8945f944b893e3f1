/*
 * Walks from the global service manager to the log manager to the log, giving an empty pointer at
 * the first missing step, so LogFailureMessage drops the message when the host has no log.
 */
#include "Wordmill/frame/Log.h"

#include "Wordmill/frame/Globals.h"
#include "wordmill/Error.h"

std::shared_ptr<INTERNAL_IFC::ILogMgr> GetLogMgr()
{
    const auto& globalMgr = GetGlobalServiceMgr();
    if (!globalMgr)
        return {};
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    globalMgr->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    return std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service);
}

std::shared_ptr<INTERNAL_IFC::ILog> GetLog()
{
    const auto logMgr = GetLogMgr();
    if (!logMgr)
        return {};
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    logMgr->GetLog(&log);
    return log;
}

void LogFailureMessage(HRESULT hr, const std::u16string& message)
{
    // Read before GetLog, whose calls into the host could change the thread's last error.
    const DWORD lastError = GetLastError();
    if (const auto log = GetLog())
        log->LogError(CCP_Exception(hr, message.c_str(), lastError, true, kNoSourceLine), message);
}
