#pragma once
// The vector room of the finders: the substring search that every line passes through for every
// plain, whole-word and wildcard term. SSE2 where the compiler offers it, a plain loop otherwise;
// both forms stay callable so that tests can hold one against the other.
//
// Positions and lengths are in units of the text (bytes or UTF-16 units); comparison is exact.
// Nothing is read outside [text, text + length).

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#define WORDMILL_SIMD_FIND_SSE2 1
#endif

namespace SIMDFIND {

inline constexpr size_t kNotFound = static_cast<size_t>(-1);

namespace plain {

// The first position at or after from where needle occurs in text, or kNotFound. An empty needle is
// never found.
template <typename Char>
size_t Find(std::basic_string_view<Char> text, std::basic_string_view<Char> needle, size_t from)
{
    if (needle.empty() || from > text.size())
        return kNotFound;
    const size_t found = text.find(needle, from);
    return found == std::basic_string_view<Char>::npos ? kNotFound : found;
}

}  // namespace plain

#if defined(WORDMILL_SIMD_FIND_SSE2)
namespace sse2 {

inline constexpr size_t kBlockBytes = 16;

template <typename Char>
struct Lanes;

template <>
struct Lanes<char> {
    static constexpr size_t kCount = kBlockBytes;
    static constexpr unsigned kLaneBits = 1;
    static constexpr unsigned kMaskOfFirstBits = 0xFFFF;
    static __m128i Splat(char c) { return _mm_set1_epi8(c); }
    static __m128i Equal(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
};

template <>
struct Lanes<char16_t> {
    static constexpr size_t kCount = kBlockBytes / sizeof(char16_t);
    // movemask gives two bits per 16-bit lane; the lower one stands for the lane.
    static constexpr unsigned kLaneBits = 2;
    static constexpr unsigned kMaskOfFirstBits = 0x5555;
    static __m128i Splat(char16_t c) { return _mm_set1_epi16(static_cast<short>(c)); }
    static __m128i Equal(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
};

template <typename Char>
inline __m128i Load(const Char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The first lane of the candidate mask (starts of one block whose first and last units match) where
// the whole needle stands, or kNotFound.
template <typename Char>
size_t FirstWhole(const Char* block, unsigned mask, std::basic_string_view<Char> needle)
{
    using L = Lanes<Char>;
    const size_t m = needle.size();
    for (mask &= L::kMaskOfFirstBits; mask; mask &= mask - 1) {
        const size_t lane = static_cast<size_t>(__builtin_ctz(mask)) / L::kLaneBits;
        if (m <= 2 || std::memcmp(block + lane + 1, needle.data() + 1, (m - 2) * sizeof(Char)) == 0)
            return lane;
    }
    return kNotFound;
}

// Candidates are the starts whose first and last units both match; only they are compared whole.
template <typename Char>
size_t Find(std::basic_string_view<Char> text, std::basic_string_view<Char> needle, size_t from)
{
    using L = Lanes<Char>;
    const size_t n = text.size();
    const size_t m = needle.size();
    if (m == 0 || from > n || m > n - from)
        return kNotFound;
    const Char* s = text.data();
    const __m128i first = L::Splat(needle.front());
    const __m128i last = L::Splat(needle.back());
    size_t i = from;
    // Two blocks a round: most rounds find no candidate and cost one test.
    for (; i + (m - 1) + 2 * L::kCount <= n; i += 2 * L::kCount) {
        const __m128i a0 = _mm_and_si128(L::Equal(Load(s + i), first), L::Equal(Load(s + i + m - 1), last));
        const __m128i a1 =
            _mm_and_si128(L::Equal(Load(s + i + L::kCount), first), L::Equal(Load(s + i + L::kCount + m - 1), last));
        if (_mm_movemask_epi8(_mm_or_si128(a0, a1)) == 0)
            continue;
        if (const size_t at = FirstWhole(s + i, static_cast<unsigned>(_mm_movemask_epi8(a0)), needle); at != kNotFound)
            return i + at;
        if (const size_t at = FirstWhole(s + i + L::kCount, static_cast<unsigned>(_mm_movemask_epi8(a1)), needle);
            at != kNotFound)
            return i + L::kCount + at;
    }
    for (; i + (m - 1) + L::kCount <= n; i += L::kCount) {
        const __m128i a = _mm_and_si128(L::Equal(Load(s + i), first), L::Equal(Load(s + i + m - 1), last));
        if (const size_t at = FirstWhole(s + i, static_cast<unsigned>(_mm_movemask_epi8(a)), needle); at != kNotFound)
            return i + at;
    }
    return plain::Find(text, needle, i);
}

}  // namespace sse2
#endif

// The search the finders use.
template <typename Char>
size_t Find(std::basic_string_view<Char> text, std::basic_string_view<Char> needle, size_t from)
{
#if defined(WORDMILL_SIMD_FIND_SSE2)
    return sse2::Find(text, needle, from);
#else
    return plain::Find(text, needle, from);
#endif
}

}  // namespace SIMDFIND
