#pragma once
// The host's stream library: byte streams over files and the temporary files of the library.
//
// Paths are Windows paths (the platform layer translates them). Only regular files are opened: a
// FIFO, socket or device is refused at once, never waited on. Sharing follows the platform layer: a
// file that another holder keeps under an exclusive lock fails to open with
// HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION). Failures are HRESULT_FROM_WIN32 of the Windows error,
// which is also left as the thread's last error.
//
// Ownership: the caller owns every stream and handle it receives; a stream closes its file when
// Close is called or when its last holder lets go. Threads: the functions may be called from any
// thread; one stream or handle is used by one thread at a time.

#include <memory>
#include <string>

#include "platform/WinTypes.h"

// The part of a stream's status that callers read.
struct STATSTG {
    ULONGLONG cbSize = 0;
};

inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

namespace INTERNAL_IFC {

class IFileStream {
public:
    virtual ~IFileStream() = default;
    // Releases the file; later calls other than Close fail with HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE).
    virtual HRESULT Close() = 0;
    // Fewer bytes than asked means the end of the file. read may be null.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // All bytes or a failure; written (may be null) tells how many went out before it.
    virtual HRESULT Write(const void* data, ULONG count, ULONG* written) = 0;
    // Positions are 64-bit: files beyond 4 GiB are read and written like any other.
    virtual HRESULT Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) = 0;
    virtual HRESULT Stat(STATSTG* status, DWORD flags) = 0;
};

// A temporary file in the stream library's charge: deleted when its last holder lets go.
class ITempFile {
public:
    virtual ~ITempFile() = default;
    virtual std::u16string GetPath() = 0;
    // The file stays when its holders let go.
    virtual void KeepFile() = 0;
};

}  // namespace INTERNAL_IFC

namespace SPOOLKIT {

// The flag of OpenRead: whether others may write the file while the stream reads it.
inline constexpr int kOpenReadDenyWriters = 0;
inline constexpr int kOpenReadShareWriters = 1;

// A readable stream at position 0. A flag of 1 lets the file be opened while another holder
// writes to it.
HRESULT OpenRead(const std::u16string& path, int flag, std::shared_ptr<INTERNAL_IFC::IFileStream>* out);

// write 0, create 0, append 0, share read 1, 0: read from the start;
// write 1, create 1, append 0, share read 1, truncate 1: write the file from its first byte.
// write: the stream may also be written; create: a missing file is made; append: the stream starts
// at the end; share read 0: others may not open the file while the stream is open; truncate (only
// with write): the old content is discarded.
HRESULT OpenFileStream(const std::u16string& path, int write, int create, int append, int shareRead, int truncate,
                       std::shared_ptr<INTERNAL_IFC::IFileStream>* out, int reserved);

// A new temporary file open for writing, registered for deletion, and its path. The stream holds
// the registration: RegisterTempFile with that path, before the stream goes, hands out the same one.
HRESULT CreateTempFileStream(int reserved, std::shared_ptr<INTERNAL_IFC::IFileStream>* out, std::u16string* path);

// The stream library takes charge of the file (it need not exist yet): it is deleted when the last
// holder of the handle lets go, or when the process ends, unless a holder called KeepFile. A path
// registered again while held gives the same handle. A folder is removed only if it is empty.
HRESULT RegisterTempFile(const std::u16string& path, std::shared_ptr<INTERNAL_IFC::ITempFile>* out);

// The folder for temporary files, a Windows path ending in a backslash: a folder of mode 0700 under
// $TMPDIR (default /tmp), one per process, made on first use and removed at the end if empty.
HRESULT GetQKWTempPath(std::u16string* out);

}  // namespace SPOOLKIT
