#pragma once
// The vector room of the finders: the substring search that every line passes through for every
// plain, whole-word and wildcard term, and the pair test that screens a line before it is folded.
// SSE2 where the compiler offers it, a plain loop otherwise; both forms stay callable so that tests
// can hold one against the other.
//
// Positions and lengths are in units of the text (bytes or UTF-16 units); comparison is exact.
// Nothing is read outside [text, text + length).

#include <algorithm>
#include <array>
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

// Whether some start p in text has text[p] among firsts and text[p + span] among lasts.
template <typename Char, size_t N>
bool HasPairStart(std::basic_string_view<Char> text, const std::array<Char, N>& firsts,
                  const std::array<Char, N>& lasts, size_t span)
{
    const auto among = [](Char c, const std::array<Char, N>& units) {
        return std::find(units.begin(), units.end(), c) != units.end();
    };
    for (size_t p = 0; p + span < text.size(); ++p)
        if (among(text[p], firsts) && among(text[p + span], lasts))
            return true;
    return false;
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

// The first lane of the candidate mask (starts of one block whose first units, and last units when
// checked, match) where the whole needle stands, or kNotFound. unchecked is the number of units after
// the first that the mask has not vouched for.
template <typename Char>
size_t FirstWhole(const Char* block, unsigned mask, std::basic_string_view<Char> needle, size_t unchecked)
{
    using L = Lanes<Char>;
    for (mask &= L::kMaskOfFirstBits; mask; mask &= mask - 1) {
        const size_t lane = static_cast<size_t>(__builtin_ctz(mask)) / L::kLaneBits;
        if (unchecked == 0 || std::memcmp(block + lane + 1, needle.data() + 1, unchecked * sizeof(Char)) == 0)
            return lane;
    }
    return kNotFound;
}

// The mask bits of the lanes from first (below L::kCount) on.
template <typename Char>
unsigned LanesFrom(size_t first)
{
    return ~0u << (first * Lanes<Char>::kLaneBits);
}

// The mask bits of the lanes up to last (below L::kCount).
template <typename Char>
unsigned LanesUpTo(size_t last)
{
    return ~0u >> (32 - (last + 1) * Lanes<Char>::kLaneBits);
}

// Candidates are the starts whose first and last units both match; only they are compared whole. The
// starts left after the whole blocks are tried in one more block that ends at the text's end; a text
// too short for that is tried on first units alone, in one block.
template <typename Char>
size_t Find(std::basic_string_view<Char> text, std::basic_string_view<Char> needle, size_t from)
{
    using L = Lanes<Char>;
    const size_t n = text.size();
    const size_t m = needle.size();
    if (m == 0 || from > n || m > n - from)
        return kNotFound;
    const Char* s = text.data();
    const size_t lastStart = n - m;
    const size_t middle = m > 2 ? m - 2 : 0;
    const __m128i first = L::Splat(needle.front());
    const __m128i last = L::Splat(needle.back());
    const auto candidates = [&](size_t at) {
        return _mm_and_si128(L::Equal(Load(s + at), first), L::Equal(Load(s + at + m - 1), last));
    };
    size_t i = from;
    // Two blocks a round: most rounds find no candidate and cost one test.
    for (; i + (m - 1) + 2 * L::kCount <= n; i += 2 * L::kCount) {
        const __m128i a0 = candidates(i);
        const __m128i a1 = candidates(i + L::kCount);
        if (_mm_movemask_epi8(_mm_or_si128(a0, a1)) == 0)
            continue;
        if (const size_t at = FirstWhole(s + i, static_cast<unsigned>(_mm_movemask_epi8(a0)), needle, middle);
            at != kNotFound)
            return i + at;
        if (const size_t at =
                FirstWhole(s + i + L::kCount, static_cast<unsigned>(_mm_movemask_epi8(a1)), needle, middle);
            at != kNotFound)
            return i + L::kCount + at;
    }
    if (i + (m - 1) + L::kCount <= n) {
        const size_t at = FirstWhole(s + i, static_cast<unsigned>(_mm_movemask_epi8(candidates(i))), needle, middle);
        if (at != kNotFound)
            return i + at;
        i += L::kCount;
    }
    if (i > lastStart)
        return kNotFound;
    if (m - 1 + L::kCount <= n) {
        // Fewer starts than a block are left; the block before i was tried already.
        const size_t j = n - (m - 1) - L::kCount;
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(candidates(j))) & LanesFrom<Char>(i - j);
        const size_t at = FirstWhole(s + j, mask, needle, middle);
        return at == kNotFound ? kNotFound : j + at;
    }
    if (L::kCount <= n) {
        const size_t j = std::min(i, n - L::kCount);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(L::Equal(Load(s + j), first))) &
                              LanesFrom<Char>(i - j) & LanesUpTo<Char>(lastStart - j);
        const size_t at = FirstWhole(s + j, mask, needle, m - 1);
        return at == kNotFound ? kNotFound : j + at;
    }
    return plain::Find(text, needle, i);
}

