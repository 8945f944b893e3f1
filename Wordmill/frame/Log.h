#pragma once
// The host's log, reached through service 2 of the process-wide global service manager. Any thread may
// call; the manager is only read after start-up.

#include <memory>
#include <string>

#include "wordmill/HostServices.h"

// Empty when there is no global service manager, no service 2, or the service is no log manager.
std::shared_ptr<INTERNAL_IFC::ILogMgr> GetLogMgr();
// Empty when the log manager or its log is missing.
std::shared_ptr<INTERNAL_IFC::ILog> GetLog();

// Records a failure whose message is already complete (no source line), with the message as its text
// and the thread's last Windows error, when the host has a log.
void LogFailureMessage(HRESULT hr, const std::u16string& message);
