#pragma once
// The library's byte stream over one stream of the stream library. The wrapper shares the stream with
// whoever opened it; the stream stays open as long as any holder keeps it. One thread at a time.

#include <memory>

#include "Spoolkit.h"
#include "wordmill/Stream.h"

class CFileStreamWrapper final : public INTERNAL_IFC::IQKStream {
public:
    explicit CFileStreamWrapper(const std::shared_ptr<INTERNAL_IFC::IFileStream>& stream) : stream_(stream) {}

    // The stream's own results, passed on without logging.
    HRESULT Write(const void* data, int bytes, int* written) override;
    HRESULT Read(void* buffer, int bytes, int* read) override;
    // newPosition, when asked, receives the stream's answer whatever the result (0 when it gave none).
    HRESULT Seek(std::int64_t distance, int origin, std::uint64_t* newPosition) override;

private:
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream_;
};
