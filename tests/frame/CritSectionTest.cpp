/*
 * Checks, through the owner and count that a CCritSection records, how CQKCritSecLock takes and
 * gives back the section. The lock enters on construction and leaves on Unlock or destruction,
 * whichever comes first. Nested locks on one thread add to the count, and another thread gets in
 * only when it is back to zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "Wordmill/frame/CritSection.h"

namespace {

TEST(ScopedLock, NestsOnOneThreadAndRecordsOwnerAndDepth)
{
    CCritSection record;
    const DWORD me = GetCurrentThreadId();
    EXPECT_EQ(record.GetOwner(), 0u);
    {
        CQKCritSecLock outer(&record);
        EXPECT_EQ(record.GetCount(), 1u);
        EXPECT_EQ(record.GetOwner(), me);
        {
            CQKCritSecLock inner(&record);
            EXPECT_EQ(record.GetCount(), 2u);
            EXPECT_EQ(record.GetOwner(), me);
        }
        EXPECT_EQ(record.GetCount(), 1u);
        EXPECT_EQ(record.GetOwner(), me);
    }
    // The owner is cleared only by the last release; the inner one left it in place.
    EXPECT_EQ(record.GetCount(), 0u);
    EXPECT_EQ(record.GetOwner(), 0u);
}

TEST(ScopedLock, EarlyUnlockReleasesOnce)
{
    CCritSection record;
    CQKCritSecLock outer(&record);
    {
        CQKCritSecLock inner(&record);
        inner.Unlock();
        // The second Unlock and the destructor after it must do nothing, or they would take away
        // the hold of outer and the count would fall below 1.
        inner.Unlock();
        EXPECT_EQ(record.GetCount(), 1u);
    }
    EXPECT_EQ(record.GetCount(), 1u);
    outer.Unlock();
    EXPECT_EQ(record.GetCount(), 0u);
}

TEST(ScopedLock, SecondThreadWaitsForTheLastReleaseThenOwns)
{
    CCritSection record;
    std::atomic<bool> entered = false;
    DWORD ownerSeenByWaiter = 0;
    // Held in optionals so that reset() can end each lock at a chosen moment, inner before outer.
    std::optional<CQKCritSecLock> outer(&record);
    std::optional<CQKCritSecLock> inner(&record);
    std::thread waiter([&] {
        CQKCritSecLock lock(&record);
        ownerSeenByWaiter = record.GetOwner();
        entered = true;
        EXPECT_EQ(ownerSeenByWaiter, GetCurrentThreadId());
    });
    const auto pause = std::chrono::milliseconds(50);
    std::this_thread::sleep_for(pause);
    EXPECT_FALSE(entered);
    inner.reset();
    std::this_thread::sleep_for(pause);
    EXPECT_FALSE(entered) << "one scoped lock still holds the record";
    outer.reset();
    waiter.join();
    EXPECT_TRUE(entered);
    // Read after join, when the waiter has finished writing it.
    EXPECT_NE(ownerSeenByWaiter, GetCurrentThreadId());
    EXPECT_EQ(record.GetCount(), 0u);
}

}  // namespace
