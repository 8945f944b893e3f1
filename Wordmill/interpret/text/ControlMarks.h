#pragma once
// Where the control characters and the LFs of 8-bit text lie, in bits of 64-byte blocks. The line cutter
// asks for the next one after every line; the marks of a buffer answer for all the lines it holds, so a
// line costs a bit search instead of a vector loop of its own. SSE2 where the compiler offers it, a
// plain loop otherwise; both forms stay callable so that tests can hold one against the other.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Wordmill/interpret/text/TextScan.h"

namespace TEXTSCAN {

inline constexpr size_t kMarkBlock = 64;
// Below this a byte is a control character; the tab is not marked, as it is always kept.
inline constexpr unsigned char kFirstNonControl = 0x20;
inline constexpr unsigned char kTabByte = 0x09;
inline constexpr unsigned char kLineFeedByte = 0x0A;

// Bit i of each mask stands for byte i of a block.
struct BlockMarks {
    std::uint64_t controls = 0;   // a control character other than the tab
    std::uint64_t lineFeeds = 0;  // a LF (a control character too)
};

namespace plain {

inline BlockMarks MarkBlock(const char* block)
{
    BlockMarks marks;
    for (size_t i = 0; i < kMarkBlock; ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        if (byte < kFirstNonControl && byte != kTabByte)
            marks.controls |= std::uint64_t{1} << i;
        if (byte == kLineFeedByte)
            marks.lineFeeds |= std::uint64_t{1} << i;
    }
    return marks;
}

}  // namespace plain

#if defined(WORDMILL_TEXT_SCAN_SSE2)
namespace sse2 {

inline BlockMarks MarkBlock(const char* block)
{
    const __m128i lastControl = _mm_set1_epi8(static_cast<char>(kFirstNonControl - 1));
    const __m128i tab = _mm_set1_epi8(static_cast<char>(kTabByte));
    const __m128i lineFeed = _mm_set1_epi8(static_cast<char>(kLineFeedByte));
    BlockMarks marks;
    for (size_t i = 0; i < kMarkBlock; i += kBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
        // Unsigned v <= 0x1F exactly when min(v, 0x1F) == v.
        const __m128i control =
            _mm_andnot_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        marks.controls |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(control))) << i;
        marks.lineFeeds |=
            static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed)))) << i;
    }
    return marks;
}

}  // namespace sse2
#endif

inline BlockMarks MarkBlock(const char* block)
{
    return fast::MarkBlock(block);
}

}  // namespace TEXTSCAN

