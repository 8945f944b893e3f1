#include "platform/CharClass.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CodePageInternal.h"
#include "NearBlocks.h"
#include "Utf8.h"
#include "WideCharTables.h"
#include "platform/CString.h"
#include "platform/CodePage.h"

namespace {

using PLATFORM::IsSurrogate;

constexpr BYTE kFirstNonAscii = 0x80;
constexpr int kAsciiCaseDistance = 'a' - 'A';
constexpr int kAsciiLetters = 26;
constexpr DWORD kAsciiBlock = 16;

using PLATFORM::kCaseDistance;
using PLATFORM::kCyrillicCapitalLast;
using PLATFORM::kCyrillicEnd;
using PLATFORM::kCyrillicExtraCapitalLast;
using PLATFORM::kCyrillicExtraCaseDistance;
using PLATFORM::kCyrillicFirst;
using PLATFORM::kLatin1CapitalFirst;
using PLATFORM::kLatin1CapitalLast;
using PLATFORM::kLatin1End;
using PLATFORM::kMultiplicationSign;
using WideTables = PLATFORM::WideCharTables;

const WideTables& Wide()
{
    return PLATFORM::kBuiltWideCharTables;
}

// The byte's character in the page, or false when it has none of its own.
bool DecodeByte(UINT codePage, BYTE byte, WCHAR* ch)
{
    const char in = static_cast<char>(byte);
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, ch, 1) == 1;
}

// The page's byte for a character, or false when it takes more or none.
bool EncodeChar(UINT codePage, WCHAR ch, BYTE* byte)
{
    char out[2];
    BOOL usedDefault = FALSE;
    BOOL* askUsedDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int written = WideCharToMultiByte(codePage, 0, &ch, 1, out, sizeof out, nullptr, askUsedDefault);
    if (written != 1 || usedDefault)
        return false;
    *byte = static_cast<BYTE>(out[0]);
    return true;
}

std::unique_ptr<NarrowCharTables> BuildNarrow(UINT codePage)
{
    const WideTables& wide = Wide();
    auto tables = std::make_unique<NarrowCharTables>();
    tables->codePage = codePage;
    for (size_t i = 0; i < kNarrowTableSize; ++i) {
        const auto byte = static_cast<BYTE>(i);
        tables->types[i] = 0;
        tables->lower[i] = tables->upper[i] = byte;
        tables->leadByte[i] = IsDBCSLeadByteEx(codePage, byte) != FALSE;
        WCHAR ch;
        if (tables->leadByte[i] || !DecodeByte(codePage, byte, &ch))
            continue;
        tables->types[i] = wide.types[ch];
        BYTE mapped;
        if (EncodeChar(codePage, wide.lower[ch], &mapped))
            tables->lower[i] = mapped;
        if (EncodeChar(codePage, wide.upper[ch], &mapped))
            tables->upper[i] = mapped;
    }
    tables->asciiCase = true;
    for (BYTE byte = 0; byte < kFirstNonAscii; ++byte) {
        const bool capital = byte >= 'A' && byte <= 'Z';
        const bool small = byte >= 'a' && byte <= 'z';
        const BYTE lower = capital ? byte + kAsciiCaseDistance : byte;
        const BYTE upper = small ? byte - kAsciiCaseDistance : byte;
        if (tables->leadByte[byte] || tables->lower[byte] != lower || tables->upper[byte] != upper)
            tables->asciiCase = false;
    }
    return tables;
}

const NarrowCharTables* NarrowFor(UINT codePage)
{
    static std::mutex mutex;
    static auto* const tables = new std::map<UINT, const NarrowCharTables*>;  // never destroyed, as above
    std::lock_guard lock(mutex);
    auto& slot = (*tables)[codePage];
    if (!slot)
        slot = BuildNarrow(codePage).release();
    return slot;
}

// The ANSI page's tables, looked up without a lock while the page stays the same.
std::atomic<const NarrowCharTables*> g_ansiTables{nullptr};

DWORD MapWideInPlace(WCHAR* text, DWORD length, const WCHAR* table)
{
    if (!text)
        return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = table[text[i]];
    return length;
}

