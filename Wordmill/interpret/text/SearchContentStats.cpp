/*
 * Keeps what a content search reports about one text: the text itself, a notification and the
 * interpreter's info, plus an estimate of the memory they take. Clearing comes in two depths,
 * ClearText for the text alone and Reset for the notification as well.
 */
#include "SearchContentStats.h"

#include "wordmill/DataInterpreter.h"
#include "wordmill/ItemNotification.h"

namespace {

// What the record itself counts for, besides the characters of its text.
constexpr LONGLONG kRecordBytes = 48;

}  // namespace

CSearchContentStats::CSearchContentStats(bool allLinesRead, int createType)
    : allLinesRead_(allLinesRead), createType_(createType)
{
}

void CSearchContentStats::SetText(const CStringW& text, int lineCount)
{
    text_ = text;
    lineCount_ = lineCount;
    // Set even for an empty text, so that a text of no characters differs from none at all.
    hasText_ = true;
}

void CSearchContentStats::SetNotification(const std::shared_ptr<INTERNAL_IFC::IItemNotification>& notification)
{
    notification_ = notification;
}

void CSearchContentStats::SetInterpreterInfo(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>& info)
{
    interpreterInfo_ = info;
}

LONGLONG CSearchContentStats::GetMemorySize()
{
    // Counts reserved characters, not used ones: 100 reserved two-byte characters give 200 + 48 =
    // 248 bytes before the notification.
    LONGLONG size = static_cast<LONGLONG>(text_.GetAllocLength()) * sizeof(WCHAR) + kRecordBytes;
    if (notification_)
        size += notification_->GetMemorySize();
    return size;
}

HRESULT CSearchContentStats::Reset()
{
    // The interpreter info, create type, stop reason and both remaining flags survive a reset.
    ClearText();
    notification_.reset();
    return S_OK;
}

void CSearchContentStats::ClearText()
{
    hasText_ = false;
    text_.Empty();
    lineCount_ = 0;
}

bool CSearchContentStats::HasErrorNotification()
{
    return notification_ && notification_->GetType() == INTERNAL_IFC::kNotificationError;
}
