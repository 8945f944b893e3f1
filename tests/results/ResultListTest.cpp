/*
 * Exercises a result list from one calling thread: which additions a unique list refuses, where a
 * sorted list puts new items, what a failing comparer leaves behind, and how totals, file
 * processing and notifications follow the contents. The tests fill lists with fake items through
 * Add, install an order with Sort or SetSortOrder, and read the outcome back as names, counts or
 * totals. Sort takes a comparer, an order and an optional hook, while SetSortOrder takes the order
 * alone and ends an earlier hook.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FakeItems.h"
#include "TestLines.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/results/ItemSort.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/ResultSorting.h"
#include "Wordmill/results/SortOrder.h"
#include "common/LogCapture.h"

namespace {

using fake::ItemData;
using fake::MakeItem;
using fake::NamesOf;
using INTERNAL_RESULT_LIST::CResultList;
using INTERNAL_RESULT_LIST::IResultList;
using INTERNAL_RESULT_LIST::ItemPtr;
using Names = std::vector<std::u16string>;

std::shared_ptr<INTERNAL_IFC::ISortOrder> Order(COLUMN::ColumnType column, bool ascending = true)
{
    return std::make_shared<CSortOrder>(column, ascending);
}

// A list of the named items (in the default folder), added in that order.
std::shared_ptr<CResultList> ListOf(std::initializer_list<const char16_t*> names, bool unique = false)
{
    auto list = std::make_shared<CResultList>(unique);
    for (const auto* name : names)
        list->Add(MakeItem({.name = name}));
    return list;
}

// Entry i of both vectors belongs to the same notification. Nothing is locked, so the list must
// notify from one thread at a time.
class CountingSubscriber final : public INTERNAL_IFC::ISubscriber {
public:
    void Notify(IResultList* publisher, int code) override
    {
        publishers.push_back(publisher);
        codes.push_back(code);
    }
    std::vector<IResultList*> publishers;
    std::vector<int> codes;
};

TEST(ResultListAdding, UniqueListsRefuseASecondFullPath)
{
    const auto item = MakeItem({.name = u"a.txt"});
    CResultList plain(false), unique(true);
    for (IResultList* list : {static_cast<IResultList*>(&plain), static_cast<IResultList*>(&unique)}) {
        list->Add(item);
        list->Add(item);
        list->Add(MakeItem({.name = u"a.txt"}));
        list->Add(MakeItem({.name = u"\\a.txt", .folder = u"C:\\docs"}));  // the same text once joined
        list->Add(MakeItem({.name = u"A.txt"}));
    }
    // The plain list keeps all five additions. The unique list compares full paths as text and
    // case-sensitively, so the repeated object, the equal name and the joined path are refused,
    // while A.txt counts as a new path.
    EXPECT_EQ(plain.GetCount(), 5);
    EXPECT_EQ(NamesOf(unique), (Names{u"a.txt", u"A.txt"}));
}

TEST(ResultListAdding, UniquenessFollowsRemovalsClearAndLateSwitching)
{
    auto list = ListOf({u"a", u"a", u"b"});
    // Switching does not drop the duplicates already present: a, a, b stay, and just the next a is
    // refused.
    list->SetUnique(true);
    list->Add(MakeItem({.name = u"a"}));
    EXPECT_EQ(list->GetCount(), 3) << "an existing path refused after switching";

    EXPECT_TRUE(list->RemoveByPath(u"C:\\docs\\b"));
    list->Add(MakeItem({.name = u"b"}));
    EXPECT_EQ(NamesOf(*list), (Names{u"a", u"a", u"b"})) << "a removed path can come back";

    // GetItem returns items in list order, which says nothing about their addresses, so the raw
    // pointers are sorted before RemoveItems gets them.
    std::vector<INTERNAL_IFC::IContainerItem*> both{list->GetItem(0).get(), list->GetItem(1).get()};
    std::sort(both.begin(), both.end());
    EXPECT_TRUE(list->RemoveItems(both));
    list->Add(MakeItem({.name = u"a"}));
    list->Add(MakeItem({.name = u"a"}));
    EXPECT_EQ(NamesOf(*list), (Names{u"b", u"a"})) << "both copies of a were counted out, one may come back";

    // Clear has to forget the recorded paths as well as the items, or the b added next would be
    // refused and the count would be 0.
    list->Clear();
    list->Add(MakeItem({.name = u"b"}));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST(ResultListAdding, SortedListsInsertAfterEqualItems)
{
    CResultList list(false);
    list.SetSortOrder(Order(COLUMN::Size));
    // The shared display name keeps the name tie-break from separating x, y and z, so they are
    // fully equivalent under the size order. Placing a new item behind its equals keeps the order
    // of addition; placing it in front would give z, y, x.
    const ItemData entries[] = {
        {.name = u"x", .displayName = u"same", .size = 5}, {.name = u"big", .size = 9},
        {.name = u"y", .displayName = u"same", .size = 5}, {.name = u"small", .size = 1},
        {.name = u"z", .displayName = u"same", .size = 5},
    };
    for (const auto& data : entries)
        list.Add(MakeItem(data));
    EXPECT_EQ(NamesOf(list), (Names{u"small", u"x", u"y", u"z", u"big"}));
}

TEST(ResultListSorting, OrderNoneKeepsItemsAndAppendsLater)
{
    auto list = ListOf({u"c", u"a", u"b"});
    ASSERT_TRUE(list->SetSortOrder(Order(COLUMN::Name)));
    // The descending comparer must be ignored here, or the items would turn into c, b, a. The
    // earlier ascending order must be gone too, or the 0 added next would go to the front instead
    // of the end.
    EXPECT_TRUE(list->Sort(MakeResultComparer(Order(COLUMN::Name, false)), Order(COLUMN::None), nullptr));
    EXPECT_FALSE(list->GetSortOrder());
    list->Add(MakeItem({.name = u"0"}));
    EXPECT_EQ(NamesOf(*list), (Names{u"a", u"b", u"c", u"0"}));
}

TEST(ResultListSorting, KeepsAClone)
{
    auto order = std::make_shared<CSortOrder>(COLUMN::Name, true);
    auto list = ListOf({u"b", u"a"});
    list->SetSortOrder(order);
    // Turns the caller's order object to descending after the list has taken it. The list must go
    // on ascending, so c lands behind b.
    order->Load(CSortOrder(COLUMN::Name, false).Save());
    list->Add(MakeItem({.name = u"c"}));
    EXPECT_EQ(NamesOf(*list), (Names{u"a", u"b", u"c"}));
    EXPECT_NE(list->GetSortOrder(), order);
    EXPECT_TRUE(list->GetSortOrder()->IsAscending());
}

TEST(ResultListSorting, HookRunsForEveryAdditionUntilSetSortOrder)
{
    CResultList list(true);
    std::vector<std::u16string> hooked;
    // The list is still empty, so this call just installs the comparer, the order and the hook for
    // later additions.
    list.Sort(MakeResultComparer(Order(COLUMN::Name)), Order(COLUMN::Name),
              [&](const ItemPtr& item, INTERNAL_IFC::IRunningStatus* status) {
                  // A failing ASSERT_NE returns from the hook alone, not from the test, and it
                  // needs the lambda to return void.
                  ASSERT_NE(status, nullptr);
                  EXPECT_FALSE(status->IsCancelled());
                  EXPECT_FALSE(list.Contains(item)) << "the hook runs before the insertion";
                  hooked.push_back(std::static_pointer_cast<fake::Item>(item)->Name().str());
              });
    list.Add(MakeItem({.name = u"b"}));
    list.Add(MakeItem({.name = u"a"}));
    list.Add(MakeItem({.name = u"a"}));  // refused before the hook
    // Replaces the sorting and drops the hook: c is still placed in order but is missing from the
    // hooked names.
    list.SetSortOrder(Order(COLUMN::Name));
    list.Add(MakeItem({.name = u"c"}));
    EXPECT_EQ(hooked, (Names{u"b", u"a"}));
    EXPECT_EQ(NamesOf(list), (Names{u"a", u"b", u"c"}));
}

// The parallel sorter itself keeps lists of up to 65536 items on one thread.
constexpr int kLargeList = 70000;

// How many threads a sort of that many items uses.
size_t SortThreads(int count)
{
    CResultList list(false);
    // The multiplication scatters the sizes so that the sort has real work: for 70000 items they
    // run 0, 7919, 15838 up to 63352, then 1271. The largest product, 69999 * 7919 = 554322081,
    // still fits an int; counts above roughly 271000 would overflow.
    for (int at = 0; at < count; ++at)
        list.Add(MakeItem({.name = u"x", .size = (at * 7919) % count}));
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto bySize = MakeResultComparer(Order(COLUMN::Size));
    list.Sort(
        [&](const ItemPtr& a, const ItemPtr& b) {
            {
                // The sorter may call this from several threads at once and std::set has no
                // locking of its own. The inner block releases the mutex before the comparison, so
                // the comparisons themselves can overlap.
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            return bySize(a, b);
        },
        Order(COLUMN::Size), nullptr);
    std::vector<ItemPtr> items;
    list.GetAll(items);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), bySize));
    return threads.size();
}

TEST(ResultListSorting, LargeListsSortInParallel)
{
    // The standard lets hardware_concurrency return 0 when the number is unknown, and the test is
    // skipped then as well.
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor";
    // The limit is inclusive: a list of exactly this many items is still sorted on one thread.
    EXPECT_EQ(SortThreads(kSequentialSortMaxItems), 1u);
    EXPECT_GT(SortThreads(kLargeList), 1u);
}

// A comparer by name that throws at its nth call.
INTERNAL_RESULT_LIST::ItemComparer FailingAt(int nth)
{
    // Copies of the comparer share one counter through the pointer; a plain captured int would
    // start again in each copy. It is atomic because parallel workers may count together.
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [calls, nth, byName = MakeResultComparer(Order(COLUMN::Name))](const ItemPtr& a, const ItemPtr& b) {
        // Equality makes the comparer throw once. Later calls compare normally.
        if (++*calls == nth)
            throw std::runtime_error("comparer failed");
        return byName(a, b);
    };
}

TEST(ResultListSorting, AThrowingComparerLosesNothing)
{
    for (int count : {100, kLargeList}) {
        CResultList list(false);
        for (int at = 0; at < count; ++at)
            list.Add(MakeItem({.name = at % 2 ? u"odd" : u"even", .size = at}));
        list.SetSortOrder(Order(COLUMN::Size, false));
        const auto before = NamesOf(list);
        LogCapture log;

        // Ordering n items takes at least n - 1 comparisons, so the failure at call n / 2 is sure
        // to come: call 50 for 100 items, call 35000 for 70000.
        EXPECT_FALSE(list.Sort(FailingAt(count / 2), Order(COLUMN::Name), nullptr)) << count;
        EXPECT_EQ(NamesOf(list), before) << count;
        EXPECT_EQ(list.GetSortOrder()->GetColumn(), COLUMN::Size) << "the previous order stays";
        EXPECT_TRUE(log.LoggedOneError(kStdLibraryError, u"comparer failed")) << count;
    }
}

TEST(ResultListAdding, AThrowingComparerPutsTheItemAtTheEnd)
{
    CResultList list(false);
    list.Sort(FailingAt(2), Order(COLUMN::Name), nullptr);  // fails while a is placed
    // Placing b in the empty list needs no comparison, c against b is call 1, and a meets the
    // throwing call 2. It is kept at the end, unsorted, and d is then compared without trouble.
    list.Add(MakeItem({.name = u"b"}));
    list.Add(MakeItem({.name = u"c"}));
    LogCapture log;
    list.Add(MakeItem({.name = u"a"}));
    list.Add(MakeItem({.name = u"d"}));
    EXPECT_EQ(NamesOf(list), (Names{u"b", u"c", u"a", u"d"}));
    EXPECT_TRUE(log.LoggedOneError(kStdLibraryError, u"comparer failed"));
}

TEST(ResultListTotals, SizesAndHitsOfFilesFollowTheItems)
{
    CResultList list(false);
    const auto big =
        MakeItem({.name = u"big", .size = 100, .total = 1, .view = fake::View::File, .lines = fake::LinesWithHits(3)});
    list.Add(big);
    list.Add(MakeItem({.name = u"lines-less", .size = 10, .total = 2, .view = fake::View::File}));
    list.Add(MakeItem({.name = u"cached", .size = 1, .total = 4, .view = fake::View::Cached, .cachedHits = 50}));
    // 100 + 10 + 1. The item without lines adds its size but no hits, and the 50 cached hits stay
    // out of the hit total.
    EXPECT_EQ(list.GetTotalSize(), 111);
    EXPECT_EQ(list.GetTotalHits(), 3) << "only files with hit data count";
    EXPECT_EQ(list.GetItemsTotal(), 7);

    EXPECT_TRUE(list.Remove(big));
    EXPECT_EQ(list.GetTotalSize(), 11);
    EXPECT_EQ(list.GetTotalHits(), 0);

    auto other = ListOf({});
    other->Add(MakeItem({.name = u"more", .size = 1000, .view = fake::View::File, .lines = fake::LinesWithHits(2)}));
    // Appending takes the same bookkeeping as Add: 11 + 1000 bytes and 0 + 2 hits.
    EXPECT_EQ(list.AppendRange(other.get(), 0, 1), 1);
    EXPECT_EQ(list.GetTotalSize(), 1011);
    EXPECT_EQ(list.GetTotalHits(), 2);

    list.Clear();
    EXPECT_EQ(list.GetTotalSize(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

// A context that hands out the offered lock and cancels after a number of questions.
class Context final : public INTERNAL_IFC::IFileProcessContext {
public:
    void AcquireLock(std::shared_ptr<INTERNAL_IFC::IScopedLock>* guard, INTERNAL_IFC::ILockRecord* lock,
                     int request) override
    {
        requests.push_back(request);
        // A refusal leaves the guard as the caller passed it, which ProcessFiles is expected to
        // answer with E_FAIL.
        if (grant)
            *guard = lock->Lock();
    }
    // Counts after comparing: with cancelAfter 0 the first question already cancels, with 3 the
    // fourth does.
    bool IsCancelled() override { return questions++ >= cancelAfter; }

    bool grant = true;
    int cancelAfter = INT_MAX;
    int questions = 0;
    std::vector<int> requests;
};

TEST(ResultListProcessing, ProcessesFilesUntilCancelled)
{
    CResultList list(false);
    std::vector<std::shared_ptr<fake::Item>> files;
    for (const char16_t* name : {u"1", u"2", u"3"}) {
        files.push_back(MakeItem({.name = name, .view = fake::View::File}));
        list.Add(files.back());
        list.Add(MakeItem({.name = u"not a file"}));
    }
    const auto processed = [&] {
        std::vector<int> counts;
        counts.reserve(files.size());
        for (const auto& file : files)
            counts.push_back(std::static_pointer_cast<fake::File>(file)->processed);
        return counts;
    };

    Context refusing;
    refusing.grant = false;
    EXPECT_EQ(list.ProcessFiles(0, &refusing), E_FAIL);
    Context cancelled;
    cancelled.cancelAfter = 0;
    EXPECT_EQ(list.ProcessFiles(0, &cancelled), kOperationCancelled);
    EXPECT_EQ(processed(), (std::vector<int>{0, 0, 0}));

    Context later;
    later.cancelAfter = 3;  // the first file, the first other item, the second file
    // The question comes once before each item, files or not, so the fourth one stops the run
    // ahead of the second other item. Files processed by then stay processed, and the counts add
    // up over the runs.
    EXPECT_EQ(list.ProcessFiles(0, &later), kOperationCancelled);
    EXPECT_EQ(processed(), (std::vector<int>{1, 1, 0}));

    Context whole;
    EXPECT_EQ(list.ProcessFiles(0, &whole), S_OK);
    EXPECT_EQ(processed(), (std::vector<int>{2, 2, 1}));
    // One lock request covers the whole run, rather than one for each file.
    EXPECT_EQ(whole.requests, std::vector<int>{INTERNAL_RESULT_LIST::kProcessFilesLockRequest});
    EXPECT_EQ(list.ProcessFiles(0, nullptr), E_POINTER);
}

TEST(ResultListNotifying, TellsTheSubscriberOfEveryAddition)
{
    CResultList list(true);
    CountingSubscriber subscriber;
    INTERNAL_IFC::IPublisher& publisher = list;
    EXPECT_EQ(publisher.Subscribe(&subscriber, 0), S_OK);
    list.Add(MakeItem({.name = u"a"}));
    // Refused as a duplicate, so it sends no notification. With c added after the target is
    // removed, two notifications remain: for a and for b.
    list.Add(MakeItem({.name = u"a"}));
    static_cast<INTERNAL_IFC::IContainerItemList&>(list).AddItem(0, MakeItem({.name = u"b"}));
    list.SetNotifyTarget(nullptr);
    list.Add(MakeItem({.name = u"c"}));
    EXPECT_EQ(subscriber.codes,
              (std::vector<int>{INTERNAL_RESULT_LIST::kResultListChanged, INTERNAL_RESULT_LIST::kResultListChanged}));
    EXPECT_EQ(subscriber.publishers, (std::vector<IResultList*>{&list, &list}));
}

}  // namespace
