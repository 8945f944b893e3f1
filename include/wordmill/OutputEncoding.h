#pragma once
// Output encodings: wide (UTF-16) text to the bytes of one encoding, and the byte-order mark that
// opens a file in it. An encoder is chosen by its id (WORDMILL::CreateOutputEncoder).
//
// Ownership: encoders are handed out as std::shared_ptr; the caller owns the output vectors.
// Threads: encoders hold no state, so any number of threads may use one encoder at once.

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace OUTPUTENCODING {

// Encoder ids; any other value names no encoder.
inline constexpr int kAnsi = 0;            // the ANSI code page, no mark
inline constexpr int kUtf16LE = 1;         // FF FE
inline constexpr int kUtf16BE = 2;         // FE FF
inline constexpr int kUtf8 = 3;            // EF BB BF
inline constexpr int kUtf8NoBom = 4;       // no mark
inline constexpr int kUtf16CodePage = -1;  // GetCodePage of the UTF-16 encoders: no code page is used

}  // namespace OUTPUTENCODING

namespace INTERNAL_IFC {

class IOutputEncoding {
public:
    virtual ~IOutputEncoding() = default;
    // The byte-order mark, a new vector on every call; empty when the encoding has none.
    virtual std::vector<unsigned char> GetBOM() = 0;
    // Replaces out by the encoding of count UTF-16 units (nothing for count < 1). A character the code
    // page lacks becomes its substitute. S_OK; a failed conversion throws CCP_Exception (Error.h).
    virtual HRESULT Encode(const WCHAR* text, int count, std::vector<unsigned char>& out) = 0;
    // The code page that Encode converts to (0 the ANSI code page), or kUtf16CodePage.
    virtual int GetCodePage() = 0;
    // "UTF-8", "UTF-16", or empty for the ANSI code page.
    virtual CStringW GetName() = 0;
};

}  // namespace INTERNAL_IFC
