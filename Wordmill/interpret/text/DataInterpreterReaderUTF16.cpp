#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/interpret/text/TextScan.h"

namespace {
constexpr int kUnitBytes = 2;
}

CDataInterpreterReaderUTF16::CDataInterpreterReaderUTF16(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int skip,
                                                         bool bigEndian)
    : CDataInterpreterReaderFile(std::move(stream), skip), bigEndian_(bigEndian)
{
}

HRESULT CDataInterpreterReaderUTF16::Read(void* buffer, int byteCount, int* bytesRead)
{
    return Boundary(__FILE__, [&] {
        const int count = byteCount >= kUnitBytes && byteCount % kUnitBytes ? byteCount - 1 : byteCount;
        const int read = ReadBytes(buffer, count);
        // Swapped where they were read; an odd last byte is not part of a unit and stays as read.
        if (bigEndian_ && read >= kUnitBytes)
            TEXTSCAN::SwapUnitBytes(static_cast<unsigned char*>(buffer), static_cast<size_t>(read / kUnitBytes));
        *bytesRead = read;
        return read < count ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
    });
}

HRESULT CDataInterpreterReaderUTF16::SeekChars(std::int64_t count, int origin)
{
    return Seek(count * kUnitBytes, origin);
}
