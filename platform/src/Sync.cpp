#include "platform/Sync.h"

#include <unistd.h>

// The records are ready once constructed (their members are standard mutexes), so initialising and
// deleting keep only the shape of the Windows calls; the spin count has no meaning here.
BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD)
{
    return section ? TRUE : FALSE;
}
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section)
{
    section->mutex.lock();
}
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section)
{
    return section->mutex.try_lock() ? TRUE : FALSE;
}
void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    section->mutex.unlock();
}

void InitializeSRWLock(SRWLOCK*) {}
void AcquireSRWLockExclusive(SRWLOCK* lock)
{
    lock->mutex.lock();
}
void ReleaseSRWLockExclusive(SRWLOCK* lock)
{
    lock->mutex.unlock();
}
void AcquireSRWLockShared(SRWLOCK* lock)
{
    lock->mutex.lock_shared();
}
void ReleaseSRWLockShared(SRWLOCK* lock)
{
    lock->mutex.unlock_shared();
}

DWORD GetCurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(gettid());
    return id;
}
