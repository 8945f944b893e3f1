#pragma once
// The one stream class of the stream library: a byte stream over an open regular file.

#include <memory>
#include <optional>
#include <vector>

#include "Spoolkit.h"
#include "platform/Files.h"

namespace SPOOLKIT::detail {

// Whether the stream may be written; reading is always allowed.
enum class StreamAccess { ReadOnly, ReadWrite };

// A read-only stream keeps the bytes of its first read when that read starts at the file's start:
// readers probe a file's first bytes and then seek back, and that read and its seeks are served
// from memory, as is the end of the file when that read reached it. Its position is kept here and given to the
// descriptor only before a read from it. Its size is the end that first read found, else the size the
// file had when opened, until a read goes past that: then the system is asked. A short read that
// stops at the size the file had when opened is its end.
class CFileStream final : public INTERNAL_IFC::IFileStream {
public:
    // keepAlive: a temporary file that must outlive the stream (empty for ordinary files). A read-only
    // stream's descriptor is at the file's start.
    CFileStream(FileDescriptor file, StreamAccess access, std::shared_ptr<INTERNAL_IFC::ITempFile> keepAlive = {});
    // A read-only stream over a file of openedSize bytes, its descriptor at the file's start.
    CFileStream(FileDescriptor file, ULONGLONG openedSize);

    HRESULT Close() override;
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* data, ULONG count, ULONG* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) override;
    HRESULT Stat(STATSTG* status, DWORD flags) override;

private:
    // The descriptor's offset becomes the stream's position.
    HRESULT SyncPosition();
    HRESULT SystemSeek(LONGLONG offset, int systemOrigin, ULONGLONG* newPosition);
    // The size as the stream's first read found it, without a call; false when only the system can tell.
    bool KnownSize(ULONGLONG* size) const;
    // After bytes read from the descriptor, which was at the stream's position.
    void Advance(size_t bytes)
    {
        position_ += bytes;
        systemPosition_ += bytes;
    }

    FileDescriptor file_;
    StreamAccess access_;
    std::shared_ptr<INTERNAL_IFC::ITempFile> keepAlive_;
    // Read-only streams only: the kept first bytes, the stream's position and the descriptor's.
    bool tracked_;
    bool headTried_ = false;
    bool headAtEnd_ = false;
    std::vector<BYTE> head_;
    ULONGLONG position_ = 0;
    ULONGLONG systemPosition_ = 0;
    std::optional<ULONGLONG> openedSize_;
};

// The HRESULT of the calling thread's errno, with the last error set to its Windows code.
HRESULT HResultFromErrno();
// The HRESULT of the calling thread's last error; fallback when the last error is not set.
HRESULT HResultFromLastError(DWORD fallback);

}  // namespace SPOOLKIT::detail
