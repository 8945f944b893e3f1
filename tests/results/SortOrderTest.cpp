/*
 * Checks the text form of a sort order: Load reads the column and the direction from a [Sort]
 * section, and Save writes text that Load can read back. Load changes just the values it can read
 * and still reports S_OK, so the expectations depend on what the order held before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "Wordmill/results/SortOrder.h"

namespace {

// What the text form restores into an order that starts as the library's default.
CSortOrder Loaded(const std::u16string& text)
{
    CSortOrder order(COLUMN::Name, true);
    EXPECT_EQ(order.Load(text), S_OK);
    return order;
}

TEST(SortOrder, SavedTextLoadsTheSameOrder)
{
    constexpr int kUnnamedColumn = 17;
    for (int column :
         {int{COLUMN::None}, int{COLUMN::Name}, int{COLUMN::LastAccessed}, kUnnamedColumn, int{COLUMN::FolderDepth}})
        for (bool ascending : {true, false}) {
            CSortOrder saved(static_cast<COLUMN::ColumnType>(column), ascending);
            auto loaded = Loaded(saved.Save());
            EXPECT_EQ(loaded.GetColumn(), column);
            EXPECT_EQ(loaded.IsAscending(), ascending) << column;
            EXPECT_NE(loaded.IsDescending(), loaded.IsAscending());
        }
}

TEST(SortOrder, TextsThatCannotBeReadKeepTheValues)
{
    // The last text is given its length, 3 units plus the 6 of [Sort], because it starts with a
    // null, at which a plain literal would end.
    const std::u16string unreadable[] = {
        u"",
        u"no settings here",
        u"[Sort\ncolumn=4",
        u"[Other]\ncolumn=4\nasc=false",
        u"[Sort]\ncolumn=four\nasc=perhaps",
        std::u16string(u"\0\xFFFF\xD800[Sort]", 9),
    };
    for (const auto& text : unreadable) {
        auto order = Loaded(text);
        EXPECT_EQ(order.GetColumn(), COLUMN::Name);
        EXPECT_TRUE(order.IsAscending());
    }
}

TEST(SortOrder, LoadsOnlyTheValuesTheTextHolds)
{
    CSortOrder order(COLUMN::Size, true);
    order.Load(u"[Sort]\nasc=false");
    EXPECT_EQ(order.GetColumn(), COLUMN::Size);
    EXPECT_TRUE(order.IsDescending());
    // This text has no asc, so the descending order set by the load before it stays.
    order.Load(u"[Sort]\ncolumn=3");
    EXPECT_EQ(order.GetColumn(), COLUMN::Hits);
    EXPECT_TRUE(order.IsDescending());
}

TEST(SortOrder, ClonesAreIndependent)
{
    CSortOrder order(COLUMN::Type, false);
    const auto clone = order.Clone();
    // Load overwrites the original in place, so a clone that shared its state would now show Path.
    order.Load(CSortOrder(COLUMN::Path, true).Save());
    EXPECT_EQ(clone->GetColumn(), COLUMN::Type);
    EXPECT_TRUE(clone->IsDescending());
}

}  // namespace
