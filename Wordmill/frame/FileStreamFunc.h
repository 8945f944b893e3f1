#pragma once
// Seeking and sizing on streams of the stream library, for the text readers. Each takes the raw
// stream, which may be null. The HRESULT functions are boundaries: a failure is logged and answered,
// never thrown. Any thread may call them for a stream it is using.

#include <cstdint>

#include "Spoolkit.h"
#include "platform/WinTypes.h"

// kMissingInput for a null stream; the stream's failure otherwise.
HRESULT SeekStreamRelative(INTERNAL_IFC::IFileStream* stream, DWORD origin, std::int64_t distance);
// Reaches positions up to 2147483647 only; a negative position reaches the stream as it is.
HRESULT SeekStream(INTERNAL_IFC::IFileStream* stream, std::int32_t position);
// size is written only on success.
HRESULT GetStreamSize(INTERNAL_IFC::IFileStream* stream, std::uint64_t* size);
// The current position. Neither throws nor logs: a null stream gives kMissingInput widened with its
// sign (a negative position), a failing stream 0.
std::int64_t GetStreamPosition(INTERNAL_IFC::IFileStream* stream);
