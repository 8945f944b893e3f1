/*
 * A plain record that a search fills through the setters and its caller reads back through the
 * getters. The values are independent except for the text, its line count and the has-text flag,
 * which are set together and cleared together. Nothing here locks, so threads that share a record
 * must take turns.
 */
#pragma once
// The library's content-search statistics.

#include <memory>

#include "wordmill/CreateType.h"
#include "wordmill/SearchContentStats.h"

class CSearchContentStats final : public INTERNAL_IFC::ISearchContentStats {
public:
    // Starts with no text, the default create type and not all lines read.
    CSearchContentStats() = default;
    CSearchContentStats(bool allLinesRead, int createType);

    void SetText(const CStringW& text, int lineCount) override;
    void SetAllLinesRead(bool allRead) override { allLinesRead_ = allRead; }
    void SetCreateType(int createType) override { createType_ = createType; }
    void SetNotification(const std::shared_ptr<INTERNAL_IFC::IItemNotification>& notification) override;
    void SetInterpreterInfo(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info) override;
    // Accepts the value and drops it, so no getter reflects the call.
    void IgnoreValue(int) override {}
    void SetStopReason(int reason) override { stopReason_ = reason; }
    CStringW GetText() override { return text_; }
    int GetLineCount() override { return lineCount_; }
    bool HasText() override { return hasText_; }
    bool GetAllLinesRead() override { return allLinesRead_; }
    int GetCreateType() override { return createType_; }
    std::shared_ptr<INTERNAL_IFC::IItemNotification> GetNotification() override { return notification_; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInterpreterInfo() override { return interpreterInfo_; }
    // Builds a new empty string and does not depend on the state.
    CStringW GetEmptyString() override { return CStringW(); }
    LONGLONG GetMemorySize() override;
    HRESULT Reset() override;
    bool IsFlagged() override { return flagged_; }
    void SetFlagged(bool flagged) override { flagged_ = flagged; }
    int GetStopReason() override { return stopReason_; }
    // Leaves the notification in place, unlike Reset.
    void ClearText() override;
    bool HasErrorNotification() override;

private:
    CStringW text_;
    int lineCount_ = 0;
    // Tells an empty text from a missing one; GetText returns an empty string for both.
    bool hasText_ = false;
    bool allLinesRead_ = false;
    bool flagged_ = false;
    int createType_ = INTERNAL_IFC::kCreateDefault;
    int stopReason_ = INTERNAL_IFC::kStopReasonNone;
    // Shared with whoever set it; empty means there is nothing to report, and HasErrorNotification
    // then answers false.
    std::shared_ptr<INTERNAL_IFC::IItemNotification> notification_;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> interpreterInfo_;
};
