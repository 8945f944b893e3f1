#pragma once
// Character classes and case of UTF-16 units and of bytes in the ANSI code page. One unit in, one unit
// out: a class or a case is decided for each unit alone, so folding never moves a position. A surrogate
// half has no class and no case. The wide tables are derived from the Unicode data when the layer is
// built and held as constant data; a code page's tables are built once, on first use, from them. Every
// function may be called from any thread, and the tables are never changed.
//
// Punctuation is what Windows calls punctuation: Unicode punctuation and symbols alike, so
// $ + < = > ^ ` | ~ are punctuation too.

#include "platform/WinTypes.h"

// The class bits, as GetStringTypeW's first type table and the C runtime's character table give them.
inline constexpr WORD C1_UPPER = 0x0001;
inline constexpr WORD C1_LOWER = 0x0002;
inline constexpr WORD C1_DIGIT = 0x0004;
inline constexpr WORD C1_SPACE = 0x0008;
inline constexpr WORD C1_PUNCT = 0x0010;
inline constexpr WORD C1_CNTRL = 0x0020;
inline constexpr WORD C1_BLANK = 0x0040;
inline constexpr WORD C1_XDIGIT = 0x0080;
inline constexpr WORD C1_ALPHA = 0x0100;
inline constexpr WORD C1_DEFINED = 0x0200;
// A letter or a digit: the mask that the word tests use.
inline constexpr WORD C1_ALNUM = C1_UPPER | C1_LOWER | C1_DIGIT | C1_ALPHA;

inline constexpr size_t kWideTableSize = 0x10000;
inline constexpr size_t kNarrowTableSize = 0x100;

// The tables of a narrow code page: class bits, lower and upper case for every byte. A byte that
// opens a two-byte character has no class and no case of its own.
struct NarrowCharTables {
    UINT codePage;
    WORD types[kNarrowTableSize];
    BYTE lower[kNarrowTableSize];
    BYTE upper[kNarrowTableSize];
    bool leadByte[kNarrowTableSize];
    // Below 0x80 the page is ASCII: no byte opens a two-byte character and only A to Z and a to z
    // change case, into each other. The folds may then take those bytes many at a time.
    bool asciiCase;
};

// kWideTableSize entries each, indexed by the UTF-16 unit.
const WORD* GetCharTypeTableW();
const WCHAR* GetLowerCaseTableW();
const WCHAR* GetUpperCaseTableW();

// The lower case of length units of text, as GetLowerCaseTableW gives it, into out: the same buffer
// as text, or one of as many units that does not overlap it.
void CopyLowerCaseW(const WCHAR* text, size_t length, WCHAR* out);

// The tables of a code page (0 = the ANSI page); null when the page is unknown. Built once per page
// and kept for the life of the process.
const NarrowCharTables* GetNarrowCharTables(UINT codePage);

inline WORD GetCharTypeW(WCHAR ch)
{
    return GetCharTypeTableW()[ch];
}
inline bool IsCharDigitW(WCHAR ch)
{
    return (GetCharTypeW(ch) & C1_DIGIT) != 0;
}
inline bool IsCharSpaceW(WCHAR ch)
{
    return (GetCharTypeW(ch) & C1_SPACE) != 0;
}
