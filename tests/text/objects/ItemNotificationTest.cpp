/*
 * Checks how a notification gets its message and details: from a text id, from given texts, from
 * added details and from an error record, and how it reports its memory. The fakes form a short
 * chain in which a source hands out one record, or null, and the record supplies a main text and
 * an additional one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LanguageIds.h"
#include "Prefhold.h"
#include "Wordmill/interpret/text/ItemNotification.h"

namespace {

using INTERNAL_IFC::kNotificationError;
using INTERNAL_IFC::kNotificationInformation;

class FakeErrorRecord final : public INTERNAL_IFC::IErrorRecord {
public:
    FakeErrorRecord(std::u16string text, bool complete) : text_(std::move(text)), complete_(complete) {}
    std::u16string GetAdditionalText(int kind, int reserved) override
    {
        // Only the arguments 1 and 0 give the help text. Any other pair gives a text that fails
        // the comparison of the details, so the arguments are checked as well.
        return kind == 1 && reserved == 0 ? u"more\r\nhelp" : u"wrong arguments";
    }
    std::u16string GetText(bool* complete) override
    {
        *complete = complete_;
        return text_;
    }

private:
    std::u16string text_;
    bool complete_;
};

class FakeErrorSource final : public INTERNAL_IFC::IErrorSource {
public:
    explicit FakeErrorSource(std::shared_ptr<INTERNAL_IFC::IErrorRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<INTERNAL_IFC::IErrorRecord> GetError() override { return record_; }

private:
    std::shared_ptr<INTERNAL_IFC::IErrorRecord> record_;
};

TEST(ItemNotification, AMessageByIdIsTheHostsTextOfTheId)
{
    std::shared_ptr<RES::ILanguageMgr> language;
    PREFHOLD::GetGlobalMgr(&language);
    // Asserted because the pointer is used right after; the next check keeps a missing text from
    // passing as equal to another missing one.
    ASSERT_TRUE(language);
    ASSERT_TRUE(language->GetString(TextId::SearchFailed));

    CItemNotification notification(kNotificationError, TextId::SearchFailed);
    EXPECT_EQ(notification.GetType(), kNotificationError);
    EXPECT_EQ(notification.GetMessage(), language->GetString(TextId::SearchFailed));
    EXPECT_TRUE(notification.GetDetails().IsEmpty());
}

TEST(ItemNotification, TheFirstDetailBecomesTheDetailsLaterOnesJoinTheMessage)
{
    // The empty details are a free place, which "first" takes. Once it is filled, each further
    // detail is appended to the message in parentheses.
    CItemNotification notification(kNotificationInformation, u"Stopped", u"");
    notification.AddDetail(u"first");
    notification.AddDetail(u"second");
    notification.AddDetail(u"third");
    EXPECT_EQ(notification.GetDetails(), u"first");
    EXPECT_EQ(notification.GetMessage(), u"Stopped (second) (third)");
}

TEST(ItemNotification, ErrorDetailsTakeTheRecordsTextsOnOneLine)
{
    // A line break becomes one space, so "Bad\r\nfile" gives "Bad file". When the record calls its
    // text incomplete, the additional text follows after " - Additional: ".
    const struct {
        std::shared_ptr<INTERNAL_IFC::IErrorSource> source;
        const char16_t* details;
    } cases[] = {
        {std::make_shared<FakeErrorSource>(std::make_shared<FakeErrorRecord>(u"Bad\r\nfile", true)), u"Bad file"},
        {std::make_shared<FakeErrorSource>(std::make_shared<FakeErrorRecord>(u"Bad", false)),
         u"Bad - Additional: more help"},
        // Without a record only the line breaks of the details held go.
        {std::make_shared<FakeErrorSource>(nullptr), u"old one"},
        {nullptr, u"old one"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, as the last two expect the original details.
        CItemNotification notification(kNotificationError, u"Failed", u"old\r\none");
        notification.SetErrorDetails(c.source);
        EXPECT_EQ(notification.GetDetails(), c.details);
        EXPECT_EQ(notification.GetMessage(), u"Failed");
    }
}

TEST(ItemNotification, MemorySizeCountsTheCapacityOfBothTexts)
{
    // 150 UTF-16 units of 2 bytes each make 300 bytes.
    CItemNotification notification(kNotificationError, CStringW(u'm', 100), CStringW(u'd', 50));
    // Copies of texts this long are allocated to their length.
    EXPECT_EQ(notification.GetMemorySize(), (100 + 50) * 2);
}

}  // namespace
