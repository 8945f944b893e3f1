#pragma once
// The library's item notification. Its messages are texts of the host's language resource
// (TextId in LanguageIds.h).

#include <memory>

#include "platform/CString.h"
#include "wordmill/ItemNotification.h"

class CItemNotification final : public INTERNAL_IFC::IItemNotification {
public:
    // The message is the host's text of the id; no details.
    CItemNotification(int type, UINT messageId);
    CItemNotification(int type, const CStringW& message, const CStringW& details);

    void SetErrorDetails(const std::shared_ptr<INTERNAL_IFC::IErrorSource>& source) override;
    int GetType() override { return type_; }
    CStringW GetMessage() override { return message_; }
    CStringW GetDetails() override { return details_; }
    LONGLONG GetMemorySize() override;
    void AddDetail(const CStringW& text) override;

private:
    int type_;
    CStringW message_;
    CStringW details_;
};
