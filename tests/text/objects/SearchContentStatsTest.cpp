/*
 * Checks the record that goes with a searched text: its initial values, when a notification counts
 * as an error, what Reset clears and how the memory size adds up. The record holds the text and
 * the notification next to settings such as the create type and the stop reason, and Reset treats
 * the two groups differently.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Wordmill/interpret/text/ItemNotification.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "wordmill/CreateType.h"

namespace {

using INTERNAL_IFC::kCreateDefault;
using INTERNAL_IFC::kCreateRegisteredOnly;
using INTERNAL_IFC::kNotificationError;
using INTERNAL_IFC::kNotificationInformation;
using INTERNAL_IFC::kStopReasonBinary;
using INTERNAL_IFC::MakeCreateType;

// Differs from the default create type, so a value that was lost or reset would show.
constexpr int kSecondPassRegistered = MakeCreateType(kCreateRegisteredOnly, INTERNAL_IFC::kPassSecond);

TEST(SearchContentStats, ANewRecordIsEmptyWithCreateTypeDefault)
{
    CSearchContentStats stats;
    EXPECT_EQ(stats.GetCreateType(), kCreateDefault);
    EXPECT_EQ(stats.GetStopReason(), 0);
    EXPECT_FALSE(stats.HasText());
    EXPECT_FALSE(stats.GetAllLinesRead());
    EXPECT_FALSE(stats.IsFlagged());
    EXPECT_EQ(stats.GetNotification(), nullptr);
    EXPECT_EQ(stats.GetInterpreterInfo(), nullptr);
    EXPECT_FALSE(stats.HasErrorNotification());
    // The capacity of an empty string is asked for instead of being taken as zero, and it counts 2
    // bytes per unit.
    EXPECT_EQ(stats.GetMemorySize(), 48 + 2 * CStringW().GetAllocLength());

    CSearchContentStats given(true, kSecondPassRegistered);
    EXPECT_TRUE(given.GetAllLinesRead());
    EXPECT_EQ(given.GetCreateType(), kSecondPassRegistered);
}

TEST(SearchContentStats, OnlyAnErrorNotificationCountsAsError)
{
    const struct {
        std::shared_ptr<INTERNAL_IFC::IItemNotification> notification;
        bool error;
    } cases[] = {
        {std::make_shared<CItemNotification>(kNotificationInformation, u"info", u""), false},
        {std::make_shared<CItemNotification>(kNotificationError, u"error", u""), true},
        {nullptr, false},
    };
    // One record runs through all the cases. The null case follows the error, so the answer must
    // come from the notification held now and not from an earlier one.
    CSearchContentStats stats;
    for (const auto& c : cases) {
        stats.SetNotification(c.notification);
        EXPECT_EQ(stats.GetNotification(), c.notification);
        EXPECT_EQ(stats.HasErrorNotification(), c.error);
    }
}

TEST(SearchContentStats, ResetDropsTextAndNotificationAndKeepsTheRest)
{
    CSearchContentStats stats;
    // Each setting gets a value other than its initial one; otherwise a Reset that cleared it
    // would go unnoticed.
    stats.SetCreateType(kSecondPassRegistered);
    stats.SetStopReason(kStopReasonBinary);
    stats.SetFlagged(true);
    stats.SetAllLinesRead(true);
    stats.SetText(u"one\r\ntwo", 2);
    stats.SetNotification(std::make_shared<CItemNotification>(kNotificationError, u"error", u""));
    EXPECT_TRUE(stats.HasText());
    EXPECT_EQ(stats.GetText(), u"one\r\ntwo");
    EXPECT_EQ(stats.GetLineCount(), 2);

    // The line count goes back to 0 together with the text, while what describes the reading
    // stays.
    EXPECT_EQ(stats.Reset(), S_OK);
    EXPECT_FALSE(stats.HasText());
    EXPECT_TRUE(stats.GetText().IsEmpty());
    EXPECT_EQ(stats.GetLineCount(), 0);
    EXPECT_EQ(stats.GetNotification(), nullptr);
    EXPECT_EQ(stats.GetCreateType(), kSecondPassRegistered);
    EXPECT_EQ(stats.GetStopReason(), kStopReasonBinary);
    EXPECT_TRUE(stats.IsFlagged());
    EXPECT_TRUE(stats.GetAllLinesRead());
}

TEST(SearchContentStats, MemorySizeAddsTextAndNotification)
{
    CSearchContentStats stats;
    // 1000 units add 2000 bytes. The notification adds the size it reports itself, so its share is
    // not worked out a second time here.
    stats.SetText(CStringW(u'x', 1000), 1);
    const auto notification = std::make_shared<CItemNotification>(kNotificationError, CStringW(u'm', 100), u"");
    stats.SetNotification(notification);
    EXPECT_EQ(stats.GetMemorySize(), 48 + 2 * 1000 + notification->GetMemorySize());
}

}  // namespace
