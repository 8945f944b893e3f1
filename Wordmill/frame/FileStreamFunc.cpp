/*
 * Moves, measures and locates a stream through its own Seek and Stat. The three HRESULT functions
 * work inside Boundary, where CheckStream throws for a null stream and the macro throws for a
 * failing call, so the code after each check can rely on success. GetStreamPosition stays outside
 * that path and tests by hand.
 */
#include "Wordmill/frame/FileStreamFunc.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"

namespace {

void CheckStream(const INTERNAL_IFC::IFileStream* stream)
{
    if (!stream)
        WM_THROW_IF_FAILED(kMissingInput, u"Checking input stream");
}

}  // namespace

HRESULT SeekStreamRelative(INTERNAL_IFC::IFileStream* stream, DWORD origin, std::int64_t distance)
{
    return Boundary(__FILE__, [&] {
        CheckStream(stream);
        const HRESULT hr = stream->Seek(distance, origin, nullptr);
        WM_THROW_IF_FAILED(hr, u"Seeking to new position from current");
        return hr;
    });
}

HRESULT SeekStream(INTERNAL_IFC::IFileStream* stream, std::int32_t position)
{
    return Boundary(__FILE__, [&] {
        CheckStream(stream);
        const HRESULT hr = stream->Seek(position, STREAM_SEEK_SET, nullptr);
        WM_THROW_IF_FAILED(hr, u"Seeking to new position");
        return hr;
    });
}

HRESULT GetStreamSize(INTERNAL_IFC::IFileStream* stream, std::uint64_t* size)
{
    return Boundary(__FILE__, [&] {
        CheckStream(stream);
        STATSTG status{};
        // STATFLAG_NONAME leaves the name out of the answer, so there is no name string to free
        // afterwards.
        const HRESULT hr = stream->Stat(&status, STATFLAG_NONAME);
        WM_THROW_IF_FAILED(hr, u"Getting size");
        *size = status.cbSize;
        return hr;
    });
}

std::int64_t GetStreamPosition(INTERNAL_IFC::IFileStream* stream)
{
    if (!stream)
        return kMissingInput;
    ULONGLONG position = 0;
    // A move of 0 from the current place changes nothing and reports the position.
    if (FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position)))
        return 0;
    return static_cast<std::int64_t>(position);
}