// Each unit of a set in every lane.
template <size_t N>
struct Splats {
    __m128i units[N];
};

template <typename Char, size_t N>
__m128i EqualAny(__m128i block, const Splats<N>& set)
{
    using L = Lanes<Char>;
    __m128i any = L::Equal(block, set.units[0]);
    for (size_t k = 1; k < N; ++k)
        any = _mm_or_si128(any, L::Equal(block, set.units[k]));
    return any;
}

template <typename Char, size_t N>
Splats<N> SplatEach(const std::array<Char, N>& units)
{
    Splats<N> splat;
    for (size_t k = 0; k < N; ++k)
        splat.units[k] = Lanes<Char>::Splat(units[k]);
    return splat;
}

// As the plain form; blocks as in Find: the starts left after the whole blocks are tried in one more
// block that ends at the text's end, and a text too short for that on its first units, in one block,
// and then one by one on the last unit.
template <typename Char, size_t N>
bool HasPairStart(std::basic_string_view<Char> text, const std::array<Char, N>& firsts,
                  const std::array<Char, N>& lasts, size_t span)
{
    using L = Lanes<Char>;
    const size_t n = text.size();
    if (span >= n)
        return false;
    const Char* s = text.data();
    const auto first = SplatEach<Char>(firsts);
    if (span + L::kCount <= n) {
        const auto last = SplatEach<Char>(lasts);
        const auto candidates = [&](size_t at) {
            return static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(EqualAny<Char>(Load(s + at), first), EqualAny<Char>(Load(s + at + span), last))));
        };
        size_t i = 0;
        for (; i + span + L::kCount <= n; i += L::kCount)
            if (candidates(i) != 0)
                return true;
        if (i + span >= n)
            return false;
        const size_t j = n - span - L::kCount;
        return (candidates(j) & LanesFrom<Char>(i - j)) != 0;
    }
    if (L::kCount <= n) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(EqualAny<Char>(Load(s), first))) &
                        LanesUpTo<Char>(n - 1 - span) & L::kMaskOfFirstBits;
        for (; mask; mask &= mask - 1) {
            const size_t p = static_cast<size_t>(__builtin_ctz(mask)) / L::kLaneBits;
            if (std::find(lasts.begin(), lasts.end(), s[p + span]) != lasts.end())
                return true;
        }
        return false;
    }
    return plain::HasPairStart(text, firsts, lasts, span);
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

// The pair test the fold screen uses.
template <typename Char, size_t N>
bool HasPairStart(std::basic_string_view<Char> text, const std::array<Char, N>& firsts,
                  const std::array<Char, N>& lasts, size_t span)
{
#if defined(WORDMILL_SIMD_FIND_SSE2)
    return sse2::HasPairStart(text, firsts, lasts, span);
#else
    return plain::HasPairStart(text, firsts, lasts, span);
#endif
}

}  // namespace SIMDFIND
