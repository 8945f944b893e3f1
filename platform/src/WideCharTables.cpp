/*
 * Derives the class bits and one-unit case mappings of every UTF-16 unit from ICU's character
 * data, with the unit itself as the table index. The loop fills types, lower and upper; the check
 * of the near blocks then reads the finished lower table, so it has to run last.
 */
#include "WideCharTables.h"

#include <unicode/uchar.h>

#include "NearBlocks.h"
#include "Utf8.h"

namespace PLATFORM {
namespace {

bool IsHexDigit(UChar32 ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Windows counts symbols as punctuation; Unicode keeps them apart.
bool IsWindowsPunctuation(UChar32 ch)
{
    constexpr uint32_t punctuationAndSymbols = U_GC_P_MASK | U_GC_S_MASK;
    return (U_GET_GC_MASK(ch) & punctuationAndSymbols) != 0;
}

// The tests are independent, so one character can carry several bits: 'a' gets C1_DEFINED,
// C1_LOWER, C1_XDIGIT and C1_ALPHA. An unassigned code point gets none.
WORD ClassOf(UChar32 ch)
{
    if (!u_isdefined(ch))
        return 0;
    WORD bits = C1_DEFINED;
    const auto set = [&bits](bool test, WORD bit) {
        if (test)
            bits |= bit;
    };
    set(u_charType(ch) == U_UPPERCASE_LETTER, C1_UPPER);
    set(u_charType(ch) == U_LOWERCASE_LETTER, C1_LOWER);
    set(u_isdigit(ch), C1_DIGIT);
    set(u_isUWhiteSpace(ch), C1_SPACE);
    set(IsWindowsPunctuation(ch), C1_PUNCT);
    set(u_charType(ch) == U_CONTROL_CHAR, C1_CNTRL);
    set(u_isblank(ch), C1_BLANK);
    set(IsHexDigit(ch), C1_XDIGIT);
    set(u_hasBinaryProperty(ch, UCHAR_ALPHABETIC), C1_ALPHA);
    return bits;
}

// A case mapping counts only when it stays one unit.
WCHAR SameWidth(UChar32 from, UChar32 to)
{
    const auto mapped = static_cast<char32_t>(to);
    return mapped < kFirstSupplementary && !IsSurrogate(mapped) ? static_cast<WCHAR>(to) : static_cast<WCHAR>(from);
}

bool IsNearLowerByDistance(const WCHAR* lower)
{
    for (size_t i = 0; i < kWideTableSize; ++i) {
        const auto ch = static_cast<WCHAR>(i);
        if (InNearBlocks(ch) && lower[i] != NearLower(ch))
            return false;
        // A lower case that lands in the near blocks must map to itself under NearLower, even when
        // ch lies outside them.
        if (InNearBlocks(lower[i]) && NearLower(lower[i]) != lower[i])
            return false;
    }
    return true;
}

}  // namespace

void DeriveWideCharTables(WideCharTables* tables)
{
    for (UChar32 ch = 0; ch < static_cast<UChar32>(kWideTableSize); ++ch) {
        const auto unit = static_cast<WCHAR>(ch);
        // A surrogate alone is half a pair, not a character: it gets class 0 and is its own lower
        // and upper case.
        const bool surrogate = IsSurrogate(static_cast<char32_t>(ch));
        tables->types[ch] = surrogate ? 0 : ClassOf(ch);
        tables->lower[ch] = surrogate ? unit : SameWidth(ch, u_tolower(ch));
        tables->upper[ch] = surrogate ? unit : SameWidth(ch, u_toupper(ch));
    }
    tables->nearLowerByDistance = IsNearLowerByDistance(tables->lower);
}

}  // namespace PLATFORM
