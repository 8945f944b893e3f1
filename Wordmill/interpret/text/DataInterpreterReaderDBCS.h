#pragma once
// Text in a multi-byte Windows code page converted to UTF-16.

#include <memory>

#include "Wordmill/interpret/text/DataInterpreterReaderConverting.h"
#include "platform/CharClass.h"

// Which bytes open a two-byte character in a code page.
class CLeadBytes final {
public:
    explicit CLeadBytes(int codePage);
    bool IsLead(unsigned char byte) const { return lead_[byte]; }
    bool Any() const { return any_; }

private:
    bool lead_[kNarrowTableSize] = {};
    bool any_ = false;
};

// The lead bytes of the code page (0: the ANSI code page), worked out once per process.
std::shared_ptr<const CLeadBytes> GetLeadBytes(int codePage);

class CDataInterpreterReaderDBCS final : public CDataInterpreterReaderConverting {
public:
    CDataInterpreterReaderDBCS(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int codePage);

    HRESULT Read(void* buffer, int byteCount, int* bytesRead) override;
    bool SupportsBinaryCheck() override { return true; }

private:
    int BytesToReadAgain(const unsigned char* block, int length) override;
    int CutCharacter(const unsigned char* block, int length, int* missing) override;
    Conversion Convert(const unsigned char* block, int length) override;

    int codePage_;
    std::shared_ptr<const CLeadBytes> leadBytes_;
};