#if defined(__SSE2__)
// Folds eight units to lower case by NearLower, when they all lie in the near blocks.
class NearBlockFold {
public:
    // Reads eight units of text; false, writing nothing, when any lies outside the near blocks.
    bool Fold(const WCHAR* text, WCHAR* out) const
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i cyrillic = _mm_sub_epi16(units, cyrillicFirst_);
        constexpr int kAllLanes = 0xFFFF;
        if (_mm_movemask_epi8(_mm_or_si128(AtMost(units, latin1Last_), AtMost(cyrillic, cyrillicLast_))) != kAllLanes)
            return false;
        const __m128i latin1Capital =
            _mm_andnot_si128(_mm_cmpeq_epi16(units, multiplicationSign_),
                             AtMost(_mm_sub_epi16(units, latin1CapitalFirst_), latin1CapitalsLast_));
        const __m128i capital = _mm_or_si128(
            _mm_or_si128(AtMost(_mm_sub_epi16(units, asciiCapitalFirst_), asciiCapitalsLast_), latin1Capital),
            AtMost(cyrillic, cyrillicCapitalsLast_));
        const __m128i distance =
            _mm_add_epi16(_mm_and_si128(capital, caseDistance_),
                          _mm_and_si128(AtMost(cyrillic, cyrillicExtraCapitalsLast_), extraDistance_));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi16(units, distance));
        return true;
    }

private:
    // All ones in the lanes whose unit is at most last, unsigned.
    static __m128i AtMost(__m128i units, __m128i last)
    {
        return _mm_cmpeq_epi16(_mm_subs_epu16(units, last), _mm_setzero_si128());
    }
    static __m128i Units(int value) { return _mm_set1_epi16(static_cast<short>(value)); }

    const __m128i latin1Last_ = Units(kLatin1End - 1);
    const __m128i cyrillicFirst_ = Units(kCyrillicFirst);
    const __m128i cyrillicLast_ = Units(kCyrillicEnd - kCyrillicFirst - 1);
    const __m128i asciiCapitalFirst_ = Units('A');
    const __m128i asciiCapitalsLast_ = Units(kAsciiLetters - 1);
    const __m128i latin1CapitalFirst_ = Units(kLatin1CapitalFirst);
    const __m128i latin1CapitalsLast_ = Units(kLatin1CapitalLast - kLatin1CapitalFirst);
    const __m128i multiplicationSign_ = Units(kMultiplicationSign);
    // Counted from the first Cyrillic unit, as are the near blocks' Cyrillic units.
    const __m128i cyrillicCapitalsLast_ = Units(kCyrillicCapitalLast - kCyrillicFirst);
    const __m128i cyrillicExtraCapitalsLast_ = Units(kCyrillicExtraCapitalLast - kCyrillicFirst);
    const __m128i caseDistance_ = Units(kCaseDistance);
    // The extra capitals lie this much further from their small letters.
    const __m128i extraDistance_ = Units(kCyrillicExtraCaseDistance - kCaseDistance);
};
#endif

// The lower case of text into out (which may be text), eight units at a time where they all lie in
// the near blocks. The last eight are taken again; in place, over units partly folded already,
// which NearLower does not fold again.
void LowerWide(const WCHAR* text, size_t length, WCHAR* out, const WideTables& tables)
{
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kUnitBlock = sizeof(__m128i) / sizeof(WCHAR);
    if (tables.nearLowerByDistance) {
        const NearBlockFold fold;
        for (; i + kUnitBlock <= length; i += kUnitBlock)
            if (!fold.Fold(text + i, out + i))
                for (size_t k = i; k < i + kUnitBlock; ++k)
                    out[k] = tables.lower[text[k]];
        const size_t last = length - kUnitBlock;
        if (i < length && length >= kUnitBlock && fold.Fold(text + last, out + last))
            i = length;
    }
#endif
    for (; i < length; ++i)
        out[i] = tables.lower[text[i]];
}

