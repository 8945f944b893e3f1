#pragma once
// What the library wrote to the host's log since the capture was made.

#include <memory>
#include <vector>

#include "Prefhold.h"
#include "Wordmill/frame/Log.h"

class LogCapture {
public:
    LogCapture() : log_(std::dynamic_pointer_cast<PREFHOLD::IHostLog>(GetLog()))
    {
        if (log_)
            log_->Clear();
    }

    bool HasLog() const { return log_ != nullptr; }
    std::vector<PREFHOLD::LogEntry> Entries() const
    {
        return log_ ? log_->GetEntries() : std::vector<PREFHOLD::LogEntry>();
    }

    // The one error logged, whose text holds the fragment; false when there is none or more than one.
    bool LoggedOneError(HRESULT hr, std::u16string_view fragment) const
    {
        const auto entries = Entries();
        return entries.size() == 1 && entries[0].kind == PREFHOLD::LogEntryKind::Error && entries[0].result == hr &&
               entries[0].text.find(fragment) != std::u16string::npos;
    }

private:
    std::shared_ptr<PREFHOLD::IHostLog> log_;
};
