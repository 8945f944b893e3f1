/*
 * Adapts signed byte counts and optional result pointers to the stream's unsigned counts, starting
 * each count or position at 0 in case the stream sets none.
 */
#include "Wordmill/frame/FileStreamWrapper.h"

HRESULT CFileStreamWrapper::Write(const void* data, int bytes, int* written)
{
    ULONG count = 0;
    // A count below 1 does not reach the stream: -1 turned into ULONG would ask for 4294967295
    // bytes.
    const HRESULT hr = bytes < 1 ? S_OK : stream_->Write(data, static_cast<ULONG>(bytes), &count);
    if (written)
        *written = static_cast<int>(count);
    return hr;
}

HRESULT CFileStreamWrapper::Read(void* buffer, int bytes, int* read)
{
    ULONG count = 0;
    const HRESULT hr = bytes < 1 ? S_OK : stream_->Read(buffer, static_cast<ULONG>(bytes), &count);
    if (read)
        *read = static_cast<int>(count);
    return hr;
}

HRESULT CFileStreamWrapper::Seek(std::int64_t distance, int origin, std::uint64_t* newPosition)
{
    ULONGLONG position = 0;
    const HRESULT hr = stream_->Seek(distance, static_cast<DWORD>(origin), &position);
    if (newPosition)
        *newPosition = position;
    return hr;
}
