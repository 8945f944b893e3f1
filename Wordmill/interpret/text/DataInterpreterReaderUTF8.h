#pragma once
// UTF-8 converted to UTF-16. With validation, the first block is tested first: when it does not look
// like UTF-8, the whole file is read in the ANSI code page.

#include "Wordmill/interpret/text/DataInterpreterReaderConverting.h"

class CDataInterpreterReaderUTF8 final : public CDataInterpreterReaderConverting {
public:
    // Reading starts at byte skip (after a byte-order mark).
    CDataInterpreterReaderUTF8(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int skip, bool validate);

    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override;
    bool SupportsBinaryCheck() override { return false; }

private:
    int BytesToReadAgain(const unsigned char* block, int length) override;
    int CutCharacter(const unsigned char* block, int length, int* missing) override;
    Conversion Convert(const unsigned char* block, int length) override;

    int codePage_;
    bool validate_;
};
