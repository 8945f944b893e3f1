#pragma once
// Where the control characters of 8-bit text lie, learnt a block of 64 bytes at a time. The line cutter
// asks for the next one after every line; one block's bits answer for all the lines it holds, so a line
// costs a bit search instead of a vector loop of its own. SSE2 where the compiler offers it, a plain
// loop otherwise; both forms stay callable so that tests can hold one against the other.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Wordmill/interpret/text/TextScan.h"

namespace TEXTSCAN {

inline constexpr size_t kMarkBlock = 64;
// Below this a byte is a control character; the tab is not marked, as it is always kept.
inline constexpr unsigned char kFirstNonControl = 0x20;
inline constexpr unsigned char kTabByte = 0x09;

namespace plain {

// Bit i is set when byte i of the block is a control character other than the tab.
inline std::uint64_t ControlBits(const char* block)
{
    std::uint64_t bits = 0;
    for (size_t i = 0; i < kMarkBlock; ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        if (byte < kFirstNonControl && byte != kTabByte)
            bits |= std::uint64_t{1} << i;
    }
    return bits;
}

}  // namespace plain

#if defined(WORDMILL_TEXT_SCAN_SSE2)
namespace sse2 {

inline std::uint64_t ControlBits(const char* block)
{
    const __m128i lastControl = _mm_set1_epi8(static_cast<char>(kFirstNonControl - 1));
    const __m128i tab = _mm_set1_epi8(static_cast<char>(kTabByte));
    std::uint64_t bits = 0;
    for (size_t i = 0; i < kMarkBlock; i += kBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
        // Unsigned v <= 0x1F exactly when min(v, 0x1F) == v.
        const __m128i control =
            _mm_andnot_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(control))) << i;
    }
    return bits;
}

}  // namespace sse2
#endif

inline std::uint64_t ControlBits(const char* block)
{
    return fast::ControlBits(block);
}

}  // namespace TEXTSCAN

// The control characters of one stretch of 8-bit text, found block by block as they are asked for.
// The text is only read, and must not change until the next Reset.
class CControlMarks final {
public:
    // Over text [0, size); forgets every block learnt.
    void Reset(const char* text, size_t size)
    {
        text_ = text;
        size_ = size;
        block_ = kNoBlock;
    }

    // The index of the first control character other than the tab at or after from; size when none.
    size_t Next(size_t from)
    {
        if (from >= size_)
            return size_;
        size_t block = from - from % TEXTSCAN::kMarkBlock;
        if (block != block_)
            Learn(block);
        std::uint64_t bits = bits_ & (~std::uint64_t{0} << (from - block));
        while (bits == 0) {
            block += TEXTSCAN::kMarkBlock;
            if (block >= size_)
                return size_;
            Learn(block);
            bits = bits_;
        }
        return block + static_cast<size_t>(std::countr_zero(bits));
    }

private:
    static constexpr size_t kNoBlock = SIZE_MAX;

    // The last block may be short: it is read from a copy padded with blanks, so that nothing past the
    // text is read or marked.
    void Learn(size_t block)
    {
        block_ = block;
        if (size_ - block >= TEXTSCAN::kMarkBlock) {
            bits_ = TEXTSCAN::ControlBits(text_ + block);
            return;
        }
        char padded[TEXTSCAN::kMarkBlock];
        std::memset(padded, ' ', sizeof padded);
        std::memcpy(padded, text_ + block, size_ - block);
        bits_ = TEXTSCAN::ControlBits(padded);
    }

    const char* text_ = nullptr;
    size_t size_ = 0;
    size_t block_ = kNoBlock;
    std::uint64_t bits_ = 0;
};
