#pragma once
// The one stream class of the stream library: a byte stream over an open regular file.

#include <memory>

#include "Spoolkit.h"
#include "platform/Files.h"

namespace SPOOLKIT::detail {

// Whether the stream may be written; reading is always allowed.
enum class StreamAccess { ReadOnly, ReadWrite };

class CFileStream final : public INTERNAL_IFC::IFileStream {
public:
    // keepAlive: a temporary file that must outlive the stream (empty for ordinary files).
    CFileStream(FileDescriptor file, StreamAccess access, std::shared_ptr<INTERNAL_IFC::ITempFile> keepAlive = {});

    HRESULT Close() override;
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* data, ULONG count, ULONG* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin, ULONGLONG* newPosition) override;
    HRESULT Stat(STATSTG* status, DWORD flags) override;

private:
    FileDescriptor file_;
    StreamAccess access_;
    std::shared_ptr<INTERNAL_IFC::ITempFile> keepAlive_;
};

// The HRESULT of the calling thread's errno, with the last error set to its Windows code.
HRESULT HResultFromErrno();
// The HRESULT of the calling thread's last error; fallback when the last error is not set.
HRESULT HResultFromLastError(DWORD fallback);

}  // namespace SPOOLKIT::detail
