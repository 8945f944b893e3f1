// The vector loops against the plain ones, at every start and length over random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Wordmill/interpret/text/ControlMarks.h"
#include "Wordmill/interpret/text/TextScan.h"

namespace {

constexpr size_t kLongest = 70;  // several vector widths and a tail

// Mostly letters, with about rarePercent in a hundred units drawn from the rare list, which must
// not be empty. A low percentage leaves long stretches without a hit, so a vector loop runs
// through several steps; a high one puts hits close together.
template <typename Unit>
std::vector<Unit> RandomUnits(std::mt19937& random, size_t count, const std::vector<Unit>& rare, int rarePercent)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<size_t> which(0, rare.size() - 1);
    std::vector<Unit> units(count);
    for (auto& unit : units)
        unit = percent(random) < rarePercent ? rare[which(random)] : static_cast<Unit>(letter(random));
    return units;
}

TEST(TextScan, FindOutsideAgreesWithPlainLoopForWideUnits)
{
    std::mt19937 random(1);
    // The values sit on both sides of the range borders, such as 0x1F and 0x20 or 0x9F and 0xA0.
    // 0x8000 and 0xFFFF turn negative when a 16-bit comparison is signed.
    const std::vector<char16_t> rare = {0x00, 0x09, 0x1F, 0x20, 0x7F, 0x9F, 0xA0, 0xFB01, 0x8000, 0xFFFF};
    // Bounds are 32 bits wide because 0x10000 does not fit a unit. The last range has equal
    // bounds.
    const struct {
        std::uint32_t lo, hi;
    } ranges[] = {{0x20, 0xA0}, {0x20, 0x10000}, {0x00, 0x8001}, {0x7F, 0x80}, {0x20, 0x20}};
    for (int round = 0; round < 200; ++round) {
        const auto units = RandomUnits<char16_t>(random, kLongest, rare, round % 2 ? 3 : 30);
        // Each start shifts the alignment, and lengths in steps of 7 leave changing remainders
        // after the last full vector. Length 0 is included.
        for (const auto& range : ranges)
            for (size_t start = 0; start < kLongest; ++start)
                for (size_t length = 0; start + length <= kLongest; length += 7)
                    ASSERT_EQ(TEXTSCAN::FindOutside(units.data() + start, length, range.lo, range.hi),
                              TEXTSCAN::plain::FindOutside(units.data() + start, length, range.lo, range.hi));
    }
}

TEST(TextScan, FindOutsideBothAgreesWithPlainLoop)
{
    std::mt19937 random(3);
    const std::vector<char16_t> rare = {0x00, 0x1F, 0x20, 0x9F, 0xA0, 0x3FF, 0x400, 0x4FF, 0x500, 0xFB01, 0xFFFF};
    // The second range may lie above the first, repeat it, or lie below it as in the last row,
    // where the first covers the letters. 0xFB01 falls just short of 0xFB07 and so stays outside
    // both ranges of the third row.
    const struct {
        std::uint32_t lo, hi, lo2, hi2;
    } ranges[] = {
        {0x20, 0xA0, 0x400, 0x500}, {0x20, 0xA0, 0x20, 0xA0}, {0x20, 0xA0, 0xFB07, 0x10000}, {0x61, 0x7B, 0x00, 0x21}};
    for (int round = 0; round < 200; ++round) {
        const auto units = RandomUnits<char16_t>(random, kLongest, rare, round % 2 ? 3 : 30);
        for (const auto& r : ranges)
            for (size_t start = 0; start < kLongest; ++start)
                for (size_t length = 0; start + length <= kLongest; length += 7)
                    ASSERT_EQ(TEXTSCAN::FindOutsideBoth(units.data() + start, length, r.lo, r.hi, r.lo2, r.hi2),
                              TEXTSCAN::plain::FindOutsideBoth(units.data() + start, length, r.lo, r.hi, r.lo2, r.hi2));
    }
}

