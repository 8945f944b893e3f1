// The result list and sort order exports as a host meets them: through the shared libraries and the
// public headers alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "results/FakeItems.h"
#include "wordmill/FileTypeList.h"
#include "wordmill/Wordmill.h"

namespace {

using INTERNAL_RESULT_LIST::ItemPtr;
using Names = std::vector<std::u16string>;

TEST(ResultExports, UniqueListSortedBySizeDescending)
{
    const auto list = WORDMILL::CreateResultList(true);
    ASSERT_TRUE(list);
    // The order is set before anything is added, so the list has to keep itself sorted as items
    // come in.
    EXPECT_TRUE(list->SetSortOrder(WORDMILL::CreateSortOrder(COLUMN::Size, false)));
    // The second `small` is dropped and the first one stays with size 1: the total is 9 + 5 + 1 =
    // 15, and `small` sorts last. Had the later item replaced it, the total would be 19.
    for (const auto& data : {fake::ItemData{.name = u"small", .size = 1}, fake::ItemData{.name = u"big", .size = 9},
                             fake::ItemData{.name = u"small", .size = 5}, fake::ItemData{.name = u"mid", .size = 5}})
        list->Add(fake::MakeItem(data));
    EXPECT_EQ(fake::NamesOf(*list), (Names{u"big", u"mid", u"small"}));
    EXPECT_EQ(list->GetTotalSize(), 15);
    ItemPtr item;
    // Three items are left, so the valid indexes are 0 to 2.
    EXPECT_EQ(list->GetAt(3, &item), WORDMILL_E_INDEX_OUT_OF_RANGE);
    EXPECT_FALSE(WORDMILL::CreateResultList(false)->GetSortOrder());
}

TEST(ResultExports, SortOrdersFromTheirText)
{
    const auto saved = WORDMILL::CreateSortOrder(COLUMN::FolderDepth, false)->Save();
    const auto loaded = WORDMILL::CreateSortOrder(saved);
    EXPECT_EQ(loaded->GetColumn(), COLUMN::FolderDepth);
    EXPECT_TRUE(loaded->IsDescending());
    // An empty text, one that is not a saved order and a lone byte order mark all give a usable
    // order, ascending by name, and never a null pointer.
    for (const std::u16string text : {u"", u"[Sort]\ncolumn=x", u"\xFEFF"}) {
        const auto fallback = WORDMILL::CreateSortOrder(text);
        EXPECT_EQ(fallback->GetColumn(), COLUMN::Name);
        EXPECT_TRUE(fallback->IsAscending());
    }
}

TEST(ResultExports, SortingByTypeSharesTheFileTypeListWithTheHost)
{
    const auto list = WORDMILL::CreateResultList(false);
    for (const char16_t* name : {u"b.txt", u"notes", u"a.doc"})
        list->Add(fake::MakeItem({.name = name}));
    // Here the items are already in the list, so setting the order has to sort them again.
    EXPECT_TRUE(list->SetSortOrder(WORDMILL::CreateSortOrder(COLUMN::Type, true)));
    // `notes` has no extension and lands between the other two, not at either end.
    EXPECT_EQ(fake::NamesOf(*list), (Names{u"a.doc", u"notes", u"b.txt"}));

    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    // The type list is fetched by its id through the global manager, which returns a general
    // interface. The cast gives null if another kind of object is registered there.
    PREFHOLD::GetGlobalMgr(nullptr)->GetMgr(&service, INTERNAL_IFC::kFileTypeListId);
    const auto types = std::dynamic_pointer_cast<INTERNAL_IFC::IFileTypeList>(service);
    ASSERT_TRUE(types);
    EXPECT_EQ(types->GetTypeDescription(u"b.txt"), u"TXT File");
}

}  // namespace