#if defined(__SSE2__)
// Folds 16 ASCII bytes whose letters from first to first + 25 change case by the distance; false,
// leaving them as they are, when any byte is 0x80 or above.
bool FoldAsciiBlock(char* text, char first, int distance)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    // Every byte is below 0x80 here, so that the signed compares order them as unsigned.
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first - 1))),
                      _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first + kAsciiLetters))));
    const __m128i shifted = _mm_add_epi8(bytes, _mm_and_si128(letter, _mm_set1_epi8(static_cast<char>(distance))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text), shifted);
    return true;
}
#endif

// The bytes of text from first on, through the next character that begins at or after end, mapped
// by the table; the trail byte of a two-byte character belongs to it and is no letter of its own.
// Returns where the next character begins.
DWORD MapNarrowBytes(char* text, DWORD first, DWORD end, DWORD length, const BYTE* table,
                     const NarrowCharTables& tables)
{
    DWORD i = first;
    do {
        const auto byte = static_cast<BYTE>(text[i]);
        if (tables.leadByte[byte])
            i += 2;
        else
            text[i++] = static_cast<char>(table[byte]);
    } while (i < length && i <= end);
    return i;
}

DWORD MapNarrowInPlace(char* text, DWORD length, const BYTE* table, const NarrowCharTables& tables)
{
    if (!text)
        return 0;
    DWORD i = 0;
#if defined(__SSE2__)
    if (tables.asciiCase) {
        const bool lower = table == tables.lower;
        const char first = lower ? 'A' : 'a';
        const int distance = lower ? kAsciiCaseDistance : -kAsciiCaseDistance;
        while (i + kAsciiBlock <= length) {
            if (FoldAsciiBlock(text + i, first, distance))
                i += kAsciiBlock;
            else
                i = MapNarrowBytes(text, i, i + kAsciiBlock - 1, length, table, tables);
        }
        // The last block again, over bytes partly folded already, when it starts a character: the
        // byte before it is ASCII, so that it opens no two-byte character. Folding ASCII twice
        // changes nothing.
        const DWORD last = length - kAsciiBlock;
        if (i < length && length >= kAsciiBlock && (last == 0 || static_cast<BYTE>(text[last - 1]) < kFirstNonAscii) &&
            FoldAsciiBlock(text + last, first, distance))
            i = length;
    }
#endif
    if (i < length)
        MapNarrowBytes(text, i, length, length, table, tables);
    return length;
}

}  // namespace

const WORD* GetCharTypeTableW()
{
    return Wide().types;
}
const WCHAR* GetLowerCaseTableW()
{
    return Wide().lower;
}
const WCHAR* GetUpperCaseTableW()
{
    return Wide().upper;
}

const NarrowCharTables* GetNarrowCharTables(UINT codePage)
{
    const UINT resolved = PLATFORM::ResolveCodePage(codePage);
    // Tables once made stay right for their page, whether it is still the ANSI page or not.
    if (const NarrowCharTables* last = g_ansiTables.load(std::memory_order_acquire); last && last->codePage == resolved)
        return last;
    if (resolved == GetACP()) {
        const UINT ansi = resolved;
        const NarrowCharTables* cached = g_ansiTables.load(std::memory_order_acquire);
        if (cached && cached->codePage == ansi)
            return cached;
        cached = NarrowFor(ansi);
        g_ansiTables.store(cached, std::memory_order_release);
        return cached;
    }
    if (!IsValidCodePage(resolved))
        return nullptr;
    return NarrowFor(resolved);
}

void CopyLowerCaseW(const WCHAR* text, size_t length, WCHAR* out)
{
    LowerWide(text, length, out, Wide());
}

DWORD CharLowerBuffW(WCHAR* text, DWORD length)
{
    if (!text)
        return 0;
    LowerWide(text, length, text, Wide());
    return length;
}
DWORD CharUpperBuffW(WCHAR* text, DWORD length)
{
    return MapWideInPlace(text, length, Wide().upper);
}

DWORD CharLowerBuffA(char* text, DWORD length)
{
    const NarrowCharTables& tables = *GetNarrowCharTables(CP_ACP);
    return MapNarrowInPlace(text, length, tables.lower, tables);
}

DWORD CharUpperBuffA(char* text, DWORD length)
{
    const NarrowCharTables& tables = *GetNarrowCharTables(CP_ACP);
    return MapNarrowInPlace(text, length, tables.upper, tables);
}