TEST(TextScan, OutsideBothBitsAgreeWithPlainLoop)
{
    std::mt19937 random(4);
    const std::vector<char16_t> rare = {0x00, 0x0A, 0x1F, 0x20, 0x9F, 0xA0, 0x3FF, 0x400, 0x4FF, 0x500, 0xFFFF};
    const struct {
        std::uint32_t lo, hi, lo2, hi2;
    } ranges[] = {{0x20, 0xA0, 0x400, 0x500}, {0x20, 0xA0, 0x20, 0xA0}, {0x20, 0x10000, 0x00, 0x01}};
    for (int round = 0; round < 200; ++round) {
        // The function takes no length, so the buffer is exactly the one block it reads. The whole
        // result is compared, not just the first hit.
        const auto units = RandomUnits<char16_t>(random, TEXTSCAN::kStopBlock16, rare, round % 2 ? 3 : 40);
        for (const auto& r : ranges)
            ASSERT_EQ(TEXTSCAN::OutsideBothBits(units.data(), r.lo, r.hi, r.lo2, r.hi2),
                      TEXTSCAN::plain::OutsideBothBits(units.data(), r.lo, r.hi, r.lo2, r.hi2))
                << round;
    }
}

TEST(TextScan, SwapUnitBytesAgreesWithPlainLoop)
{
    std::mt19937 random(5);
    for (size_t start = 0; start < 3; ++start)
        for (size_t units = 0; units < 40; ++units) {
            // There are start bytes before the units and one spare byte after them. Comparing the
            // whole vectors therefore also catches a swap that writes outside its units, and the
            // spare byte keeps bytes[start] valid when there are no units.
            std::vector<unsigned char> bytes(start + 2 * units + 1);
            for (auto& byte : bytes)
                byte = static_cast<unsigned char>(random());
            auto fast = bytes, plain = bytes;
            TEXTSCAN::SwapUnitBytes(fast.data() + start, units);
            TEXTSCAN::plain::SwapUnitBytes(plain.data() + start, units);
            ASSERT_EQ(fast, plain) << start << " " << units;
            // Pins the plain loop too, since two loops with the same mistake would agree: the
            // first byte must now be the former second one, or be untouched when there are no
            // units.
            ASSERT_EQ(plain[start], units ? bytes[start + 1] : bytes[start]);
        }
}

TEST(TextScan, NarrowLoopsAgreeWithPlainLoops)
{
    std::mt19937 random(2);
    const std::vector<char> rare = {'\0', '\t', '\x1f', ' ', '\x7f', '\x80', '\xa0', '\xff'};
    for (int round = 0; round < 200; ++round) {
        const auto bytes = RandomUnits<char>(random, kLongest, rare, round % 2 ? 3 : 30);
        for (size_t start = 0; start < kLongest; ++start)
            for (size_t length = 0; start + length <= kLongest; length += 5) {
                const char* s = bytes.data() + start;
                // Bytes must be compared as unsigned: \xff is 255 and lies inside 0x20 to 0x100,
                // but as a signed char it would be -1 and fall outside.
                ASSERT_EQ(TEXTSCAN::FindOutside(s, length, 0x20, 0x100),
                          TEXTSCAN::plain::FindOutside(s, length, 0x20, 0x100));
                ASSERT_EQ(TEXTSCAN::FindOutside(s, length, 0x10, 0x81),
                          TEXTSCAN::plain::FindOutside(s, length, 0x10, 0x81));
                ASSERT_EQ(TEXTSCAN::FindNonAscii(s, length), TEXTSCAN::plain::FindNonAscii(s, length));
            }
    }
}

