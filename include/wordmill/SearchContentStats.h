#pragma once
// Content-search statistics: the outcome of searching or writing one item's contents. Which create
// type gave the text (so that the next search of the item uses the same interpreter at once),
// whether every line was read, why reading stopped, which interpreter read the item, the
// notification for the user and, for interpreters that ask for it, the whole text.
//
// Ownership: shared as std::shared_ptr by the host's result item and the text object while it
// searches; the record owns its text and shares its notification and interpreter description.
//
// Threads: a record takes no lock; it is filled by the thread that searches the item and read
// afterwards.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IItemNotification;
class IDataInterpreterInfo;

// The values of ISearchContentStats::GetStopReason.
inline constexpr int kStopReasonNone = 0;
inline constexpr int kStopReasonBinary = 10;  // the file was found to be binary

class ISearchContentStats {
public:
    virtual ~ISearchContentStats() = default;
    // Keeps the whole text of the item with its number of lines.
    virtual void SetText(const CStringW& text, int lineCount) = 0;
    virtual void SetAllLinesRead(bool allRead) = 0;
    // A create type (CreateType.h).
    virtual void SetCreateType(int createType) = 0;
    // Replaces the held notification; an empty pointer removes it.
    virtual void SetNotification(const std::shared_ptr<IItemNotification>& notification) = 0;
    virtual void SetInterpreterInfo(const std::shared_ptr<IDataInterpreterInfo>& info) = 0;
    // Does nothing.
    virtual void IgnoreValue(int value) = 0;
    virtual void SetStopReason(int reason) = 0;
    virtual CStringW GetText() = 0;
    virtual int GetLineCount() = 0;
    virtual bool HasText() = 0;
    virtual bool GetAllLinesRead() = 0;
    virtual int GetCreateType() = 0;
    virtual std::shared_ptr<IItemNotification> GetNotification() = 0;
    virtual std::shared_ptr<IDataInterpreterInfo> GetInterpreterInfo() = 0;
    // Always the empty text.
    virtual CStringW GetEmptyString() = 0;
    // Bytes held by the record, its text and its notification.
    virtual LONGLONG GetMemorySize() = 0;
    // Drops the text and the notification; the create type, the stop reason, the flags and the
    // interpreter description stay. S_OK.
    virtual HRESULT Reset() = 0;
    virtual bool IsFlagged() = 0;
    virtual void SetFlagged(bool flagged) = 0;
    virtual int GetStopReason() = 0;
    // Drops the text: no text, line count 0.
    virtual void ClearText() = 0;
    // A notification of type kNotificationError is held.
    virtual bool HasErrorNotification() = 0;
};

}  // namespace INTERNAL_IFC
