#pragma once
// The host's stream library: byte streams over files and the temporary files of the library.
// Paths are Windows paths. Streams are used by one thread at a time; the functions may be called
// from any thread.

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
    virtual HRESULT Close() = 0;
    // Fewer bytes than asked means the end of the file.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* data, ULONG count, ULONG* written) = 0;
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

// A readable stream at position 0. A flag of 1 lets the file be opened while another holder
// writes to it.
HRESULT OpenRead(const std::u16string& path, int flag, std::shared_ptr<INTERNAL_IFC::IFileStream>* out);

// write 0, create 0, append 0, share read 1, 0: read from the start;
// write 1, create 1, append 0, share read 1, truncate 1: write the file from its first byte.
HRESULT OpenFileStream(const std::u16string& path, int write, int create, int append, int shareRead, int truncate,
                       std::shared_ptr<INTERNAL_IFC::IFileStream>* out, int reserved);

// A new temporary file open for writing, registered for deletion, and its path.
HRESULT CreateTempFileStream(int reserved, std::shared_ptr<INTERNAL_IFC::IFileStream>* out, std::u16string* path);

HRESULT RegisterTempFile(const std::u16string& path, std::shared_ptr<INTERNAL_IFC::ITempFile>* out);

// The folder for temporary files, a Windows path ending in a backslash.
HRESULT GetQKWTempPath(std::u16string* out);

}  // namespace SPOOLKIT
