#include "Wordmill/interpret/text/DataInterpreterReaderUTF8.h"

#include <algorithm>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/text/EncodingDetection.h"
#include "platform/CodePage.h"

namespace {

// The longest UTF-8 character.
constexpr int kLongestSequence = 4;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr unsigned char kLastContinuation = 0xBF;
constexpr unsigned char kFirstLead2 = 0xC2;
constexpr unsigned char kFirstLead3 = 0xE0;
constexpr unsigned char kFirstLead4 = 0xF0;
constexpr unsigned char kLastLead4 = 0xF4;
// The block test decides on the first valid sequence.
constexpr int kBlockTestMinSequences = 1;

// The length of the sequence a byte from 0xC0 on leads; 1 for bytes that lead none.
int SequenceLength(unsigned char lead)
{
    if (lead >= kFirstLead4)
        return lead <= kLastLead4 ? 4 : 1;
    if (lead >= kFirstLead3)
        return 3;
    return lead >= kFirstLead2 ? 2 : 1;
}

}  // namespace

CDataInterpreterReaderUTF8::CDataInterpreterReaderUTF8(std::shared_ptr<INTERNAL_IFC::IFileStream> stream, int skip,
                                                       bool validate)
    : CDataInterpreterReaderConverting(std::move(stream), skip),
      codePage_(validate ? static_cast<int>(CP_ACP) : static_cast<int>(CP_UTF8)),
      validate_(validate)
{
}

HRESULT CDataInterpreterReaderUTF8::Read(void* buffer, int byteCount, int* bytesRead)
{
    return Boundary(__FILE__, [&] { return ReadConverted(buffer, byteCount, bytesRead); });
}

// Walks back over the bytes of a character that may be incomplete: every byte from 0x80 on counts,
// and the walk ends after a lead byte or an ASCII byte, after four bytes, or at the block's start. A
// complete last character is read again too; that costs nothing.
int CDataInterpreterReaderUTF8::BytesToReadAgain(const unsigned char* block, int length)
{
    int again = 0;
    for (int i = length - 1; i >= 0 && length - i <= kLongestSequence; --i) {
        const unsigned char byte = block[i];
        if (byte >= kFirstNonAscii)
            ++again;
        if (byte < kFirstNonAscii || byte > kLastContinuation)
            break;
    }
    return again;
}

// A lead byte within the last three bytes whose sequence is longer than the bytes after it. Bytes
// that lead no valid sequence (C0, C1, F5 and up) stand alone.
int CDataInterpreterReaderUTF8::CutCharacter(const unsigned char* block, int length, int* missing)
{
    for (int back = 1; back <= std::min(length, kLongestSequence - 1); ++back) {
        const unsigned char byte = block[length - back];
        if (byte < kFirstNonAscii)
            return 0;
        if (byte > kLastContinuation) {
            const int sequence = SequenceLength(byte);
            *missing = std::max(sequence - back, 0);
            return *missing > 0 ? back : 0;
        }
    }
    return 0;
}

CDataInterpreterReaderConverting::Conversion CDataInterpreterReaderUTF8::Convert(const unsigned char* block, int length)
{
    if (validate_) {
        if (GetUtf8Likelihood(block, length, kBlockTestMinSequences) != kUtf8Unlikely)
            codePage_ = static_cast<int>(CP_UTF8);
        validate_ = false;
    }
    return {codePage_, kUtf8ConversionFailed, u"Converting UTF-8 to wide chars", __FILE__};
}