// The marks name every control character but the tab, and every LF, from every start, over texts
// that end inside a block and on its border, one marks object serving text after text.
TEST(TextScan, ControlMarksAgreeWithPlainLoop)
{
    std::mt19937 random(6);
    const std::vector<char> rare = {'\0', '\t', '\n', '\r', '\x1f', ' ', '\x7f', '\x80', '\x9f', '\xff'};
    const std::string feeds(TEXTSCAN::kMarkBlock, '\n');
    // This is the highest count a block can have, and random text would hardly ever reach it.
    ASSERT_EQ(TEXTSCAN::MarkBlock(feeds.data()).lineFeedCount, TEXTSCAN::kMarkBlock) << "a block of LFs alone";
    CControlMarks marks;
    for (int round = 0; round < 100; ++round) {
        // Every third text ends exactly on a block border; the others have 1 to 300 bytes and
        // mostly end inside a block.
        const size_t size = round % 3 == 0 ? 4 * TEXTSCAN::kMarkBlock : 1 + static_cast<size_t>(random() % 300);
        const auto bytes = RandomUnits<char>(random, size, rare, round % 2 ? 2 : 20);
        for (size_t block = 0; block + TEXTSCAN::kMarkBlock <= size; block += TEXTSCAN::kMarkBlock) {
            const auto fast = TEXTSCAN::MarkBlock(bytes.data() + block);
            const auto plain = TEXTSCAN::plain::MarkBlock(bytes.data() + block);
            ASSERT_EQ(fast.marks.controls, plain.marks.controls);
            ASSERT_EQ(fast.marks.lineFeeds, plain.marks.lineFeeds);
            ASSERT_EQ(fast.lineFeedCount, plain.lineFeedCount);
            // The standard count checks the plain version independently, so the fast one is not
            // measured against a faulty yardstick.
            ASSERT_EQ(plain.lineFeedCount,
                      std::count(bytes.begin() + static_cast<std::ptrdiff_t>(block),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(block + TEXTSCAN::kMarkBlock), '\n'));
        }
        // The expected answer when nothing is left is the size of the text, also for a start
        // beyond it. Tab is skipped, and so are 0x7F and above, because the byte is compared as
        // unsigned.
        const auto plainNext = [&](size_t from) {
            size_t i = std::min(from, size);
            while (i < size && !(static_cast<unsigned char>(bytes[i]) < 0x20 && bytes[i] != '\t'))
                ++i;
            return i;
        };
        marks.Reset(bytes.data(), size);
        // Asked in order, as the line cutter asks, and back again.
        for (size_t from = 0; from <= size + 1; ++from) {
            ASSERT_EQ(marks.Next(from), plainNext(from)) << round << " " << from;
            ASSERT_EQ(marks.Next(from / 2), plainNext(from / 2)) << round << " " << from / 2;
            if (from < size) {
                ASSERT_EQ(marks.IsLineFeed(from), bytes[from] == '\n') << round << " " << from;
            }
        }
    }
}

// The block pass over LF-ended lines counts what a line by line walk counts: it stops at another
// control character and at the limit, from every start. Over a stretch that may hold a line as long
// as the longest it passes nothing, and the walk, which stops before that line, goes alone.
TEST(TextScan, LineFeedPassAgreesWithLineByLineWalk)
{
    std::mt19937 random(7);
    CControlMarks marks;
    for (int round = 0; round < 120; ++round) {
        const size_t size = 1 + static_cast<size_t>(random() % 700);
        // Short lines, or many empty ones in a row; now and then a CR or another control.
        const std::vector<char> rare =
            round / 2 % 2 ? std::vector<char>{'\n'} : std::vector<char>{'\n', '\n', '\r', '\x01'};
        const auto bytes = RandomUnits<char>(random, size, rare, round % 3 == 0 ? 3 : round % 3 == 1 ? 15 : 60);
        marks.Reset(bytes.data(), size);
        // Longer than the stretch and two blocks, or perhaps not longer than a line of it.
        const bool surelyLonger = round % 2 != 0;
        const size_t longest =
            surelyLonger ? 16 * TEXTSCAN::kMarkBlock : TEXTSCAN::kMarkBlock + 1 + static_cast<size_t>(random() % 100);
        for (size_t from = 0; from < size; from += 1 + random() % 5) {
            // The limit runs from from itself, where nothing may pass, to one past the end of the
            // text.
            const size_t limit = from + static_cast<size_t>(random() % (size - from + 2));
            CControlMarks::LineFeedRun expected;
            expected.end = from;
            for (size_t at = marks.Next(expected.end);
                 at < std::min(limit, size) && bytes[at] == '\n' && at - expected.end < longest;
                 at = marks.Next(expected.end)) {
                ++expected.lines;
                // An empty line counts but does not move lastText. At this point expected.end is
                // still the start of the line that ends at at, which LineStart must find, so it is
                // advanced afterwards.
                if (at > expected.end) {
                    expected.lastText = at;
                    expected.linesToLastText = expected.lines;
                    ASSERT_EQ(marks.LineStart(at, from), expected.end);
                }
                expected.end = at + 1;
            }
            const auto run = marks.PassLineFeeds(from, limit, longest);
            const auto where = std::to_string(round) + " " + std::to_string(from) + " " + std::to_string(limit);
            // With a longest line that the stretch might reach, the pass may decline, and then it
            // must not have moved. Once it passes any line, or when the longest line is out of
            // reach, it must match the walk in full, zero lines included.
            if (run.lines == 0 && !surelyLonger) {
                ASSERT_EQ(run.end, from) << where;
                continue;
            }
            ASSERT_EQ(run.end, expected.end) << where;
            ASSERT_EQ(run.lines, expected.lines) << where;
            ASSERT_EQ(run.lastText, expected.lastText) << where;
            ASSERT_EQ(run.linesToLastText, expected.linesToLastText) << where;
        }
    }
}

}  // namespace
