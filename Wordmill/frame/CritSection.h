#pragma once
// The library's one kind of mutual exclusion: a recursive lock record and the scoped lock over it.
//
// A CCritSection is embedded in its owner (a process-wide object or a member of a shared object),
// initialised by its constructor and destroyed with it; it is neither copied nor counted. Any thread
// may lock any record, and the thread that holds it may lock it again. Owner and count record who
// holds the lock and how deep; they are changed only by the holder and may be read by anyone.

#include <atomic>

#include "platform/Sync.h"
#include "platform/WinTypes.h"
#include "wordmill/ScopedLock.h"

class CCritSection final {
public:
    // Throws the class library's memory exception, or its OLE exception with the HRESULT of the
    // Windows error, when the section cannot be initialised.
    CCritSection() { Init(); }
    ~CCritSection() { Destroy(); }
    CCritSection(const CCritSection&) = delete;
    CCritSection& operator=(const CCritSection&) = delete;

    // The id of the holding thread, 0 when nobody holds the lock.
    DWORD GetOwner() const { return owner_.load(); }
    // How many scoped locks hold the record now.
    DWORD GetCount() const { return count_.load(); }

private:
    friend class CQKCritSecLock;

    void Init();
    void Destroy() noexcept;
    void Enter();
    void Leave();

    CRITICAL_SECTION section_;
    std::atomic<DWORD> owner_{0};
    std::atomic<DWORD> count_{0};
};

// Holds a record from construction until Unlock or destruction, whichever comes first. Always a local
// object of the function that needs the lock.
class CQKCritSecLock final : public INTERNAL_IFC::IScopedLock {
public:
    explicit CQKCritSecLock(CCritSection* record);
    ~CQKCritSecLock() override;
    CQKCritSecLock(const CQKCritSecLock&) = delete;
    CQKCritSecLock& operator=(const CQKCritSecLock&) = delete;

    // Releases the lock early; does nothing when this object no longer holds it.
    void Unlock();

private:
    CCritSection* record_;
    std::atomic<bool> locked_{false};
};
