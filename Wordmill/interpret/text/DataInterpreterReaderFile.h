#pragma once
// The part that the four file readers share: the stream they own, and the operations that pass
// straight to it. Each reader adds how it turns bytes into characters.

#include <memory>

#include "Spoolkit.h"
#include "wordmill/DataInterpreter.h"

class CDataInterpreterReaderFile : public INTERNAL_IFC::IDataInterpreterReader {
public:
    HRESULT Close() override;
    HRESULT Seek(std::int64_t offset, int origin) override;
    // One byte per character: true of the CR that the core interpreter steps back over.
    HRESULT SeekChars(std::int64_t count, int origin) override;
    // 0 when the stream cannot tell.
    std::int64_t GetPosition() override;
    // 0 when the stream cannot tell.
    std::int64_t GetSize() override;
    // A new record of the plain-text file readers at every call.
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override;

protected:
    // Positions the stream at start; throws when the stream cannot be positioned.
    CDataInterpreterReaderFile(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int start);

    INTERNAL_IFC::IFileStream& Stream() { return *stream_; }
    // Reads up to count bytes; throws with "Reading into buffer" on failure. Returns the count read.
    int ReadBytes(void* buffer, int count);

private:
    std::shared_ptr<INTERNAL_IFC::IFileStream> stream_;
};
