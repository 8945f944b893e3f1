#pragma once
// Item notifications: what the user is told next to an item whose contents could not be read, or
// were read only in part. A notification has a type, a message in the host's language and details.
//
// Ownership: notifications travel as std::shared_ptr, held by the item's content-search statistics
// and by whoever reads them. The error source handed to SetErrorDetails is the host's; the
// notification keeps nothing of it.
//
// Threads: a notification takes no lock; it is filled by the thread that searched the item and
// read afterwards.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

// The values of IItemNotification::GetType.
inline constexpr int kNotificationNote = 1;
inline constexpr int kNotificationInformation = 2;
inline constexpr int kNotificationError = 3;

// One failure as the host records it.
class IErrorRecord {
public:
    virtual ~IErrorRecord() = default;
    virtual std::u16string GetAdditionalText(int kind, int reserved) = 0;
    // *complete tells whether the text needs no additional text after it.
    virtual std::u16string GetText(bool* complete) = 0;
};

class IErrorSource {
public:
    virtual ~IErrorSource() = default;
    // Empty when there is no failure to tell.
    virtual std::shared_ptr<IErrorRecord> GetError() = 0;
};

class IItemNotification {
public:
    virtual ~IItemNotification() = default;
    // The details become the source's error text (and its additional text unless the text is
    // complete); line breaks in the details become blanks.
    virtual void SetErrorDetails(const std::shared_ptr<IErrorSource>& source) = 0;
    virtual int GetType() = 0;
    virtual CStringW GetMessage() = 0;
    virtual CStringW GetDetails() = 0;
    // Bytes held by the two texts.
    virtual LONGLONG GetMemorySize() = 0;
    // The first detail becomes the details; later ones are added to the message in parentheses.
    virtual void AddDetail(const CStringW& text) = 0;
};

}  // namespace INTERNAL_IFC
