#pragma once
// Message digests under the Windows CNG identifiers of the algorithms the library offers: "SHA1",
// "SHA256", "SHA512" and "MD5" (exact spelling). One CDigest is opened once for an algorithm and then
// runs any number of digests, one after another.
//
// Threads: a CDigest is used by one thread at a time; separate digests may run on separate threads.
// Every failure returns false and sets the thread's last error (LastError.h).

#include <memory>
#include <string_view>

#include "platform/WinTypes.h"

class CDigest final {
public:
    CDigest();
    ~CDigest();
    CDigest(CDigest&& other) noexcept;
    CDigest& operator=(CDigest&& other) noexcept;
    CDigest(const CDigest&) = delete;
    CDigest& operator=(const CDigest&) = delete;

    // Binds the digest to the algorithm named by the identifier; ERROR_NOT_SUPPORTED when the
    // identifier names none, ERROR_MOD_NOT_FOUND when the system's cryptography library cannot be
    // loaded. A digest that is already open keeps its algorithm and answers true only for the same
    // identifier.
    bool Open(std::u16string_view algorithmId);
    bool IsOpen() const;
    // The size in bytes of the open algorithm's digest; 0 when none is open.
    DWORD GetDigestLength() const;

    // Starts a fresh digest, dropping one in progress; ERROR_INVALID_HANDLE when no algorithm is open.
    bool Start();
    bool IsRunning() const;
    // Feeds bytes to the running digest; ERROR_INVALID_HANDLE when none is running.
    bool Update(const BYTE* data, size_t length);
    // Writes the digest of everything fed since Start and ends it; ERROR_INVALID_HANDLE when none is
    // running, ERROR_INSUFFICIENT_BUFFER when length is below GetDigestLength (the digest goes on).
    bool Finish(BYTE* digest, size_t length);

private:
    struct State;
    std::unique_ptr<State> state_;
};
