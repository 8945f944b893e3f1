#pragma once
// UTF-16 in either byte order, delivered little-endian.

#include "Wordmill/interpret/text/DataInterpreterReaderFile.h"

class CDataInterpreterReaderUTF16 final : public CDataInterpreterReaderFile {
public:
    // Reading starts at byte skip (after a byte-order mark).
    CDataInterpreterReaderUTF16(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int skip, bool bigEndian);

    // An odd count of 2 or more reads one byte less.
    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override;
    // Two bytes a character.
    HRESULT SeekChars(std::int64_t count, int origin) override;
    bool SupportsBinaryCheck() override { return false; }
    int GetCodePage() override { return INTERNAL_IFC::kReaderDeliversWide; }

private:
    bool bigEndian_;
};
