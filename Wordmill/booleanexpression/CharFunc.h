#pragma once
// The character-function classes. Every generic class of the expression code is written once over
// one of them: CCharFuncA for 8-bit text in the ANSI code page, CCharFuncW for 16-bit text. They carry
// no data; they name the width's types and give the few per-width functions that the generic code
// needs. Folding and the word test use the library's locale handles, so a term and a line fold alike
// and folding keeps every position (one unit in, one unit out).
//
// Threads: every function may be called from any thread.

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

template <typename Char, typename UnsignedChar, typename String>
struct CCharTraits {
    using CharType = Char;
    using UnsignedCharType = UnsignedChar;
    using StringType = String;
};

class CCharFuncA final : public CCharTraits<char, unsigned char, CStringA> {
public:
    static constexpr bool kWide = false;

    static char ToLower(char ch);
    // A letter, a digit or the underscore, by the narrow locale's class table.
    static bool IsWordChar(char ch);
    // In place, character by character; the trail bytes of two-byte characters stay as they are.
    static void MakeLower(CStringA& text);
    // From the ANSI code page; throws CCP_Exception when the text cannot be converted.
    static CStringW ToWide(const CStringA& text);
    // To the ANSI code page; *lost (when not null) tells whether a character had no equivalent there
    // and was replaced.
    static CStringA FromWide(const CStringW& text, bool* lost = nullptr);
};

class CCharFuncW final : public CCharTraits<WCHAR, WCHAR, CStringW> {
public:
    static constexpr bool kWide = true;

    static WCHAR ToLower(WCHAR ch);
    // A letter, a digit or the underscore, by the wide locale's class table.
    static bool IsWordChar(WCHAR ch);
    static void MakeLower(CStringW& text);
    // The lower case of text in out, position for position; out may be text.
    static void CopyLower(const CStringW& text, CStringW& out);
    static CStringW ToWide(const CStringW& text) { return text; }
    static CStringW FromWide(const CStringW& text, bool* lost = nullptr)
    {
        if (lost)
            *lost = false;
        return text;
    }
};

}  // namespace BOOLEANEXPRESSION
