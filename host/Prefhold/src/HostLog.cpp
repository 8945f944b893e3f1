#include "HostLog.h"

#include <deque>
#include <mutex>

#include "wordmill/Error.h"

namespace PREFHOLD::detail {

namespace {

class CHostLog final : public IHostLog {
public:
    void LogText(const std::u16string& text) override { Add_({LogEntryKind::Text, S_OK, text}); }

    void LogError(const CCP_Exception& failure, const std::u16string& text) override
    {
        Add_({LogEntryKind::Error, failure.GetHResult(), text});
    }

    std::vector<LogEntry> GetEntries() override
    {
        std::lock_guard lock(entriesMutex_);
        return {entries_.begin(), entries_.end()};
    }

    void Clear() override
    {
        std::lock_guard lock(entriesMutex_);
        entries_.clear();
    }

    void SetSink(LogSink sink) override
    {
        std::lock_guard lock(sinkMutex_);
        sink_ = std::move(sink);
    }

private:
    void Add_(const LogEntry& entry)
    {
        {
            std::lock_guard lock(entriesMutex_);
            if (entries_.size() == kMaxKeptLogEntries)
                entries_.pop_front();
            entries_.push_back(entry);
        }
        // One message at a time, so that lines from several threads never mix; recursive, so that
        // a sink may log.
        std::lock_guard lock(sinkMutex_);
        if (sink_)
            sink_(entry);
    }

    std::mutex entriesMutex_;
    std::deque<LogEntry> entries_;
    std::recursive_mutex sinkMutex_;
    LogSink sink_;
};

class CLogMgr final : public INTERNAL_IFC::ILogMgr {
public:
    void GetLog(std::shared_ptr<INTERNAL_IFC::ILog>* log) override
    {
        if (log)
            *log = log_;
    }

private:
    const std::shared_ptr<INTERNAL_IFC::ILog> log_ = std::make_shared<CHostLog>();
};

}  // namespace

std::shared_ptr<INTERNAL_IFC::ILogMgr> MakeLogMgr()
{
    return std::make_shared<CLogMgr>();
}

}  // namespace PREFHOLD::detail
