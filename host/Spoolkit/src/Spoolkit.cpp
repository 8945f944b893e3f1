/*
 * Implements the library's public functions by turning their int flags into Windows-style access,
 * share and creation values and wrapping the opened descriptor in a CFileStream. Both open
 * functions go through OpenStream, while temporary files are created directly and tied to the
 * registry through a handle. Paths are converted between Windows and POSIX form at this boundary.
 * Failures come back as HRESULTs.
 */
#include "Spoolkit.h"

#include <fcntl.h>

#include <cstdlib>
#include <string_view>

#include "FileStream.h"
#include "TempStore.h"
#include "platform/LastError.h"
#include "platform/Paths.h"
#include "platform/StreamFaults.h"

namespace SPOOLKIT {

namespace {

using detail::CFileStream;
using detail::HResultFromErrno;
using detail::HResultFromLastError;
using detail::StreamAccess;

// mkostemps replaces the X's and keeps the suffix.
constexpr std::string_view kTempFileStem = "/st-XXXXXX";
constexpr std::string_view kTempFileSuffix = ".tmp";
constexpr WCHAR kWindowsSeparator = u'\\';
// The open helper always says why it failed; this stands in should it not.
constexpr DWORD kUnexplainedOpenFailure = ERROR_INVALID_FUNCTION;

HRESULT OpenStream(const std::u16string& path, DWORD access, DWORD shareMode, DWORD creation,
                   std::shared_ptr<INTERNAL_IFC::IFileStream>* out)
{
    if (!out)
        return E_POINTER;
    // Clears any error left by earlier work on this thread, so that the fallback below is used
    // only when the open itself set none.
    SetLastError(ERROR_SUCCESS);
    // Comes before the open, so a planned failure neither creates nor truncates the file.
    if (DWORD error; PLATFORM::StreamCallFails(PLATFORM::StreamCall::Open, &error))
        return HRESULT_FROM_WIN32(error);
    ULONGLONG size = 0;
    FileDescriptor file = OpenRegularFile(path, access, shareMode, creation, &size);
    if (!file)
        return HResultFromLastError(kUnexplainedOpenFailure);
    // Only the read-only stream is given the size: it uses it to recognise the file's end after a
    // short read. A writable stream can move that end itself.
    if (access & GENERIC_WRITE)
        *out = std::make_shared<CFileStream>(std::move(file), StreamAccess::ReadWrite);
    else
        *out = std::make_shared<CFileStream>(std::move(file), size);
    return S_OK;
}

// With create, a missing file is made and truncate decides whether existing content goes; without
// it, a missing file is an error in both cases.
DWORD CreationOf(bool create, bool truncate)
{
    if (create)
        return truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
    return truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

}  // namespace

HRESULT OpenRead(const std::u16string& path, int flag, std::shared_ptr<INTERNAL_IFC::IFileStream>* out)
{
    // Any flag other than 0 shares with writers, not just 1.
    const DWORD share = flag == kOpenReadDenyWriters ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    return OpenStream(path, GENERIC_READ, share, OPEN_EXISTING, out);
}

HRESULT OpenFileStream(const std::u16string& path, int write, int create, int append, int shareRead, int truncate,
                       std::shared_ptr<INTERNAL_IFC::IFileStream>* out, int /*reserved*/)
{
    if (truncate && !write)
        return E_INVALIDARG;
    const DWORD access = write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // Other writers are shut out in both cases, even when this stream only reads.
    const DWORD share = shareRead ? FILE_SHARE_READ : FILE_SHARE_NONE;
    const HRESULT hr = OpenStream(path, access, share, CreationOf(create, truncate), out);
    if (FAILED(hr) || !append)
        return hr;
    // The move to the end happens once, here; a later Seek can place writes elsewhere.
    const HRESULT seek = (*out)->Seek(0, STREAM_SEEK_END, nullptr);
    // Dropping the only holder closes the file, so the caller never gets a stream at the wrong
    // position along with a failure.
    if (FAILED(seek))
        out->reset();
    return seek;
}

HRESULT CreateTempFileStream(int /*reserved*/, std::shared_ptr<INTERNAL_IFC::IFileStream>* out, std::u16string* path)
{
    if (!out || !path)
        return E_POINTER;
    std::string posixPath;
    if (const HRESULT hr = detail::GetTempFolder(&posixPath); FAILED(hr))
        return hr;
    posixPath.append(kTempFileStem).append(kTempFileSuffix);
    if (DWORD error; PLATFORM::StreamCallFails(PLATFORM::StreamCall::Create, &error))
        return HRESULT_FROM_WIN32(error);
    // The X's are replaced inside posixPath itself, so from here on it holds the real name. The
    // suffix length, 4 for ".tmp", tells the call where the X's end.
    FileDescriptor file(::mkostemps(posixPath.data(), static_cast<int>(kTempFileSuffix.size()), O_CLOEXEC));
    if (!file)
        return HResultFromErrno();
    std::u16string windowsPath = PosixPathToWindows(posixPath);
    // From here the file is in the registry's charge: a failure below leaves nothing behind.
    auto handle = detail::RegisterTemp(windowsPath, posixPath);
    *out = std::make_shared<CFileStream>(std::move(file), StreamAccess::ReadWrite, std::move(handle));
    *path = std::move(windowsPath);
    return S_OK;
}

HRESULT RegisterTempFile(const std::u16string& path, std::shared_ptr<INTERNAL_IFC::ITempFile>* out)
{
    if (!out)
        return E_POINTER;
    if (path.empty())
        return E_INVALIDARG;
    std::string posixPath;
    // Needed for the fallback below: an old error of this thread would otherwise be reported as
    // the reason.
    SetLastError(ERROR_SUCCESS);
    if (!WindowsPathToPosix(path, &posixPath))
        return HResultFromLastError(ERROR_BAD_PATHNAME);
    *out = detail::RegisterTemp(path, posixPath);
    return S_OK;
}

HRESULT GetQKWTempPath(std::u16string* out)
{
    if (!out)
        return E_POINTER;
    std::string posixFolder;
    if (const HRESULT hr = detail::GetTempFolder(&posixFolder); FAILED(hr))
        return hr;
    std::u16string folder = PosixPathToWindows(posixFolder);
    // Callers can append a file name directly; the check avoids a doubled separator.
    if (folder.empty() || folder.back() != kWindowsSeparator)
        folder += kWindowsSeparator;
    *out = std::move(folder);
    return S_OK;
}

}  // namespace SPOOLKIT
