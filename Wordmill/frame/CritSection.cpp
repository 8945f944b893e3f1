/*
 * Keeps an owner id and a depth beside a Windows critical section, and gives them out through a
 * scoped lock that releases once.
 */
#include "Wordmill/frame/CritSection.h"

#include "platform/ClassLib.h"
#include "platform/LastError.h"

namespace {

// The library's records never spin: a waiting thread sleeps at once.
constexpr DWORD kNoSpin = 0;

}  // namespace

void CCritSection::Init()
{
    owner_.store(0);
    count_.store(0);
    if (!InitializeCriticalSectionAndSpinCount(&section_, kNoSpin)) {
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        // Windows error 14 maps to 0x8007000E, which is E_OUTOFMEMORY.
        if (hr == E_OUTOFMEMORY)
            AfxThrowMemoryException();
        AfxThrowOleException(hr);
    }
}

void CCritSection::Destroy() noexcept
{
    DeleteCriticalSection(&section_);
    owner_.store(0);
    count_.store(0);
}

void CCritSection::Enter()
{
    EnterCriticalSection(&section_);
    // Tested only once the section is held. Two nested locks count 1, 2, 1, 0, and the owner
    // changes only at the ends.
    if (count_.load() == 0)
        owner_.exchange(GetCurrentThreadId());
    ++count_;
}

void CCritSection::Leave()
{
    if (--count_ == 0)
        owner_.exchange(0);
    LeaveCriticalSection(&section_);
}

CQKCritSecLock::CQKCritSecLock(CCritSection* record) : record_(record)
{
    record_->Enter();
    locked_.exchange(true);
}

CQKCritSecLock::~CQKCritSecLock()
{
    Unlock();
}

void CQKCritSecLock::Unlock()
{
    // The exchange lets one call through, so the destructor after an early Unlock does nothing.
    if (locked_.exchange(false))
        record_->Leave();
}
