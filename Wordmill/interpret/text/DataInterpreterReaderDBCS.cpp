#include "Wordmill/interpret/text/DataInterpreterReaderDBCS.h"

#include <map>
#include <mutex>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CodePage.h"

CLeadBytes::CLeadBytes(int codePage)
{
    for (size_t byte = 0; byte < kNarrowTableSize; ++byte) {
        lead_[byte] = IsDBCSLeadByteEx(static_cast<UINT>(codePage), static_cast<BYTE>(byte)) != FALSE;
        any_ = any_ || lead_[byte];
    }
}

std::shared_ptr<const CLeadBytes> GetLeadBytes(int codePage)
{
    static std::mutex lock;
    static std::map<UINT, std::shared_ptr<const CLeadBytes>> known;
    // The ANSI code page may change (the registry says which it is): key by the page it stands for.
    const UINT page = codePage == static_cast<int>(CP_ACP) ? GetACP() : static_cast<UINT>(codePage);
    const std::lock_guard guard(lock);
    auto& entry = known[page];
    if (!entry)
        entry = std::make_shared<const CLeadBytes>(static_cast<int>(page));
    return entry;
}

CDataInterpreterReaderDBCS::CDataInterpreterReaderDBCS(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int codePage)
    : CDataInterpreterReaderConverting(std::move(stream), 0), codePage_(codePage), leadBytes_(GetLeadBytes(codePage))
{
}

HRESULT CDataInterpreterReaderDBCS::Read(void* buffer, int byteCount, int* bytesRead)
{
    return Boundary(__FILE__, [&] { return ReadConverted(buffer, byteCount, bytesRead); });
}

// From the start of the character before the block's last byte on (walking the characters from the
// block's start), unless that is the block's first byte: a lead byte cut off by the end is never
// converted alone, and the last characters are simply read again.
int CDataInterpreterReaderDBCS::BytesToReadAgain(const unsigned char* block, int length)
{
    const int lastByte = length - 1;
    int previous = 0;
    for (int i = 0; i < lastByte;) {
        previous = i;
        i += leadBytes_->IsLead(block[i]) ? 2 : 1;
    }
    return previous > 0 ? length - previous : 0;
}

// A lead byte as the block's last character.
int CDataInterpreterReaderDBCS::CutCharacter(const unsigned char* block, int length, int* missing)
{
    int i = 0;
    while (i < length - 1)
        i += leadBytes_->IsLead(block[i]) ? 2 : 1;
    const bool cut = i == length - 1 && leadBytes_->IsLead(block[i]);
    *missing = cut ? 1 : 0;
    return *missing;
}

CDataInterpreterReaderConverting::Conversion CDataInterpreterReaderDBCS::Convert(const unsigned char*, int)
{
    return {codePage_, kDbcsConversionFailed, u"Converting DBCS to wide chars", __FILE__};
}
