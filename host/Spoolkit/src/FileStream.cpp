#include "FileStream.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/LastError.h"
#include "platform/StreamFaults.h"

namespace SPOOLKIT::detail {

namespace {

static_assert(sizeof(off_t) == sizeof(LONGLONG), "streams need 64-bit file offsets");

// The most that one read or write call of the system moves.
constexpr size_t kMaxSystemTransfer = 0x7FFFF000;
// The largest first read that a read-only stream keeps.
constexpr ULONG kMaxKeptHead = 64 * 1024;

constexpr HRESULT kClosedStream = HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);
constexpr HRESULT kNothingWritten = HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);

// The failure that a test's fault plan chose for this call, or S_OK.
HRESULT PlannedFault(PLATFORM::StreamCall call)
{
    DWORD error = ERROR_SUCCESS;
    return PLATFORM::StreamCallFails(call, &error) ? HRESULT_FROM_WIN32(error) : S_OK;
}

int ToSystemOrigin(DWORD origin)
{
    switch (origin) {
        case STREAM_SEEK_SET:
            return SEEK_SET;
        case STREAM_SEEK_CUR:
            return SEEK_CUR;
        case STREAM_SEEK_END:
            return SEEK_END;
        default:
            return -1;
    }
}

}  // namespace

HRESULT HResultFromErrno()
{
    return HRESULT_FROM_WIN32(SetLastErrorFromErrno(errno));
}

HRESULT HResultFromLastError(DWORD fallback)
{
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : fallback);
}

CFileStream::CFileStream(FileDescriptor file, StreamAccess access, std::shared_ptr<INTERNAL_IFC::ITempFile> keepAlive)
    : file_(std::move(file)),
      access_(access),
      keepAlive_(std::move(keepAlive)),
      tracked_(access == StreamAccess::ReadOnly)
{
}

CFileStream::CFileStream(FileDescriptor file, ULONGLONG openedSize)
    : CFileStream(std::move(file), StreamAccess::ReadOnly)
{
    openedSize_ = openedSize;
}

bool CFileStream::KnownSize(ULONGLONG* size) const
{
    // Only an end the first read found is known: the size seen at opening may have changed since.
    if (!tracked_ || !headAtEnd_ || systemPosition_ > head_.size())
        return false;
    *size = head_.size();
    return true;
}

HRESULT CFileStream::SyncPosition()
{
    if (position_ == systemPosition_)
        return S_OK;
    return SystemSeek(static_cast<LONGLONG>(position_), SEEK_SET, nullptr);
}

HRESULT CFileStream::SystemSeek(LONGLONG offset, int systemOrigin, ULONGLONG* newPosition)
{
    const off_t position = ::lseek(file_.get(), static_cast<off_t>(offset), systemOrigin);
    if (position < 0)
        return HResultFromErrno();
    systemPosition_ = position_ = static_cast<ULONGLONG>(position);
    if (newPosition)
        *newPosition = position_;
    return S_OK;
}

HRESULT CFileStream::Close()
{
    if (!file_)
        return S_OK;
    const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Close);
    // close() releases the descriptor even when it reports an error (a late write failure).
    const int result = ::close(file_.release());
    if (FAILED(fault))
        return fault;
    return result == 0 ? S_OK : HResultFromErrno();
}

