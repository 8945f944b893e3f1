/*
 * Gives a regular file the face of a read-only IStream. SHCreateStreamOnFileEx refuses every mode
 * that would write or create, opens the file under the sharing that the mode asks for, and hands
 * the descriptor to the stream, which owns it from then on. Reads and seeks share the file
 * position that the kernel keeps for that descriptor.
 */
#include "platform/ComStream.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

inline constexpr DWORD kShareMask = 0x70;
inline constexpr DWORD kAccessMask = STGM_WRITE | STGM_READWRITE;

// A last error of 0 would turn into S_OK, so E_FAIL stands in for it and a failure stays a
// failure.
HRESULT LastErrorResult()
{
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

DWORD ShareModeOf(DWORD mode)
{
    // The sharing part of the mode is one value, not a set of flags, so it is masked out and
    // compared whole. Denying one kind of access leaves the other: STGM_SHARE_DENY_WRITE gives
    // FILE_SHARE_READ.
    switch (mode & kShareMask) {
        case STGM_SHARE_EXCLUSIVE:
            return FILE_SHARE_NONE;
        case STGM_SHARE_DENY_WRITE:
            return FILE_SHARE_READ;
        case STGM_SHARE_DENY_READ:
            return FILE_SHARE_WRITE;
        default:
            return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    }
}

class CFileReadStream final : public CComObject<IStream> {
public:
    explicit CFileReadStream(FileDescriptor file) : file_(std::move(file)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // ISequentialStream is a base of IStream, not a separate part of the object.
        if (iid == IID_ISequentialStream && object) {
            *object = static_cast<ISequentialStream*>(static_cast<IStream*>(this));
            AddRef();
            return S_OK;
        }
        return CComObject::QueryInterface(iid, object);
    }

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override
    {
        if (!buffer && size)
            return STG_E_INVALIDFUNCTION;
        ULONG total = 0;
        auto* bytes = static_cast<unsigned char*>(buffer);
        // One read may deliver less than was asked, so the loop goes on until the buffer is full
        // or the file ends.
        while (total < size) {
            const ssize_t got = ::read(file_.get(), bytes + total, size - total);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                SetLastErrorFromErrno(errno);
                return LastErrorResult();
            }
            if (got == 0)
                break;
            total += static_cast<ULONG>(got);
        }
        if (read)
            *read = total;
        // With 40 bytes left, a request for 100 stores 40 in *read and returns S_FALSE; a request
        // for 0 bytes returns S_OK.
        return total == size ? S_OK : S_FALSE;
    }

    HRESULT Write(const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }

    HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override
    {
        int whence = SEEK_SET;
        switch (origin) {
            case STREAM_SEEK_SET:
                whence = SEEK_SET;
                break;
            case STREAM_SEEK_CUR:
                whence = SEEK_CUR;
                break;
            case STREAM_SEEK_END:
                whence = SEEK_END;
                break;
            default:
                return STG_E_INVALIDFUNCTION;
        }
        // A target before the start of the file makes lseek fail and leaves the position as it
        // was; one past the end is accepted, and the next Read finds no bytes.
        const off_t reached = ::lseek(file_.get(), static_cast<off_t>(move), whence);
        if (reached < 0) {
            SetLastErrorFromErrno(errno);
            return LastErrorResult();
        }
        if (position)
            *position = static_cast<ULONGLONG>(reached);
        return S_OK;
    }

private:
    FileDescriptor file_;
};

}  // namespace

HRESULT SHCreateStreamOnFileEx(LPCWSTR file, DWORD mode, DWORD, BOOL create, IStream* templ, IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!file)
        return E_POINTER;
    if (templ)
        return E_INVALIDARG;
    if (create || (mode & (kAccessMask | STGM_CREATE)))
        return STG_E_INVALIDFLAG;
    FileDescriptor descriptor = OpenRegularFile(file, GENERIC_READ, ShareModeOf(mode), OPEN_EXISTING);
    if (!descriptor)
        return LastErrorResult();
    *out = new (std::nothrow) CFileReadStream(std::move(descriptor));
    return *out ? S_OK : E_OUTOFMEMORY;
}