// The control characters of one stretch of 8-bit text, and which of them are LFs, marked for the whole
// stretch at once: one tight vector pass when the stretch is set, so that the next line end after every
// line is a mask and a bit search, with no chain of dependent loads through the text and the class
// table. The text is read only by Reset; the marks answer for it until it changes and is marked
// again. The marks' memory is kept from stretch to stretch.
class CControlMarks final {
public:
    // Over text [0, size); marks every block of it.
    void Reset(const char* text, size_t size)
    {
        size_ = size;
        const size_t whole = size / TEXTSCAN::kMarkBlock;
        const size_t blocks = whole + (size % TEXTSCAN::kMarkBlock != 0 ? 1 : 0);
        marks_.resize(blocks);
        for (size_t block = 0; block < whole; ++block)
            marks_[block] = TEXTSCAN::MarkBlock(text + block * TEXTSCAN::kMarkBlock);
        if (whole < blocks) {
            // The last block is short: it is read from a copy padded with blanks, so that nothing past
            // the text is read or marked.
            char padded[TEXTSCAN::kMarkBlock];
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, text + whole * TEXTSCAN::kMarkBlock, size - whole * TEXTSCAN::kMarkBlock);
            marks_[whole] = TEXTSCAN::MarkBlock(padded);
        }
    }

    // The index of the first control character other than the tab at or after from; size when none.
    size_t Next(size_t from) const
    {
        if (from >= size_)
            return size_;
        size_t block = from / TEXTSCAN::kMarkBlock;
        std::uint64_t bits = marks_[block].controls & (~std::uint64_t{0} << (from % TEXTSCAN::kMarkBlock));
        while (bits == 0) {
            if (++block == marks_.size())
                return size_;
            bits = marks_[block].controls;
        }
        return block * TEXTSCAN::kMarkBlock + static_cast<size_t>(std::countr_zero(bits));
    }

    // Whether the character at, below the size, is a LF.
    bool IsLineFeed(size_t at) const
    {
        return (marks_[at / TEXTSCAN::kMarkBlock].lineFeeds >> (at % TEXTSCAN::kMarkBlock) & 1) != 0;
    }

    // The lines from a line's start on that each end with a LF below limit, hold no other control
    // character and are shorter than longest: the line cutter's clean lines, as NextCleanLine finds
    // them one by one, counted a block of marks at a time.
    struct LineFeedRun {
        static constexpr size_t kNone = static_cast<size_t>(-1);
        size_t end = 0;              // after the last LF passed
        size_t lines = 0;            // the LFs passed, one a line, empty lines too
        size_t textLines = 0;        // of those lines, the ones with text
        size_t lastText = kNone;     // the LF that ends the last line with text; kNone when none has
        size_t linesToLastText = 0;  // the LFs passed up to that one, itself included
    };
    // longest is more than a block, so that only the first LF of a block can end a line too long.
    LineFeedRun PassLineFeeds(size_t from, size_t limit, size_t longest) const
    {
        LineFeedRun run;
        run.end = from;
        limit = std::min(limit, size_);
        if (from >= limit)
            return run;
        const size_t firstBlock = from / TEXTSCAN::kMarkBlock;
        const size_t lastBlock = (limit - 1) / TEXTSCAN::kMarkBlock;
        size_t end = from;
        size_t lines = 0;
        size_t textLines = 0;
        // The block of the last LF that ends a line with text, its LFs up to that one, and the lines
        // before the block.
        size_t textBlock = 0;
        std::uint64_t textFeeds = 0;
        size_t linesBeforeText = 0;
        // Bit 0 of a block stands for a line start when the block before ended with a LF passed.
        std::uint64_t carried = std::uint64_t{1} << (from % TEXTSCAN::kMarkBlock);
        std::uint64_t window = ~std::uint64_t{0} << (from % TEXTSCAN::kMarkBlock);
        for (size_t block = firstBlock;; ++block, window = ~std::uint64_t{0}) {
            const size_t base = block * TEXTSCAN::kMarkBlock;
            bool last = block == lastBlock;
            if (last && limit - base < TEXTSCAN::kMarkBlock)
                window &= (std::uint64_t{1} << (limit - base)) - 1;
            const TEXTSCAN::BlockMarks& marks = marks_[block];
            if (const std::uint64_t others = marks.controls & ~marks.lineFeeds & window; others != 0) {
                window &= (others & (~others + 1)) - 1;
                last = true;
            }
            const std::uint64_t feeds = marks.lineFeeds & window;
            // The line that runs on into this block must end before it grows too long.
            const size_t lineEnd =
                feeds == 0 ? base + TEXTSCAN::kMarkBlock : base + static_cast<size_t>(std::countr_zero(feeds));
            if (lineEnd - end >= longest)
                break;
            if (feeds != 0) {
                if (const std::uint64_t textEnds = feeds & ~((feeds << 1) | carried); textEnds != 0) {
                    textBlock = block;
                    textFeeds = feeds & (~std::uint64_t{0} >> (std::countl_zero(textEnds)));
                    linesBeforeText = lines;
                    textLines += BitCount(textEnds);
                }
                lines += BitCount(feeds);
                end = base + static_cast<size_t>(std::bit_width(feeds));
            }
            carried = feeds >> (TEXTSCAN::kMarkBlock - 1);
            if (last)
                break;
        }
        run.end = end;
        run.lines = lines;
        run.textLines = textLines;
        if (textFeeds != 0) {
            run.lastText = textBlock * TEXTSCAN::kMarkBlock + static_cast<size_t>(std::bit_width(textFeeds)) - 1;
            run.linesToLastText = linesBeforeText + BitCount(textFeeds);
        }
        return run;
    }

    // The start of the line that the LF at lineFeed ends, no lower than from.
    size_t LineStart(size_t lineFeed, size_t from) const
    {
        size_t block = lineFeed / TEXTSCAN::kMarkBlock;
        std::uint64_t feeds = marks_[block].lineFeeds & ((std::uint64_t{1} << (lineFeed % TEXTSCAN::kMarkBlock)) - 1);
        while (feeds == 0 && block * TEXTSCAN::kMarkBlock > from)
            feeds = marks_[--block].lineFeeds;
        const size_t start =
            feeds == 0 ? from : block * TEXTSCAN::kMarkBlock + static_cast<size_t>(std::bit_width(feeds));
        return std::max(start, from);
    }

private:
    // A count of set bits that needs no instruction the baseline target lacks.
    static size_t BitCount(std::uint64_t bits)
    {
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<size_t>((bits * 0x0101010101010101u) >> 56);
    }

    size_t size_ = 0;
    std::vector<TEXTSCAN::BlockMarks> marks_;
};
