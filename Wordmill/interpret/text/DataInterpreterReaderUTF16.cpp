#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"

#include "Wordmill/frame/Boundary.h"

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
        int read = 0;
        if (!bigEndian_) {
            read = ReadBytes(buffer, count);
        } else {
            if (swap_.size() < static_cast<size_t>(std::max(count, 0)))
                swap_.resize(static_cast<size_t>(count));
            read = ReadBytes(swap_.data(), count);
            auto* out = static_cast<unsigned char*>(buffer);
            for (int i = 0; i + 1 < read; i += kUnitBytes) {
                out[i] = swap_[i + 1];
                out[i + 1] = swap_[i];
            }
        }
        *bytesRead = read;
        return read < count ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
    });
}

HRESULT CDataInterpreterReaderUTF16::SeekChars(std::int64_t count, int origin)
{
    return Seek(count * kUnitBytes, origin);
}
