#pragma once
// The library's byte stream, the small interface through which saving text, the data scrubber and the
// converters write and read bytes. The caller owns the stream; one thread uses it at a time.

#include <cstdint>

#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IQKStream {
public:
    virtual ~IQKStream() = default;
    // Fewer than 1 byte writes nothing and succeeds. written (may be null) receives the count.
    virtual HRESULT Write(const void* data, int bytes, int* written) = 0;
    // Fewer than 1 byte reads nothing and succeeds. read (may be null) receives the count.
    virtual HRESULT Read(void* buffer, int bytes, int* read) = 0;
    // Origins 0 from the start, 1 from the current position, 2 from the end. newPosition may be null.
    virtual HRESULT Seek(std::int64_t distance, int origin, std::uint64_t* newPosition) = 0;
};

}  // namespace INTERNAL_IFC
