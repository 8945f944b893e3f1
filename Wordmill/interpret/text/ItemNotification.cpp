/*
 * Holds a message and its details as strings, and can build the details from the record of an
 * error source.
 */
#include "ItemNotification.h"

#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"

namespace {

// IErrorRecord::GetAdditionalText: the kind of additional text that follows an incomplete text.
constexpr int kAdditionalTextKind = 1;
constexpr int kAdditionalTextReserved = 0;

}  // namespace

CItemNotification::CItemNotification(int type, UINT messageId) : type_(type), message_(GetLocalizedString(messageId)) {}

CItemNotification::CItemNotification(int type, const CStringW& message, const CStringW& details)
    : type_(type), message_(message), details_(details)
{
}

void CItemNotification::SetErrorDetails(const std::shared_ptr<INTERNAL_IFC::IErrorSource>& source)
{
    // A null source or a source without a record leaves the details' wording as it was.
    if (const auto record = source ? source->GetError() : nullptr) {
        bool complete = false;
        details_ = CStringW(record->GetText(&complete));
        if (!complete) {
            details_ += u" - Additional: ";
            details_ += CStringW(record->GetAdditionalText(kAdditionalTextKind, kAdditionalTextReserved));
        }
    }
    // Runs with or without a record, so details given earlier are also brought onto one line.
    details_.Replace(u"\r\n", u" ");
}

LONGLONG CItemNotification::GetMemorySize()
{
    // Counts allocated characters, not used ones: allocations of 10 and 20 give 30 * 2 = 60 bytes.
    return (static_cast<LONGLONG>(details_.GetAllocLength()) + message_.GetAllocLength()) * sizeof(WCHAR);
}

void CItemNotification::AddDetail(const CStringW& text)
{
    if (details_.IsEmpty())
        details_ = text;
    else
        message_ += FormatString(u" (%s)", text);
}
