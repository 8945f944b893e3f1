#pragma once
// UTF-8 and UTF-16 primitives of the platform layer, with the Unicode rules for ill-formed input
// (one replacement for each maximal ill-formed subpart), as Windows applies them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PLATFORM {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;
inline constexpr char16_t kHighSurrogateFirst = 0xD800;
inline constexpr char16_t kLowSurrogateFirst = 0xDC00;
inline constexpr char16_t kSurrogateLast = 0xDFFF;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr std::uint64_t kHighBitsOf8Bytes = 0x8080808080808080ull;

constexpr bool IsSurrogate(char32_t ch)
{
    return ch >= kHighSurrogateFirst && ch <= kSurrogateLast;
}
constexpr bool IsHighSurrogate(char32_t ch)
{
    return ch >= kHighSurrogateFirst && ch < kLowSurrogateFirst;
}
constexpr bool IsLowSurrogate(char32_t ch)
{
    return ch >= kLowSurrogateFirst && ch <= kSurrogateLast;
}

// The length of the leading run of ASCII bytes.
inline size_t AsciiPrefixLength(const unsigned char* text, size_t length)
{
    size_t i = 0;
    for (std::uint64_t word; i + sizeof word <= length; i += sizeof word) {
        std::memcpy(&word, text + i, sizeof word);
        if (word & kHighBitsOf8Bytes)
            break;
    }
    while (i < length && text[i] < 0x80)
        ++i;
    return i;
}

// Widens the leading run of ASCII bytes into out, which has room for length units, and returns its
// length. Every lead and continuation byte is 0x80 or above, so that the run never ends inside a
// character.
inline size_t WidenAsciiPrefix(const unsigned char* text, size_t length, char16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kBlock = sizeof(__m128i);
    const __m128i zero = _mm_setzero_si128();
    for (; i + kBlock <= length; i += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + kBlock / 2), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < length && text[i] < 0x80; ++i)
        out[i] = text[i];
    return i;
}

#if defined(__SSE2__)
namespace detail {

constexpr size_t kUtf8Block = 16;
constexpr int kLanes = 8;
constexpr int kLaneBytes = 2;
// A decoded unit of one or two bytes takes eleven bits; above them, a lane carries the count of
// dropped lanes before it while the lanes are packed.
constexpr int kCountShift = 13;
constexpr short kUnitBits = 0x07FF;

// Moves each lane whose count has the bit kStep set down by kStep lanes. The bit is shifted to the
// top of its lane, and the arithmetic shift spreads it over the lane.
template <int kStep>
__m128i MoveDown(__m128i lanes)
{
    constexpr int kLaneTop = 15;
    constexpr int kRaise = kLaneTop - kCountShift - std::countr_zero(static_cast<unsigned>(kStep));
    const __m128i moving = _mm_srai_epi16(kRaise > 0 ? _mm_slli_epi16(lanes, kRaise) : lanes, kLaneTop);
    return _mm_or_si128(_mm_andnot_si128(moving, lanes),
                        _mm_srli_si128(_mm_and_si128(moving, lanes), kStep * kLaneBytes));
}

// Packs the units of the eight lanes that are not dropped (all zero) to the front, in order; above
// its unit each lane carries its count of dropped lanes before it. Each unit moves down by that
// count, one bit of it at a time, from the lowest: kept units never meet on the way. The lanes past
// them are left as zeros. No kept unit has more than kMostBefore dropped lanes before it.
template <int kMostBefore>
__m128i Compact(__m128i lanes)
{
    lanes = MoveDown<1>(lanes);
    if constexpr (kMostBefore >= 2)
        lanes = MoveDown<2>(lanes);
    if constexpr (kMostBefore >= 4)
        lanes = MoveDown<4>(lanes);
    return _mm_and_si128(lanes, _mm_set1_epi16(kUnitBits));
}

}  // namespace detail
#endif

