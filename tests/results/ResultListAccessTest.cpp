/*
 * Tests reading, searching, copying and removing in CResultList, mostly on a list of ten items
 * whose names equal their indices. A result can therefore be read as a position: the name "5"
 * means the item that began at index 5. The helpers turn items into names for comparison and into
 * the sorted raw pointers that RemoveItems and CreateSubList are given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeItems.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/ResultSorting.h"
#include "Wordmill/results/SortOrder.h"

namespace {

using fake::MakeItem;
using fake::NamesOf;
using INTERNAL_IFC::IContainerItem;
using INTERNAL_RESULT_LIST::CResultList;
using INTERNAL_RESULT_LIST::ItemPtr;
using Names = std::vector<std::u16string>;

// Ten items named "0" to "9"; the folders among them where asked.
std::shared_ptr<CResultList> TenItems(std::initializer_list<int> folders = {})
{
    // The folders argument holds indices, so TenItems({3, 4, 6}) makes the items "3", "4" and "6"
    // folders and the rest plain items.
    static const char16_t* const kNames[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
    auto list = std::make_shared<CResultList>(false);
    for (int at = 0; at < 10; ++at)
        list->Add(
            MakeItem({.name = kNames[at], .isFolder = std::find(folders.begin(), folders.end(), at) != folders.end()}));
    return list;
}

// The visible "(none)" for a null pointer makes a missing item fail a comparison instead of
// crashing the test. The cast relies on the items being fakes.
std::u16string NameOf(const ItemPtr& item)
{
    return item ? std::static_pointer_cast<fake::Item>(item)->Name().str() : u"(none)";
}

// The order is by address, not by name or position. The raw pointers own nothing, so the items
// must be kept alive elsewhere while the result is in use.
std::vector<IContainerItem*> SortedPointers(const std::vector<ItemPtr>& items)
{
    std::vector<IContainerItem*> pointers;
    pointers.reserve(items.size());
    for (const auto& item : items)
        pointers.push_back(item.get());
    std::sort(pointers.begin(), pointers.end());
    return pointers;
}

// Three ways to read, three answers to a bad index: GetAt returns an error and leaves the output
// alone, TryGetAt returns false and empties it, and GetItem returns null.
TEST(ResultListAccess, ReadsByIndexWithinRange)
{
    auto list = TenItems();
    const auto kept = MakeItem({.name = u"kept"});
    // -1 and 10 lie directly outside the valid range 0 to 9; INT_MIN shows that a far negative
    // index is handled the same way.
    for (int index : {-1, 10, INT_MIN}) {
        ItemPtr out = kept;
        EXPECT_EQ(list->GetAt(index, &out), kIndexOutOfRange) << index;
        EXPECT_EQ(out, kept) << "left untouched";
        EXPECT_FALSE(list->TryGetAt(index, out));
        EXPECT_FALSE(out) << "emptied";
        EXPECT_FALSE(list->GetItem(index));
    }
    ItemPtr out;
    EXPECT_EQ(list->GetAt(9, &out), S_OK);
    EXPECT_EQ(NameOf(out), u"9");
    auto& traversable = static_cast<INTERNAL_IFC::IContainerItemTraversableList&>(*list);
    EXPECT_EQ(traversable.GetCount(), 10);
    EXPECT_EQ(NameOf(traversable.GetItem(3)), u"3");
    EXPECT_EQ(list->GetItemCount(), 10);
}

// The start index is itself searched: from 2 the answer is 2. From 5 the search passes 5 to 9 and
// reaches 2 only when it may wrap. A start outside the list finds nothing without wrapping, so -1
// gives -1 even though item 2 lies ahead.
TEST(ResultListAccess, FindNextWrapsOnRequest)
{
    struct Case {
        int start;
        bool wrap;
        int expected;
    };
    const Case cases[] = {
        {5, true, 2}, {5, false, -1}, {-1, true, 2},   {-1, false, -1},    {2, false, 2},
        {3, true, 2}, {10, true, 2},  {10, false, -1}, {INT_MIN, true, 2},
    };
    auto list = TenItems();
    const auto acceptTwo = [](const ItemPtr& item) { return NameOf(item) == u"2"; };
    for (const auto& c : cases)
        EXPECT_EQ(list->FindNext(c.start, c.wrap, acceptTwo), c.expected) << c.start << " " << c.wrap;
    EXPECT_EQ(CResultList(false).FindNext(0, true, acceptTwo), -1);
    // An empty function is not checked beforehand; it throws when it is called for the first item.
    EXPECT_THROW(list->FindNext(0, false, nullptr), std::bad_function_call);
}

TEST(ResultListAccess, CallbacksMayChangeTheList)
{
    auto list = TenItems();
    // The callback removes the item and still answers false, so the search goes on over a list
    // that shrinks under it.
    EXPECT_EQ(list->FindNext(0, true, [&](const ItemPtr& item) { return list->Remove(item) && false; }), -1);
    EXPECT_LE(list->GetCount(), 5);
    auto other = TenItems();
    int visited = 0;
    // Removing the current item moves its neighbour into the same index, and the loop then steps
    // past it. The items visited are "0", "2", "4", "6" and "8".
    other->ForEach([&](const ItemPtr& item) {
        ++visited;
        other->Remove(item);
    });
    EXPECT_EQ(visited, 5) << "every second item remains after its neighbour went";
    // Five items are left, so the empty function is called and throws; on the empty list below it
    // is never reached.
    EXPECT_THROW(other->ForEach(nullptr), std::bad_function_call);
    CResultList empty(false);
    EXPECT_NO_THROW(empty.ForEach(nullptr));
}

// With 3, 4 and 6 as folders, going forward from 2 passes two folders to 5, and going back from 5
// passes the same two to 2. Neither direction wraps at the ends, and an item that is not in the
// list has no neighbour.
TEST(ResultListAccess, NextAndPreviousFilesSkipFolders)
{
    auto list = TenItems({3, 4, 6});
    const auto at = [&](int index) { return list->GetItem(index); };
    EXPECT_EQ(NameOf(list->GetNextFile(at(2))), u"5");
    EXPECT_EQ(NameOf(list->GetPreviousFile(at(5))), u"2");
    EXPECT_EQ(NameOf(list->GetPreviousFile(at(3))), u"2") << "from a folder";
    EXPECT_FALSE(list->GetNextFile(at(9)));
    EXPECT_FALSE(list->GetPreviousFile(at(0)));
    EXPECT_FALSE(list->GetNextFile(MakeItem({.name = u"stranger"})));
}

// IndexOf compares objects, FindByName the display name without regard to case, and FindByPath the
// parent's folder plus the name with regard to case.
TEST(ResultListAccess, FindsByObjectNameAndPath)
{
    CResultList list(false);
    const auto report = MakeItem({.name = u"Report.txt", .displayName = u"Quarterly Report"});
    list.Add(MakeItem({.name = u"other"}));
    list.Add(report);
    EXPECT_EQ(list.IndexOf(report), 1);
    EXPECT_EQ(list.IndexOfItem(report.get()), 1);
    EXPECT_TRUE(list.Contains(report));
    EXPECT_EQ(list.IndexOf(MakeItem({.name = u"Report.txt"})), -1) << "objects, not paths";
    EXPECT_EQ(list.FindByName(u"quarterly REPORT"), report);
    EXPECT_FALSE(list.FindByName(u"Report.txt")) << "the display name counts";

    // Starts out filled so that the failed search can be seen to empty it.
    ItemPtr found = report;
    EXPECT_FALSE(list.FindByPath(u"C:\\docs\\report.txt", found)) << "paths keep their case";
    EXPECT_FALSE(found);
    EXPECT_TRUE(list.FindByPath(u"C:\\docs\\Report.txt", found));
    EXPECT_EQ(found, report);
}

TEST(ResultListAccess, RemovesByObjectPathAndSortedSet)
{
    auto list = TenItems();
    std::vector<ItemPtr> items;
    list->GetAll(items);
    EXPECT_FALSE(list->RemoveItems({}));
    // The pointers arrive in address order, not in list order, and the remaining items must still
    // keep their sequence.
    EXPECT_TRUE(list->RemoveItems(SortedPointers({items[1], items[8], items[4]})));
    EXPECT_EQ(NamesOf(*list), (Names{u"0", u"2", u"3", u"5", u"6", u"7", u"9"}));
    EXPECT_FALSE(list->RemoveItems(SortedPointers({items[1]})));
    EXPECT_TRUE(list->Remove(items[0]));
    EXPECT_FALSE(list->Remove(items[0]));
    EXPECT_FALSE(list->RemoveByPath(u"C:\\DOCS\\2"));
    EXPECT_TRUE(list->RemoveByPath(u"C:\\docs\\2"));
    EXPECT_EQ(NamesOf(*list), (Names{u"3", u"5", u"6", u"7", u"9"}));
}

// CopyRange cuts a range down to what exists: from 8, five wanted items become two. A start
// outside the list or a count below 1 copies nothing.
TEST(ResultListAccess, CopiesRanges)
{
    struct Case {
        int start;
        int count;
        Names expected;
    };
    const Case ranges[] = {
        {8, 5, {u"8", u"9"}}, {10, 1, {}}, {-1, 3, {}}, {3, 0, {}}, {0, -4, {}}, {7, INT_MAX, {u"7", u"8", u"9"}},
    };
    auto list = TenItems();
    for (const auto& c : ranges) {
        // The entry already in the vector shows that CopyRange appends, and that its return value
        // counts only the new items. GetAll, further down, replaces the content instead.
        std::vector<ItemPtr> out{MakeItem({.name = u"before"})};
        EXPECT_EQ(list->CopyRange(out, c.start, c.count), static_cast<int>(c.expected.size())) << c.start;
        Names names;
        for (size_t at = 1; at < out.size(); ++at)
            names.push_back(NameOf(out[at]));
        EXPECT_EQ(NameOf(out[0]), u"before");
        EXPECT_EQ(names, c.expected) << c.start << " " << c.count;
    }
    for (const auto& [start, taken] : {std::pair{7, 3}, {10, 0}, {-1, 0}, {0, 10}}) {
        std::vector<ItemPtr> out;
        EXPECT_EQ(list->CopyFrom(out, start), taken) << start;
        EXPECT_EQ(out.size(), static_cast<size_t>(taken));
    }
    std::vector<ItemPtr> all{MakeItem({.name = u"replaced"})};
    EXPECT_EQ(list->GetAll(all), 10);
    EXPECT_EQ(NameOf(all[0]), u"0");
}

// Digits sort before letters, so a sorted insertion would put "8" and "9" in front. Finding them
// behind "m" shows that AppendRange ignores the sort order.
TEST(ResultListAccess, AppendRangeStaysAtTheEndOfASortedList)
{
    CResultList list(false);
    list.SetSortOrder(std::make_shared<CSortOrder>(COLUMN::Name, true));
    list.Add(MakeItem({.name = u"m"}));
    list.Add(MakeItem({.name = u"c"}));
    auto other = TenItems();
    // Five items are asked for from index 8, but only two are there.
    EXPECT_EQ(list.AppendRange(other.get(), 8, 5), 2);
    EXPECT_EQ(list.AppendRange(other.get(), 11, 1), 0);
    EXPECT_EQ(list.AppendRange(nullptr, 0, 1), 0);
    EXPECT_EQ(NamesOf(list), (Names{u"c", u"m", u"8", u"9"}));
    // Setting the order again, even the same object, sorts the whole list and brings the appended
    // items into place.
    list.SetSortOrder(list.GetSortOrder());
    EXPECT_EQ(NamesOf(list), (Names{u"8", u"9", u"c", u"m"}));
}

TEST(ResultListAccess, IndicesOfAnotherListsItems)
{
    auto list = TenItems();
    std::vector<ItemPtr> items;
    list->GetAll(items);
    CResultList other(false);
    for (int at : {7, 2, 5})
        other.Add(items[at]);
    other.Add(MakeItem({.name = u"stranger"}));

    // Begins out of order and with content, to show that the new indices 2, 5 and 7 are added and
    // then everything is sorted. The return value 5 is the size of the result, not the number
    // added; the stranger adds nothing.
    std::vector<int> out{9, 0};
    EXPECT_EQ(list->GetIndicesOf(&other, out), 5);
    EXPECT_EQ(out, (std::vector<int>{0, 2, 5, 7, 9})) << "earlier entries are kept and sorted with the new";
    std::vector<int> unsorted{3, 1};
    // Without another list there is nothing to add, yet the existing entries are still sorted.
    EXPECT_EQ(list->GetIndicesOf(nullptr, unsorted), 2);
    EXPECT_EQ(unsorted, (std::vector<int>{1, 3}));
}

TEST(ResultListAccess, SubListsKeepThisListsOrder)
{
    auto list = TenItems();
    std::vector<ItemPtr> items;
    list->GetAll(items);
    std::vector<IContainerItem*> found;
    // The item "x" is not in the list and appears neither in the sub-list nor in found. The
    // temporary vector keeps it alive until the call is over, so its raw pointer stays valid that
    // long.
    const auto sub = list->CreateSubList(SortedPointers({items[6], items[1], MakeItem({.name = u"x"})}), &found);
    EXPECT_EQ(NamesOf(*sub), (Names{u"1", u"6"}));
    EXPECT_EQ(found, (std::vector<IContainerItem*>{items[1].get(), items[6].get()}));
    EXPECT_FALSE(sub->GetSortOrder());
    EXPECT_EQ(list->CreateSubList({}, nullptr)->GetCount(), 0);
}

TEST(ResultListAccess, ClonesKeepOrderButNoHookOrSubscriber)
{
    // The true asks for a list without duplicates, which the clone is later seen to inherit.
    CResultList list(true);
    int hooked = 0;
    // The list is still empty here, so the hook first runs on the additions below, once for each
    // of the three. The false in the sort order means descending.
    list.Sort(MakeResultComparer(std::make_shared<CSortOrder>(COLUMN::Name, false)),
              std::make_shared<CSortOrder>(COLUMN::Name, false),
              [&](const ItemPtr&, INTERNAL_IFC::IRunningStatus*) { ++hooked; });
    for (const char16_t* name : {u"b", u"d", u"a"})
        list.Add(MakeItem({.name = name}));
    const auto clone = list.Clone();
    EXPECT_EQ(NamesOf(*clone), (Names{u"d", u"b", u"a"}));
    // The clone has a sort order object of its own with the same direction, so the two lists do
    // not share one.
    EXPECT_NE(clone->GetSortOrder(), list.GetSortOrder());
    EXPECT_TRUE(clone->GetSortOrder()->IsDescending());
    clone->Add(MakeItem({.name = u"c"}));
    // A different object with the path of an item already present: the clone drops it, and its
    // count stays at four.
    clone->Add(MakeItem({.name = u"a"}));
    EXPECT_EQ(NamesOf(*clone), (Names{u"d", u"c", u"b", u"a"})) << "sorted insertion, still unique";
    // Still 3 after two additions to the clone, so the hook did not go along with it.
    EXPECT_EQ(hooked, 3);
    EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace
