/*
 * Lets a test assert on what the code under test reports. Creating a ScopedTestLog swaps the log
 * manager in the global service manager; errors then arrive in CTestLog, and Errors returns what
 * has been collected so far. The destructor puts the former manager back, so scopes must end in
 * reverse order of creation.
 */
#pragma once
// A log that records every failure, registered as the log service of the process's global manager for
// the lifetime of a ScopedTestLog.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Wordmill/frame/Globals.h"
#include "wordmill/Error.h"
#include "wordmill/HostServices.h"

// Holds copies of the values, since the exception passed to LogError need not outlive the call.
struct LoggedError {
    HRESULT hr;
    bool complete;
    std::u16string context;
    std::u16string text;
};

class CTestLog final : public INTERNAL_IFC::ILog {
public:
    void LogText(const std::u16string&) override {}
    void LogError(const CCP_Exception& e, const std::u16string& text) override
    {
        // Guards the list, so errors may be logged from one thread while another reads them.
        std::lock_guard lock(mutex_);
        errors_.push_back({e.GetHResult(), e.IsComplete(), e.GetContext(), text});
    }
    // Returns a copy made under the lock; entries logged later do not appear in it.
    std::vector<LoggedError> Errors()
    {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    std::mutex mutex_;
    std::vector<LoggedError> errors_;
};

class CTestLogMgr final : public INTERNAL_IFC::ILogMgr {
public:
    explicit CTestLogMgr(std::shared_ptr<INTERNAL_IFC::ILog> log) : log_(std::move(log)) {}
    void GetLog(std::shared_ptr<INTERNAL_IFC::ILog>* log) override { *log = log_; }

private:
    std::shared_ptr<INTERNAL_IFC::ILog> log_;
};

class ScopedTestLog {
public:
    // The log already exists when this body runs, because its member initializer comes first. If
    // the constructor throws, the destructor is not run, so that one can use globalMgr_ unchecked.
    ScopedTestLog() : globalMgr_(GetGlobalServiceMgr())
    {
        if (!globalMgr_)
            throw std::logic_error("the process has no global service manager");
        // Must be read before SetMgr replaces it, or there would be nothing to restore.
        globalMgr_->GetMgr(&previous_, INTERNAL_IFC::kLogMgrId);
        globalMgr_->SetMgr(INTERNAL_IFC::kLogMgrId, std::make_shared<CTestLogMgr>(log_));
    }
    ~ScopedTestLog() { globalMgr_->SetMgr(INTERNAL_IFC::kLogMgrId, previous_); }
    ScopedTestLog(const ScopedTestLog&) = delete;
    ScopedTestLog& operator=(const ScopedTestLog&) = delete;

    std::vector<LoggedError> Errors() { return log_->Errors(); }

private:
    std::shared_ptr<INTERNAL_IFC::IGlobalMgr> globalMgr_;
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> previous_;
    std::shared_ptr<CTestLog> log_ = std::make_shared<CTestLog>();
};

// UTF-16 text as UTF-8 for readable failure messages; the tests' texts are ASCII.
inline std::string Narrow(const std::u16string& text)
{
    // Cuts each 16-bit unit down to one char, which gives the right text only for values below
    // 0x80.
    return std::string(text.begin(), text.end());
}
