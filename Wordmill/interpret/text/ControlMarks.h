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

// A block's marks as marking gives them, with the number of its LFs.
struct MarkedBlock {
    BlockMarks marks;
    std::uint32_t lineFeedCount = 0;
};

namespace plain {

inline MarkedBlock MarkBlock(const char* block)
{
    MarkedBlock marked;
    for (size_t i = 0; i < kMarkBlock; ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        if (byte < kFirstNonControl && byte != kTabByte)
            marked.marks.controls |= std::uint64_t{1} << i;
        if (byte == kLineFeedByte) {
            marked.marks.lineFeeds |= std::uint64_t{1} << i;
            ++marked.lineFeedCount;
        }
    }
    return marked;
}

}  // namespace plain

#if defined(WORDMILL_TEXT_SCAN_SSE2)
namespace sse2 {

inline MarkedBlock MarkBlock(const char* block)
{
    const __m128i lastControl = _mm_set1_epi8(static_cast<char>(kFirstNonControl - 1));
    const __m128i tab = _mm_set1_epi8(static_cast<char>(kTabByte));
    const __m128i lineFeed = _mm_set1_epi8(static_cast<char>(kLineFeedByte));
    const __m128i zero = _mm_setzero_si128();
    MarkedBlock marked;
    // Each lane counts the LFs at its place in the four vectors (a compare is -1 where it holds).
    __m128i feedsAt = zero;
#pragma GCC unroll 4
    for (size_t i = 0; i < kMarkBlock; i += kBytes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
        // Unsigned v <= 0x1F exactly when min(v, 0x1F) == v.
        const __m128i control =
            _mm_andnot_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        const __m128i feeds = _mm_cmpeq_epi8(v, lineFeed);
        feedsAt = _mm_sub_epi8(feedsAt, feeds);
        marked.marks.controls |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(control))) << i;
        marked.marks.lineFeeds |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(feeds))) << i;
    }
    // The sums of the lanes' counts, one for each half.
    const __m128i halves = _mm_sad_epu8(feedsAt, zero);
    marked.lineFeedCount = static_cast<std::uint32_t>(_mm_cvtsi128_si32(halves)) +
                           static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
    return marked;
}

}  // namespace sse2
#endif

