#pragma once
// The common road of the readers that convert a multi-byte encoding to UTF-16: read a block, leave a
// character that the block's end may have cut for the next read, convert the rest. Each byte gives
// at most one UTF-16 unit, so a request for byteCount bytes reads byteCount / 2 bytes. A request for
// fewer than 8 bytes may not hold a whole character: it is served by the encoding's rule alone.

#include <vector>

#include "Wordmill/interpret/text/DataInterpreterReaderFile.h"
#include "common/CacheLineAllocator.h"

class CDataInterpreterReaderConverting : public CDataInterpreterReaderFile {
public:
    int GetCodePage() override { return INTERNAL_IFC::kReaderDeliversWide; }

protected:
    struct Conversion {
        // The code page to convert from (0: the ANSI code page).
        int codePage;
        // Logged, not raised, when a block that is not the last converts to nothing.
        HRESULT failure;
        const WCHAR* failureContext;
        // The source file named in the log entry.
        const char* sourceFile;
    };

    using CDataInterpreterReaderFile::CDataInterpreterReaderFile;

    // The body of Read, inside the caller's boundary.
    HRESULT ReadConverted(void* buffer, int byteCount, int* bytesRead);

    // How many bytes at the end of a block (not the last) are read again next time, by the encoding's
    // rule.
    virtual int BytesToReadAgain(const unsigned char* block, int length) = 0;
    // The bytes of a character that the end of the block cuts (0 when it ends whole), and in *missing
    // how many bytes would complete it.
    virtual int CutCharacter(const unsigned char* block, int length, int* missing) = 0;
    // Sees each block before it is converted; says how.
    virtual Conversion Convert(const unsigned char* block, int length) = 0;

private:
    int BytesToLeave(int* length, int room, bool* last);

    std::vector<unsigned char, CCacheLineAllocator<unsigned char>> block_;
};
