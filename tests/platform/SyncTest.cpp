// Critical sections: recursive for their owner, exclusive against other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Sync.h"

namespace {

TEST(Sync, CriticalSectionsAreRecursiveAndExclusive)
{
    CRITICAL_SECTION section;
    ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 0));
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));  // the owner enters again
    std::atomic<bool> otherGotIn{true};
    std::atomic<DWORD> otherId{0};
    std::thread([&] {
        otherGotIn = TryEnterCriticalSection(&section);
        otherId = GetCurrentThreadId();
    }).join();
    EXPECT_FALSE(otherGotIn);
    EXPECT_NE(otherId.load(), GetCurrentThreadId());
    EXPECT_NE(GetCurrentThreadId(), 0u);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    std::thread([&] {
        otherGotIn = TryEnterCriticalSection(&section);
        if (otherGotIn)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGotIn);
    DeleteCriticalSection(&section);
}

}  // namespace
