/*
 * Drives result lists from several threads at once to show that uniqueness, sorting and item
 * counts hold and that two lists asking about each other do not block for good. Latches and
 * promises force the critical overlaps instead of leaving them to chance. Worker threads are
 * joined before the final contents are checked, so those checks see a list at rest. The tests on
 * pairs of lists run under a time limit, since a deadlock would otherwise hang the whole test
 * program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeItems.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/ResultSorting.h"
#include "Wordmill/results/SortOrder.h"

namespace {

using fake::MakeItem;
using INTERNAL_RESULT_LIST::CResultList;
using INTERNAL_RESULT_LIST::ItemPtr;

constexpr int kThreads = 8;
// Beyond the parallel sorter's own minimum, so that its workers run too.
constexpr int kLargeList = 70000;
constexpr auto kDeadlockTimeout = std::chrono::seconds(30);

std::shared_ptr<INTERNAL_IFC::ISortOrder> Order(COLUMN::ColumnType column)
{
    return std::make_shared<CSortOrder>(column, true);
}

std::u16string NumberedName(int number)
{
    // Decimal digits are ASCII, so widening each char gives valid UTF-16.
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Runs the work on its own thread; a run that does not end in time is reported as a deadlock, and the
// process ends, since its threads can no longer be joined.
void RunWithoutDeadlock(std::function<void()> work)
{
    // launch::async forces a new thread; a deferred task would never become ready in wait_for.
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(kDeadlockTimeout) != std::future_status::ready) {
        ADD_FAILURE() << "deadlock";
        // _Exit runs no destructors and need not flush streams, so the failure message is flushed
        // first. Returning is no option: the destructor of a future from std::async waits for its
        // task, which is stuck.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    // Passes on an exception thrown by the work.
    done.get();
}

TEST(ResultListThreads, UniqueAddsRecheckAfterTheHook)
{
    CResultList list(true);
    std::latch allInHook(kThreads);
    list.Sort(MakeResultComparer(Order(COLUMN::Name)), Order(COLUMN::Name),
              [&](const ItemPtr& item, INTERNAL_IFC::IRunningStatus*) {
                  // Every thread has passed the first look-up before any of them inserts.
                  if (std::static_pointer_cast<fake::Item>(item)->Name() == u"same") {
                      // The latch opens once all eight threads are inside the hook together, so a
                      // list that held an exclusive lock around the hook would hang here. Numbered
                      // names skip it, because counting a latch below zero is undefined.
                      allInHook.count_down();
                      allInHook.wait();
                  }
              });
    constexpr int kPaths = 200;
    std::vector<std::u16string> names;
    names.reserve(kPaths);
    for (int path = 0; path < kPaths; ++path)
        names.push_back(NumberedName(path));
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            list.Add(MakeItem({.name = u"same"}));
            for (const auto& name : names)
                list.Add(MakeItem({.name = name.c_str()}));
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<ItemPtr> items;
    list.GetAll(items);
    // Eight threads offer 201 paths each, 1608 additions, of which one per path may stay.
    ASSERT_EQ(items.size(), static_cast<size_t>(kPaths + 1));
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), MakeResultComparer(Order(COLUMN::Name))));
}

TEST(ResultListThreads, EightThreadsAddSortAndReadOneList)
{
    CResultList list(false);
    for (int at = 0; at < kLargeList; ++at)
        list.Add(MakeItem({.name = u"bulk", .size = (at * 7919) % kLargeList}));
    constexpr int kAddsPerThread = 150;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Releases the threads together, so that additions and reads overlap with the sort of
            // thread 0.
            start.arrive_and_wait();
            if (t == 0) {
                EXPECT_TRUE(list.SetSortOrder(Order(COLUMN::Size)));
                return;
            }
            for (int at = 0; at < kAddsPerThread; ++at) {
                list.Add(MakeItem({.name = u"added", .size = t * kAddsPerThread + at}));
                ItemPtr item;
                // The list starts with 70000 items and nothing removes any, so positions below 150
                // are valid at every moment, even while the sort moves items around.
                EXPECT_TRUE(list.TryGetAt(at, item));
                EXPECT_GE(list.FindNext(at, true, [](const ItemPtr&) { return true; }), 0);
                std::vector<ItemPtr> range;
                list.CopyRange(range, at, 10);
                EXPECT_GT(list.GetTotalSize(), 0);
                if (at % 50 == 0) {
                    std::vector<int> positions;
                    // The temporary clone lives until the end of this statement, long enough for
                    // the raw pointer.
                    list.GetIndicesOf(list.Clone().get(), positions);
                }
            }
        });
    for (auto& thread : threads)
        thread.join();

    // Seven adding threads with 150 items each make 1050, so 71050 items in all; a smaller count
    // means a lost addition.
    EXPECT_EQ(list.GetCount(), kLargeList + (kThreads - 1) * kAddsPerThread);
    ASSERT_TRUE(list.SetSortOrder(Order(COLUMN::Size)));
    std::vector<ItemPtr> items;
    list.GetAll(items);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), MakeResultComparer(Order(COLUMN::Size))));
}

TEST(ResultListThreads, IndicesOfAListThatAnotherThreadHolds)
{
    auto first = std::make_shared<CResultList>(false), second = std::make_shared<CResultList>(false);
    for (int at = 0; at < 10; ++at) {
        const auto item = MakeItem({.name = u"shared"});
        first->Add(item);
        second->Add(item);
    }
    RunWithoutDeadlock([&] {
        std::promise<void> holding, asking;
        std::thread holder([&] {
            bool once = false;
            first->ForEach([&](const ItemPtr&) {
                // ForEach calls this for ten items, but a promise can be set just once, so the
                // first item alone does the handshake.
                if (std::exchange(once, true))
                    return;
                holding.set_value();
                asking.get_future().wait();
                // Give the other thread time to wait for the first list inside GetIndicesOf.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // If the asker kept the second list locked while waiting for the first, this call
                // would block and neither thread could go on.
                EXPECT_EQ(second->GetCount(), 10);
            });
        });
        // The asker must not start before the holder is inside ForEach, or it could finish without
        // ever meeting a held list.
        holding.get_future().wait();
        std::vector<int> positions;
        std::thread asker([&] {
            asking.set_value();
            second->GetIndicesOf(first.get(), positions);
        });
        holder.join();
        asker.join();
        EXPECT_EQ(positions.size(), 10u);
    });

    RunWithoutDeadlock([&] {
        constexpr int kRounds = 500;
        // Both directions run at once: each thread needs the two lists in the opposite roles, so
        // locking one's own list first and then the other would soon deadlock.
        std::thread forward([&] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<int> positions;
                first->GetIndicesOf(second.get(), positions);
            }
        });
        for (int round = 0; round < kRounds; ++round) {
            std::vector<int> positions;
            second->GetIndicesOf(first.get(), positions);
        }
        forward.join();
    });
}

}  // namespace