inline MarkedBlock MarkBlock(const char* block)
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
        feedsBefore_.resize(blocks + 1);
        otherBlocks_.clear();
        // The longest run of whole blocks without a LF: a line of the stretch is shorter than it
        // and two blocks more.
        size_t run = 0;
        size_t longest = 0;
        // The running count stays in a register: through the vector each block would wait for the
        // store of the one before.
        std::uint32_t feeds = 0;
        for (size_t block = 0; block < whole; ++block) {
            const TEXTSCAN::MarkedBlock marked = TEXTSCAN::MarkBlock(text + block * TEXTSCAN::kMarkBlock);
            run = marked.marks.lineFeeds == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
            Note(block, marked, feeds);
        }
        longestRunWithoutLf_ = longest;
        if (whole < blocks) {
            // The last block is short: it is read from a copy padded with blanks, so that nothing past
            // the text is read or marked.
            char padded[TEXTSCAN::kMarkBlock];
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, text + whole * TEXTSCAN::kMarkBlock, size - whole * TEXTSCAN::kMarkBlock);
            Note(whole, TEXTSCAN::MarkBlock(padded), feeds);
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
    // them one by one, counted from what Reset noted (the LFs before each block, the blocks with other
    // control characters), without a walk of the blocks in between.
    struct LineFeedRun {
        static constexpr size_t kNone = static_cast<size_t>(-1);
        size_t end = 0;              // after the last LF passed
        size_t lines = 0;            // the LFs passed, one a line, empty lines too
        size_t lastText = kNone;     // the LF that ends the last line with text; kNone when none has
        size_t linesToLastText = 0;  // the LFs passed up to that one, itself included
    };
    // longest is more than a block. Over a stretch whose lines may be that long the run is empty: the
    // lines are left to the line by line walk.
    LineFeedRun PassLineFeeds(size_t from, size_t limit, size_t longest) const
    {
        LineFeedRun run;
        run.end = from;
        limit = std::min(limit, size_);
        if (from >= limit || (longestRunWithoutLf_ + 2) * TEXTSCAN::kMarkBlock >= longest)
            return run;
        // The run stops at the first other control character, and ends with the last LF below it.
        limit = std::min(limit, NextOther(from));
        const size_t last = LastLineFeedBelow(limit, from);
        if (last == LineFeedRun::kNone)
            return run;
        run.end = last + 1;
        // Every LF up to it ends a line.
        const size_t lines = FeedsBefore(last + 1) - FeedsBefore(from);
        run.lines = lines;
        // The last line with text ends at the last LF that has no LF right before it, above from.
        size_t text = last;
        while (text > from && IsLineFeed(text - 1))
            --text;
        if (text > from) {
            run.lastText = text;
            run.linesToLastText = lines - (last - text);
        }
        return run;
    }

    // The LFs below at.
    size_t FeedsBefore(size_t at) const
    {
        const size_t block = at / TEXTSCAN::kMarkBlock;
        const size_t below = at % TEXTSCAN::kMarkBlock;
        const size_t inBlock = below == 0 ? 0 : BitCount(marks_[block].lineFeeds & ((std::uint64_t{1} << below) - 1));
        return feedsBefore_[block] + inBlock;
    }

    // The first control character other than a LF at or after from; size when there is none.
    size_t NextOther(size_t from) const
    {
        const size_t firstBlock = from / TEXTSCAN::kMarkBlock;
        for (auto block = std::lower_bound(otherBlocks_.begin(), otherBlocks_.end(), firstBlock);
             block != otherBlocks_.end(); ++block) {
            const TEXTSCAN::BlockMarks& marks = marks_[*block];
            std::uint64_t others = marks.controls & ~marks.lineFeeds;
            if (*block == firstBlock)
                others &= ~std::uint64_t{0} << (from % TEXTSCAN::kMarkBlock);
            if (others != 0)
                return *block * TEXTSCAN::kMarkBlock + static_cast<size_t>(std::countr_zero(others));
        }
        return size_;
    }

    // The last LF at or after from and below limit; kNone when there is none.
    size_t LastLineFeedBelow(size_t limit, size_t from) const
    {
        if (limit <= from)
            return LineFeedRun::kNone;
        size_t block = (limit - 1) / TEXTSCAN::kMarkBlock;
        std::uint64_t feeds = marks_[block].lineFeeds &
                              (~std::uint64_t{0} >> (TEXTSCAN::kMarkBlock - 1 - (limit - 1) % TEXTSCAN::kMarkBlock));
        const size_t firstBlock = from / TEXTSCAN::kMarkBlock;
        while (feeds == 0 && block > firstBlock)
            feeds = marks_[--block].lineFeeds;
        if (block == firstBlock)
            feeds &= ~std::uint64_t{0} << (from % TEXTSCAN::kMarkBlock);
        return feeds == 0 ? LineFeedRun::kNone
                          : block * TEXTSCAN::kMarkBlock + static_cast<size_t>(std::bit_width(feeds)) - 1;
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
    // Keeps a block's marks and the count of LFs up to its end (feeds, the running count, takes the
    // block's own), and notes the block when it holds another control character.
    void Note(size_t block, const TEXTSCAN::MarkedBlock& marked, std::uint32_t& feeds)
    {
        // Field by field: a copy of the whole pair would be read back from the stack in one piece,
        // which waits for both halves' stores.
        marks_[block].controls = marked.marks.controls;
        marks_[block].lineFeeds = marked.marks.lineFeeds;
        feeds += marked.lineFeedCount;
        feedsBefore_[block + 1] = feeds;
        if ((marked.marks.controls & ~marked.marks.lineFeeds) != 0)
            otherBlocks_.push_back(static_cast<std::uint32_t>(block));
    }

    // A count of set bits that needs no instruction the baseline target lacks.
    static size_t BitCount(std::uint64_t bits)
    {
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<size_t>((bits * 0x0101010101010101u) >> 56);
    }

    size_t size_ = 0;
    size_t longestRunWithoutLf_ = 0;
    std::vector<TEXTSCAN::BlockMarks> marks_;
    // The LFs of the blocks before each block, and after the last one.
    std::vector<std::uint32_t> feedsBefore_ = {0};
    // The blocks that hold a control character other than a LF, in order.
    std::vector<std::uint32_t> otherBlocks_;
};
