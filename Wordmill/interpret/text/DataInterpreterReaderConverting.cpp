#include "Wordmill/interpret/text/DataInterpreterReaderConverting.h"

#include <algorithm>

#include "Wordmill/frame/Boundary.h"
#include "platform/CodePage.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace {
constexpr int kUnitBytes = 2;
// The most bytes of one character in the encodings served here.
constexpr int kLongestCharacter = 4;
}  // namespace

// The bytes at the end of the block to leave for the next read. The encoding's rule decides, except
// that what is converted never ends in a cut character (the rule may leave one behind after stray
// continuation bytes), and that a block the rule would leave whole is converted: as it is when its
// characters are complete, else, when the read has room for any character, after reading on to the
// end of its one cut character.
int CDataInterpreterReaderConverting::BytesToLeave(int* length, int room, bool* last)
{
    unsigned char* block = block_.data();
    int missing = 0;
    const int rule = BytesToReadAgain(block, *length);
    int again = rule;
    while (again < *length) {
        const int cut = CutCharacter(block, *length - again, &missing);
        if (cut == 0)
            return again;
        again += cut;
    }
    const int cut = CutCharacter(block, *length, &missing);
    if (cut < *length)
        return cut;
    if (room < kLongestCharacter)
        return rule;
    const int added = ReadBytes(block + *length, missing);
    *length += added;
    *last = added < missing;
    return 0;
}

HRESULT CDataInterpreterReaderConverting::ReadConverted(void* buffer, int byteCount, int* bytesRead)
{
    const int wanted = std::max(byteCount / kUnitBytes, 0);
    if (block_.size() < static_cast<size_t>(wanted) + kLongestCharacter)
        block_.resize(static_cast<size_t>(wanted) + kLongestCharacter);
    int length = ReadBytes(block_.data(), wanted);
    bool last = length < wanted;
    if (!last) {
        const int again = BytesToLeave(&length, wanted, &last);
        if (again > 0) {
            WM_THROW_IF_FAILED(Seek(-again, INTERNAL_IFC::kSeekFromCurrent), u"Seeking to start of char");
            length -= again;
        }
    }
    const Conversion conversion = Convert(block_.data(), length);
    const int units = length > 0 ? MultiByteToWideChar(static_cast<UINT>(conversion.codePage), 0,
                                                       reinterpret_cast<const char*>(block_.data()), length,
                                                       static_cast<WCHAR*>(buffer), wanted)
                                 : 0;
    if (units == 0 && !last) {
        const CCP_Exception failure(conversion.failure, conversion.failureContext, GetLastError(), false,
                                    kNoSourceLine);
        Boundary(conversion.sourceFile, [&]() -> HRESULT { throw failure; });
        last = true;
    }
    *bytesRead = units * kUnitBytes;
    return last ? INTERNAL_IFC::SEARCH_S_END_OF_INPUT : S_OK;
}