HRESULT CFileStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!file_)
        return kClosedStream;
    if (!buffer && count)
        return E_POINTER;
    if (const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Read); FAILED(fault))
        return fault;
    auto* bytes = static_cast<BYTE*>(buffer);
    size_t done = 0;
    if (tracked_) {
        if (position_ < head_.size()) {
            done = std::min<size_t>(count, head_.size() - static_cast<size_t>(position_));
            std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(position_), done, bytes);
            position_ += done;
        }
        // The first read found the file's end there.
        if (done < count && headAtEnd_ && position_ == head_.size()) {
            if (read)
                *read = static_cast<ULONG>(done);
            return S_OK;
        }
        if (done < count)
            if (const HRESULT moved = SyncPosition(); FAILED(moved)) {
                if (read)
                    *read = static_cast<ULONG>(done);
                return moved;
            }
    }
    const bool keepsHead = tracked_ && !headTried_ && systemPosition_ == 0 && done == 0 && count <= kMaxKeptHead;
    headTried_ = headTried_ || (tracked_ && done < count);
    const size_t fromSystem = done;
    // A short read of the system is not the end of the file: only a read of 0 bytes is.
    while (done < count) {
        const size_t asked = std::min<size_t>(count - done, kMaxSystemTransfer);
        const ssize_t n = ::read(file_.get(), bytes + done, asked);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const HRESULT failure = HResultFromErrno();
            if (tracked_)
                Advance(done - fromSystem);
            if (read)
                *read = static_cast<ULONG>(done);
            return failure;
        }
        done += static_cast<size_t>(n);
        // A short read that stops where the file ended when it was opened is that end: the read of
        // 0 bytes that would tell it again is saved.
        if (static_cast<size_t>(n) < asked && openedSize_ && systemPosition_ + (done - fromSystem) == *openedSize_)
            break;
    }
    if (tracked_) {
        Advance(done - fromSystem);
        if (keepsHead) {
            head_.assign(bytes, bytes + done);
            headAtEnd_ = done < count;
        }
    }
    if (read)
        *read = static_cast<ULONG>(done);
    return S_OK;
}

HRESULT CFileStream::Write(const void* data, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!file_)
        return kClosedStream;
    if (access_ != StreamAccess::ReadWrite)
        return E_ACCESSDENIED;
    if (!data && count)
        return E_POINTER;
    if (const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Write); FAILED(fault))
        return fault;
    const auto* bytes = static_cast<const BYTE*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(file_.get(), bytes + done, std::min<size_t>(count - done, kMaxSystemTransfer));
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            // A file system that takes no byte would otherwise be asked again for ever.
            const HRESULT failure = n < 0 ? HResultFromErrno() : kNothingWritten;
            if (written)
                *written = static_cast<ULONG>(done);
            return failure;
        }
        done += static_cast<size_t>(n);
    }
    if (written)
        *written = static_cast<ULONG>(done);
    return S_OK;
}

HRESULT CFileStream::Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition)
{
    if (!file_)
        return kClosedStream;
    const int systemOrigin = ToSystemOrigin(origin);
    if (systemOrigin < 0)
        return E_INVALIDARG;
    if (const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Seek); FAILED(fault))
        return fault;
    if (!tracked_)
        return SystemSeek(offset, systemOrigin, newPosition);
    // A position the stream can reckon itself is given to the descriptor only before the next read
    // from it; any other seek is the system's to answer, from the stream's position.
    LONGLONG target = offset;
    const bool reckoned =
        systemOrigin == SEEK_SET ||
        (systemOrigin == SEEK_CUR && !__builtin_add_overflow(static_cast<LONGLONG>(position_), offset, &target));
    if (reckoned && target >= 0) {
        position_ = static_cast<ULONGLONG>(target);
        if (newPosition)
            *newPosition = position_;
        return S_OK;
    }
    if (const HRESULT moved = SyncPosition(); FAILED(moved))
        return moved;
    return SystemSeek(offset, systemOrigin, newPosition);
}

HRESULT CFileStream::Stat(STATSTG* status, DWORD /*flags: the status carries no name*/)
{
    if (!status)
        return E_POINTER;
    if (!file_)
        return kClosedStream;
    if (const HRESULT fault = PlannedFault(PLATFORM::StreamCall::Stat); FAILED(fault))
        return fault;
    ULONGLONG size = 0;
    if (!KnownSize(&size) && !GetFileSize(file_, &size))
        return HResultFromLastError(ERROR_INVALID_HANDLE);
    status->cbSize = size;
    return S_OK;
}

}  // namespace SPOOLKIT::detail
