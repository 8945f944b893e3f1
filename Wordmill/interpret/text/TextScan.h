#pragma once
// The vector room of the text readers: the few loops that every character of every file passes
// through. SSE2 where the compiler offers it, a plain loop otherwise; both forms stay callable so
// that tests can hold one against the other.

#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define WORDMILL_TEXT_SCAN_SSE2 1
#endif

namespace TEXTSCAN {

// The units of a block of 16-bit text that OutsideBothBits marks.
inline constexpr size_t kStopBlock16 = 64;

namespace plain {

inline size_t FindOutside(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    size_t i = 0;
    while (i < n && s[i] >= lo && s[i] < hi)
        ++i;
    return i;
}

inline size_t FindOutside(const char* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(s[i]) >= lo && static_cast<unsigned char>(s[i]) < hi)
        ++i;
    return i;
}

// The first byte of 0x80 or above, or n.
inline size_t FindNonAscii(const char* s, size_t n)
{
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

// The first index in [0, n) whose unit lies outside both [lo, hi) and [lo2, hi2), or n. Neither range
// may be empty.
inline size_t FindOutsideBoth(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                              std::uint32_t hi2)
{
    size_t i = 0;
    while (i < n && ((s[i] >= lo && s[i] < hi) || (s[i] >= lo2 && s[i] < hi2)))
        ++i;
    return i;
}

// Bit i is set when unit i of the block of kStopBlock16 units lies outside both [lo, hi) and
// [lo2, hi2). Neither range may be empty.
inline std::uint64_t OutsideBothBits(const char16_t* block, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                                     std::uint32_t hi2)
{
    std::uint64_t bits = 0;
    for (size_t i = 0; i < kStopBlock16; ++i)
        if (FindOutsideBoth(block + i, 1, lo, hi, lo2, hi2) == 0)
            bits |= std::uint64_t{1} << i;
    return bits;
}

// Swaps the two bytes of each of the n 16-bit units at bytes, in place; bytes need not be aligned.
inline void SwapUnitBytes(unsigned char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        std::swap(bytes[2 * i], bytes[2 * i + 1]);
}

}  // namespace plain

#if defined(WORDMILL_TEXT_SCAN_SSE2)
namespace sse2 {

inline constexpr size_t kUnits16 = 8;
inline constexpr size_t kBytes = 16;

inline int FirstBit(unsigned mask)
{
    return __builtin_ctz(mask);
}

// The units of a vector outside [lo, hi), all bits set.
class OutsideRange {
public:
    // Unsigned u - lo < hi - lo, as a signed compare once both sides are shifted by 0x8000.
    OutsideRange(std::uint32_t lo, std::uint32_t hi)
        : low_(_mm_set1_epi16(static_cast<short>(lo))),
          span_(_mm_set1_epi16(static_cast<short>((hi - lo - 1) ^ 0x8000)))
    {
    }
    __m128i Of(__m128i v) const
    {
        const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
        return _mm_cmpgt_epi16(_mm_xor_si128(_mm_sub_epi16(v, low_), bias), span_);
    }

private:
    __m128i low_;
    __m128i span_;
};

inline size_t FindOutside(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    if (lo >= hi)
        return 0;
    const OutsideRange range(lo, hi);
    size_t i = 0;
    for (; i + kUnits16 <= n; i += kUnits16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned outside = static_cast<unsigned>(_mm_movemask_epi8(range.Of(v)));
        if (outside)
            return i + static_cast<size_t>(FirstBit(outside)) / 2;
    }
    return i + plain::FindOutside(s + i, n - i, lo, hi);
}

inline size_t FindOutsideBoth(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                              std::uint32_t hi2)
{
    const OutsideRange first(lo, hi);
    const OutsideRange second(lo2, hi2);
    const auto outsideBoth = [&](const char16_t* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first.Of(v), second.Of(v))));
    };
    size_t i = 0;
    // Two vectors a step: a line of prose ends within a few steps, and halving them halves the
    // loop's branches.
    for (; i + 2 * kUnits16 <= n; i += 2 * kUnits16) {
        const unsigned outside = outsideBoth(s + i) | (outsideBoth(s + i + kUnits16) << 2 * kUnits16);
        if (outside)
            return i + static_cast<size_t>(FirstBit(outside)) / 2;
    }
    for (; i + kUnits16 <= n; i += kUnits16) {
        const unsigned outside = outsideBoth(s + i);
        if (outside)
            return i + static_cast<size_t>(FirstBit(outside)) / 2;
    }
    return i + plain::FindOutsideBoth(s + i, n - i, lo, hi, lo2, hi2);
}

