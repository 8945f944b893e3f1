#pragma once
// The vector room of the finders: the substring search that every line passes through for every
// plain, whole-word and wildcard term, and the pair and triple tests that screen a line before it is
// searched or folded, or find the first start in many lines before they are cut. SSE2 where the
// compiler offers it, a plain loop otherwise; both forms stay callable so that tests can hold one
// against the other.
//
// Positions and lengths are in units of the text (bytes or UTF-16 units); comparison is exact.
// Nothing is read outside [text, text + length).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define WORDMILL_SIMD_FIND_SSE2 1
#endif

namespace SIMDFIND {

inline constexpr size_t kNotFound = static_cast<size_t>(-1);

// A set of units in N entries: entry k holds the units u with (u | bits[k]) == values[k], so one unit
// when bits[k] is 0 and two units one bit apart (values[k] and values[k] without that bit) when bits[k]
// is that bit, as a letter and its other case often are. Either way an entry costs one compare.
template <typename Char, size_t N>
struct UnitForms {
    std::array<Char, N> values{};
    std::array<Char, N> bits{};
};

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

template <typename Char, size_t N>
bool Among(Char c, const std::array<Char, N>& units)
{
    return std::find(units.begin(), units.end(), c) != units.end();
}

template <typename Char, size_t N>
bool Among(Char c, const UnitForms<Char, N>& forms)
{
    for (size_t k = 0; k < N; ++k)
        if (static_cast<Char>(c | forms.bits[k]) == forms.values[k])
            return true;
    return false;
}

// The lowest start p in text with text[p] among firsts and text[p + span] among lasts, or kNotFound;
// each set is an array of units or a UnitForms.
template <typename Char, typename Firsts, typename Lasts>
size_t FirstPairStart(std::basic_string_view<Char> text, const Firsts& firsts, const Lasts& lasts, size_t span)
{
    for (size_t p = 0; p + span < text.size(); ++p)
        if (Among(text[p], firsts) && Among(text[p + span], lasts))
            return p;
    return kNotFound;
}

template <typename Char, typename Firsts, typename Lasts>
bool HasPairStart(std::basic_string_view<Char> text, const Firsts& firsts, const Lasts& lasts, size_t span)
{
    return FirstPairStart(text, firsts, lasts, span) != kNotFound;
}

// As FirstPairStart, with also text[p + offset] among middles; offset is at most span.
template <typename Char, typename Firsts, typename Middles, typename Lasts>
size_t FirstTripleStart(std::basic_string_view<Char> text, const Firsts& firsts, const Middles& middles, size_t offset,
                        const Lasts& lasts, size_t span)
{
    for (size_t p = 0; p + span < text.size(); ++p)
        if (Among(text[p], firsts) && Among(text[p + offset], middles) && Among(text[p + span], lasts))
            return p;
    return kNotFound;
}

template <typename Char, typename Firsts, typename Middles, typename Lasts>
bool HasTripleStart(std::basic_string_view<Char> text, const Firsts& firsts, const Middles& middles, size_t offset,
                    const Lasts& lasts, size_t span)
{
    return FirstTripleStart(text, firsts, middles, offset, lasts, span) != kNotFound;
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

// The lanes of a block that hold a unit of a set, and the test of one unit: each unit in every lane,
// or each entry's value and bits.
template <typename Char, size_t N>
struct SetLanes {
    explicit SetLanes(const std::array<Char, N>& set) : units(set)
    {
        for (size_t k = 0; k < N; ++k)
            values[k] = Lanes<Char>::Splat(units[k]);
    }
    __m128i operator()(__m128i block) const
    {
        __m128i any = Lanes<Char>::Equal(block, values[0]);
        for (size_t k = 1; k < N; ++k)
            any = _mm_or_si128(any, Lanes<Char>::Equal(block, values[k]));
        return any;
    }
    bool Holds(Char c) const { return plain::Among(c, units); }

    __m128i values[N];
    std::array<Char, N> units;
};

template <typename Char, size_t N>
struct FormLanes {
    explicit FormLanes(const UnitForms<Char, N>& set) : forms(set)
    {
        for (size_t k = 0; k < N; ++k) {
            values[k] = Lanes<Char>::Splat(forms.values[k]);
            bits[k] = Lanes<Char>::Splat(forms.bits[k]);
        }
    }
    __m128i operator()(__m128i block) const
    {
        __m128i any = Lanes<Char>::Equal(_mm_or_si128(block, bits[0]), values[0]);
        for (size_t k = 1; k < N; ++k)
            any = _mm_or_si128(any, Lanes<Char>::Equal(_mm_or_si128(block, bits[k]), values[k]));
        return any;
    }
    bool Holds(Char c) const { return plain::Among(c, forms); }

    __m128i values[N];
    __m128i bits[N];
    UnitForms<Char, N> forms;
};

template <typename Char, size_t N>
SetLanes<Char, N> LanesOf(const std::array<Char, N>& units)
{
    return SetLanes<Char, N>(units);
}

template <typename Char, size_t N>
FormLanes<Char, N> LanesOf(const UnitForms<Char, N>& forms)
{
    return FormLanes<Char, N>(forms);
}

// A set in lanes, tested offset units after a start.
template <typename SetLanes_>
struct Probe {
    const SetLanes_& lanes;
    size_t offset;
};

// The lane of the lowest start in a block's candidate mask.
template <typename Char>
size_t LowestLane(unsigned mask)
{
    return static_cast<size_t>(__builtin_ctz(mask)) / Lanes<Char>::kLaneBits;
}

// The lowest start p in text with text[p] in first and text[p + probe offset] in each probe's set, no
// probe farther than span, or kNotFound. Blocks as in Find: the starts left after the whole blocks are
// tried in one more block that ends at the text's end, and a text too short for that on its first
// units, in one block, and then one by one on the probes.
template <typename Char, typename FirstLanes, typename... Probes>
size_t FirstStartIn(std::basic_string_view<Char> text, size_t span, const FirstLanes& first, const Probes&... probes)
{
    using L = Lanes<Char>;
    const size_t n = text.size();
    if (span >= n)
        return kNotFound;
    const Char* s = text.data();
    if (span + L::kCount <= n) {
        const auto candidates = [&](size_t at) {
            __m128i all = first(Load(s + at));
            ((all = _mm_and_si128(all, probes.lanes(Load(s + at + probes.offset)))), ...);
            return static_cast<unsigned>(_mm_movemask_epi8(all));
        };
        size_t i = 0;
        for (; i + span + L::kCount <= n; i += L::kCount)
            if (const unsigned mask = candidates(i); mask != 0)
                return i + LowestLane<Char>(mask);
        if (i + span >= n)
            return kNotFound;
        const size_t j = n - span - L::kCount;
        const unsigned mask = candidates(j) & LanesFrom<Char>(i - j);
        return mask != 0 ? j + LowestLane<Char>(mask) : kNotFound;
    }
    if (L::kCount <= n) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(first(Load(s)))) & LanesUpTo<Char>(n - 1 - span) &
                        L::kMaskOfFirstBits;
        for (; mask; mask &= mask - 1) {
            const size_t p = LowestLane<Char>(mask);
            if ((probes.lanes.Holds(s[p + probes.offset]) && ...))
                return p;
        }
        return kNotFound;
    }
    for (size_t p = 0; p + span < n; ++p)
        if (first.Holds(s[p]) && (probes.lanes.Holds(s[p + probes.offset]) && ...))
            return p;
    return kNotFound;
}

