#pragma once
// Critical sections and slim reader/writer locks with the Windows calls' contract. A record is ready
// once constructed and must never be cleared or copied as raw memory; the initialise and delete calls
// keep the Windows shape and do nothing more. Any thread may take a lock; it is released on the
// thread that took it.

#include <mutex>
#include <shared_mutex>

#include "platform/WinTypes.h"

// Recursive: the owning thread may enter again.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};

struct SRWLOCK {
    std::shared_mutex mutex;
};

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount);
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

void InitializeSRWLock(SRWLOCK* lock);
void AcquireSRWLockExclusive(SRWLOCK* lock);
void ReleaseSRWLockExclusive(SRWLOCK* lock);
void AcquireSRWLockShared(SRWLOCK* lock);
void ReleaseSRWLockShared(SRWLOCK* lock);

DWORD GetCurrentThreadId();