inline std::uint64_t OutsideBothBits(const char16_t* block, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                                     std::uint32_t hi2)
{
    const OutsideRange first(lo, hi);
    const OutsideRange second(lo2, hi2);
    const auto outsideBoth = [&](const char16_t* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_and_si128(first.Of(v), second.Of(v));
    };
    std::uint64_t bits = 0;
    // Two vectors of lanes, all bits set or none, pack into one of bytes: one bit a unit.
    for (size_t i = 0; i < kStopBlock16; i += 2 * kUnits16) {
        const __m128i packed = _mm_packs_epi16(outsideBoth(block + i), outsideBoth(block + i + kUnits16));
        bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(packed))} << i;
    }
    return bits;
}

inline size_t FindOutside(const char* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    if (lo >= hi)
        return 0;
    const __m128i low = _mm_set1_epi8(static_cast<char>(lo));
    const __m128i top = _mm_set1_epi8(static_cast<char>(hi - 1));
    size_t i = 0;
    for (; i + kBytes <= n; i += kBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Inside when max(v, lo) == v and min(v, hi - 1) == v, all unsigned.
        const __m128i inside =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, low), v), _mm_cmpeq_epi8(_mm_min_epu8(v, top), v));
        const unsigned outside = ~static_cast<unsigned>(_mm_movemask_epi8(inside)) & 0xFFFFu;
        if (outside)
            return i + static_cast<size_t>(FirstBit(outside));
    }
    return i + plain::FindOutside(s + i, n - i, lo, hi);
}

inline void SwapUnitBytes(unsigned char* bytes, size_t n)
{
    constexpr int kByteBits = 8;
    size_t i = 0;
    for (; i + kUnits16 <= n; i += kUnits16) {
        auto* at = reinterpret_cast<__m128i*>(bytes + 2 * i);
        const __m128i v = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_or_si128(_mm_slli_epi16(v, kByteBits), _mm_srli_epi16(v, kByteBits)));
    }
    plain::SwapUnitBytes(bytes + 2 * i, n - i);
}

inline size_t FindNonAscii(const char* s, size_t n)
{
    size_t i = 0;
    for (; i + kBytes <= n; i += kBytes) {
        const unsigned high =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
        if (high)
            return i + static_cast<size_t>(FirstBit(high));
    }
    return i + plain::FindNonAscii(s + i, n - i);
}

}  // namespace sse2

namespace fast = sse2;
#else
namespace fast = plain;
#endif

inline size_t FindOutside(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    return fast::FindOutside(s, n, lo, hi);
}
inline size_t FindOutside(const char* s, size_t n, std::uint32_t lo, std::uint32_t hi)
{
    return fast::FindOutside(s, n, lo, hi);
}
inline size_t FindNonAscii(const char* s, size_t n)
{
    return fast::FindNonAscii(s, n);
}
inline void SwapUnitBytes(unsigned char* bytes, size_t n)
{
    fast::SwapUnitBytes(bytes, n);
}
inline size_t FindOutsideBoth(const char16_t* s, size_t n, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                              std::uint32_t hi2)
{
    return fast::FindOutsideBoth(s, n, lo, hi, lo2, hi2);
}
inline std::uint64_t OutsideBothBits(const char16_t* block, std::uint32_t lo, std::uint32_t hi, std::uint32_t lo2,
                                     std::uint32_t hi2)
{
    return fast::OutsideBothBits(block, lo, hi, lo2, hi2);
}

}  // namespace TEXTSCAN