template <typename Char, typename FirstLanes, typename... Probes>
bool HasStartIn(std::basic_string_view<Char> text, size_t span, const FirstLanes& first, const Probes&... probes)
{
    return FirstStartIn(text, span, first, probes...) != kNotFound;
}

template <typename Char, typename FirstLanes, typename LastLanes>
bool HasPairStartIn(std::basic_string_view<Char> text, const FirstLanes& first, const LastLanes& last, size_t span)
{
    return HasStartIn(text, span, first, Probe<LastLanes>{last, span});
}

template <typename Char, typename Firsts, typename Lasts>
bool HasPairStart(std::basic_string_view<Char> text, const Firsts& firsts, const Lasts& lasts, size_t span)
{
    return HasPairStartIn(text, LanesOf(firsts), LanesOf(lasts), span);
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

// The pair test the screens use.
template <typename Char, typename Firsts, typename Lasts>
bool HasPairStart(std::basic_string_view<Char> text, const Firsts& firsts, const Lasts& lasts, size_t span)
{
#if defined(WORDMILL_SIMD_FIND_SSE2)
    return sse2::HasPairStart(text, firsts, lasts, span);
#else
    return plain::HasPairStart(text, firsts, lasts, span);
#endif
}

// A set of units as the tests below keep it: in vector lanes, splatted once.
#if defined(WORDMILL_SIMD_FIND_SSE2)
template <typename Set>
using ReadySet = decltype(sse2::LanesOf(std::declval<const Set&>()));
#else
template <typename Set>
using ReadySet = Set;
#endif

// The pair test of fixed sets and span, made ready once for many texts; each set is an array of units
// or a UnitForms.
template <typename Char, typename Firsts, typename Lasts>
class CPairTest {
public:
    CPairTest(const Firsts& firsts, const Lasts& lasts, size_t span) : firsts_(firsts), lasts_(lasts), span_(span) {}
    bool operator()(std::basic_string_view<Char> text) const { return FirstStart(text) != kNotFound; }
    // How far past a start the test looks.
    size_t Span() const { return span_; }
    // The lowest start that the test finds, or kNotFound.
    size_t FirstStart(std::basic_string_view<Char> text) const
    {
#if defined(WORDMILL_SIMD_FIND_SSE2)
        return sse2::FirstStartIn(text, span_, firsts_, sse2::Probe<ReadySet<Lasts>>{lasts_, span_});
#else
        return plain::FirstPairStart(text, firsts_, lasts_, span_);
#endif
    }

private:
    ReadySet<Firsts> firsts_;
    ReadySet<Lasts> lasts_;
    size_t span_;
};

// As CPairTest, with a third set of units offset units after the start (at most span).
template <typename Char, typename Firsts, typename Middles, typename Lasts>
class CTripleTest {
public:
    CTripleTest(const Firsts& firsts, const Middles& middles, size_t offset, const Lasts& lasts, size_t span)
        : firsts_(firsts), middles_(middles), lasts_(lasts), offset_(offset), span_(span)
    {
    }
    bool operator()(std::basic_string_view<Char> text) const { return FirstStart(text) != kNotFound; }
    // How far past a start the test looks.
    size_t Span() const { return span_; }
    // The lowest start that the test finds, or kNotFound.
    size_t FirstStart(std::basic_string_view<Char> text) const
    {
#if defined(WORDMILL_SIMD_FIND_SSE2)
        return sse2::FirstStartIn(text, span_, firsts_, sse2::Probe<ReadySet<Middles>>{middles_, offset_},
                                  sse2::Probe<ReadySet<Lasts>>{lasts_, span_});
#else
        return plain::FirstTripleStart(text, firsts_, middles_, offset_, lasts_, span_);
#endif
    }

private:
    ReadySet<Firsts> firsts_;
    ReadySet<Middles> middles_;
    ReadySet<Lasts> lasts_;
    size_t offset_;
    size_t span_;
};

}  // namespace SIMDFIND