// Decodes the leading run of 16-byte blocks that hold ASCII and whole two-byte characters only (a
// character may end one byte past its block) into out, which has room for length units. Returns the
// bytes taken, always whole characters; *units is set to the units written. Each block is taken
// whole, so that the next block's place does not wait for this one's decoding.
inline size_t WidenTwoByteBlocks(const unsigned char* text, size_t length, char16_t* out, size_t* units)
{
    size_t i = 0;
    size_t written = 0;
#if defined(__SSE2__)
    using detail::kUtf8Block;
    const __m128i zero = _mm_setzero_si128();
    // Signed bytes: continuation bytes 80 to BF lie below C0; the lead bytes of valid two-byte
    // characters, C2 to DF, above C1 and below E0.
    const __m128i firstNonContinuation = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i lastInvalidLead = _mm_set1_epi8(static_cast<char>(0xC1));
    const __m128i firstLongLead = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i continuationPayload = _mm_set1_epi8(0x3F);
    const __m128i leadLowBits = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i leadHighBits = _mm_set1_epi8(0x07);
    constexpr int kPayloadShift = 6;
    constexpr int kLeadHighShift = 2;
    constexpr int kLastInBlock = 1 << (kUtf8Block - 1);
    // One byte past the block is read: it may end the block's last character.
    while (i + kUtf8Block < length) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const int nonAscii = _mm_movemask_epi8(bytes);
        if (nonAscii == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + kUtf8Block / 2),
                             _mm_unpackhi_epi8(bytes, zero));
            i += kUtf8Block;
            written += kUtf8Block;
            continue;
        }
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1));
        const __m128i isContinuation = _mm_cmplt_epi8(bytes, firstNonContinuation);
        const __m128i isLead =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, lastInvalidLead), _mm_cmplt_epi8(bytes, firstLongLead));
        const int continuations = _mm_movemask_epi8(isContinuation);
        const int leads = _mm_movemask_epi8(isLead);
        // Each lead is followed by a continuation byte and each continuation byte follows a lead.
        if ((continuations | leads) != nonAscii || (continuations & 1) != 0 ||
            _mm_movemask_epi8(_mm_cmplt_epi8(next, firstNonContinuation)) != leads)
            break;
        // The continuation bytes before each byte within its half of eight, and in each half.
        constexpr int kByteBits = 8;
        const __m128i ones = _mm_and_si128(isContinuation, _mm_set1_epi8(1));
        __m128i before = _mm_slli_epi64(ones, kByteBits);
        before = _mm_add_epi8(before, _mm_slli_epi64(before, kByteBits));
        before = _mm_add_epi8(before, _mm_slli_epi64(before, 2 * kByteBits));
        before = _mm_add_epi8(before, _mm_slli_epi64(before, 4 * kByteBits));
        const __m128i total = _mm_add_epi8(before, ones);
        const int lowUnits = detail::kLanes - (_mm_extract_epi16(total, detail::kLanes / 2 - 1) >> kByteBits);
        const int highUnits = detail::kLanes - (_mm_extract_epi16(total, detail::kLanes - 1) >> kByteBits);
        // Each lane is made as its two bytes before the bytes are interleaved: a lead's low two payload
        // bits go above the continuation's six, its upper three and the lane's count of dropped lanes
        // before it make the high byte; a continuation byte's lane is all zero. The 16-bit shifts
        // carry bits across bytes, which the masks drop; a count (at most four) never does.
        const __m128i pairLow = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(bytes, kPayloadShift), leadLowBits),
                                             _mm_and_si128(next, continuationPayload));
        const __m128i laneLow =
            _mm_or_si128(_mm_and_si128(isLead, pairLow), _mm_andnot_si128(_mm_or_si128(isLead, isContinuation), bytes));
        const __m128i laneHigh =
            _mm_or_si128(_mm_and_si128(isLead, _mm_and_si128(_mm_srli_epi16(bytes, kLeadHighShift), leadHighBits)),
                         _mm_andnot_si128(isContinuation, _mm_slli_epi16(before, detail::kCountShift - kByteBits)));
        // A continuation byte never opens the block and never follows another: the first half has
        // at most three before a character (at 1, 3 and 5), the second four (at 8, 10, 12 and 14).
        constexpr int kMostInFirstHalf = 3;
        constexpr int kMostInSecondHalf = 4;
        const __m128i low = detail::Compact<kMostInFirstHalf>(_mm_unpacklo_epi8(laneLow, laneHigh));
        const __m128i high = detail::Compact<kMostInSecondHalf>(_mm_unpackhi_epi8(laneLow, laneHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + lowUnits), high);
        written += static_cast<size_t>(lowUnits + highUnits);
        i += kUtf8Block + ((leads & kLastInBlock) ? 1 : 0);
    }
#endif
    *units = written;
    return i;
}

inline bool IsAsciiWide(const char16_t* text, size_t length)
{
    char16_t any = 0;
    for (size_t i = 0; i < length; ++i)
        any |= text[i];
    return any < 0x80;
}

// One code point from text[0, length), length > 0. Returns the bytes taken; *valid tells whether they
// formed a code point (in *codePoint) or one maximal ill-formed subpart.
inline size_t DecodeUtf8(const unsigned char* text, size_t length, char32_t* codePoint, bool* valid)
{
    const unsigned char lead = text[0];
    *valid = false;
    if (lead < 0x80) {
        *codePoint = lead;
        *valid = true;
        return 1;
    }
    size_t trail;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    for (size_t i = 1; i <= trail; ++i) {
        if (i >= length || text[i] < low || text[i] > high)
            return i;
        value = (value << 6) | (text[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *codePoint = value;
    *valid = true;
    return trail + 1;
}

// Appends the UTF-8 form of a code point (not a surrogate) to out; returns the bytes written (1 to 4).
inline size_t EncodeUtf8(char32_t ch, unsigned char* out)
{
    if (ch < 0x80) {
        out[0] = static_cast<unsigned char>(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (ch >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < kFirstSupplementary) {
        out[0] = static_cast<unsigned char>(0xE0 | (ch >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (ch >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    return 4;
}

// Writes a code point as one or two UTF-16 units; returns how many.
inline size_t EncodeUtf16(char32_t ch, char16_t* out)
{
    if (ch < kFirstSupplementary) {
        out[0] = static_cast<char16_t>(ch);
        return 1;
    }
    ch -= kFirstSupplementary;
    out[0] = static_cast<char16_t>(kHighSurrogateFirst + (ch >> 10));
    out[1] = static_cast<char16_t>(kLowSurrogateFirst + (ch & 0x3FF));
    return 2;
}

// One code point from text[0, length), length > 0: a pair of surrogates gives one code point; a lone
// surrogate comes back as itself. Returns the units taken.
inline size_t DecodeUtf16(const char16_t* text, size_t length, char32_t* codePoint)
{
    const char16_t unit = text[0];
    if (IsHighSurrogate(unit) && length > 1 && IsLowSurrogate(text[1])) {
        *codePoint =
            kFirstSupplementary + ((char32_t(unit) - kHighSurrogateFirst) << 10) + (text[1] - kLowSurrogateFirst);
        return 2;
    }
    *codePoint = unit;
    return 1;
}

}  // namespace PLATFORM
