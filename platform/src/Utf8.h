#pragma once
// UTF-8 and UTF-16 primitives of the platform layer, with the Unicode rules for ill-formed input
// (one replacement for each maximal ill-formed subpart), as Windows applies them.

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
