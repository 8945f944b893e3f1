// Joining lines into one text that keeps the file's line numbers.

#include <gtest/gtest.h>

#include <climits>

#include "common/TextBufferBuilder.h"

namespace {

constexpr int kRoomy = 1000;
constexpr int kFileNameLine = -99;

TEST(TextBufferBuilder, SeparatorsKeepLineNumbersInStep)
{
    CTextFileBuilder<WCHAR> builder(kRoomy);
    const struct {
        std::u16string_view line;
        int number;
        // Offset of the line's own first character, after the separators put before it: b follows
        // namea (5 characters) and one two-character separator, so it starts at 7.
        int start;
    } steps[] = {
        {u"name", kFileNameLine, 0},  // below 1: joined without a separator
        {u"a", 1, 4},                 // the first line needs none
        {u"b", 2, 7},
        {u"c", 2, 8},   // the same number again: joined
        {u"d", 5, 15},  // three numbers on: three separators
        {u"e", 3, 16},  // a lower number: joined
    };
    for (const auto& step : steps) {
        int start = -1;
        EXPECT_TRUE(builder.AddLine(step.line, step.number, &start));
        EXPECT_EQ(start, step.start) << step.number;
    }
    EXPECT_EQ(builder.GetText().str(), u"namea\r\nbc\r\n\r\n\r\nde");
    // The later line with number 3 did not set the number back.
    EXPECT_EQ(builder.GetLineNumber(), 5);

    CTextFileBuilder<char> narrow(kRoomy);
    narrow.AddLine(std::string_view("x"), 1, nullptr);
    narrow.AddLine(std::string_view("y"), 3, nullptr);
    EXPECT_EQ(narrow.GetText().str(), "x\r\n\r\ny");
}

// Most texts fit in the room reserved at once, and grow in place.
TEST(TextBufferBuilder, ReservesItsRoomAtOnce)
{
    CTextFileBuilder<WCHAR> builder(CTextFileBuilder<WCHAR>::kInitialReserve * 2);
    const int reserved = builder.Text().GetAllocLength();
    EXPECT_GE(reserved, CTextFileBuilder<WCHAR>::kInitialReserve);
    // A hundred lines of 1,000 characters with 99 separators of two come to 100,198 characters,
    // which the unchanged allocation must hold.
    const std::u16string line(1000, u'x');
    for (int number = 1; number <= 100; ++number)
        builder.AddLine(std::u16string_view(line), number, nullptr);
    EXPECT_EQ(builder.Text().GetAllocLength(), reserved);
}

TEST(TextBufferBuilder, RefusesLinesOnceLongerThanTheMaximum)
{
    CTextFileBuilder<WCHAR> builder(4);
    EXPECT_TRUE(builder.AddLine(std::u16string_view(u"abcd"), 1, nullptr));
    EXPECT_TRUE(builder.AddLine(std::u16string_view(u"e"), 1, nullptr));  // exactly at the maximum: still added
    // The length before the call decides: 4 was not above the maximum of 4, so e went in, but now
    // 5 is, and neither the line nor its separator is added.
    EXPECT_FALSE(builder.AddLine(std::u16string_view(u"f"), 2, nullptr));
    EXPECT_EQ(builder.GetText().str(), u"abcde");
}

TEST(TextBufferBuilder, HugeJumpPadsOnlyUpToTheMaximum)
{
    CTextFileBuilder<WCHAR> builder(10);
    builder.AddLine(std::u16string_view(u"ab"), 1, nullptr);
    int start = 0;
    EXPECT_TRUE(builder.AddLine(std::u16string_view(u"z"), INT_MAX, &start));
    EXPECT_EQ(builder.GetText().str(), u"ab\r\n\r\n\r\n\r\nz");  // 4 separators reach the maximum of 10
    EXPECT_EQ(start, 10);
    // The number is taken as passed although the padding fell short of it.
    EXPECT_EQ(builder.GetLineNumber(), INT_MAX);
    EXPECT_FALSE(builder.AddLine(std::u16string_view(u"more"), INT_MAX, nullptr));
}

TEST(TextBufferBuilder, RemoveFrontShiftsTheRest)
{
    // The text is a, a two-character separator and b, 4 characters in all. Counts are held between
    // 0 and 4, so 10 removes 4 and -1 removes nothing.
    const struct {
        int count;
        int removed;
        std::u16string_view left;
    } cases[] = {{3, 3, u"b"}, {10, 4, u""}, {4, 4, u""}, {-1, 0, u"a\r\nb"}, {0, 0, u"a\r\nb"}};
    for (const auto& c : cases) {
        CTextFileBuilder<WCHAR> builder(kRoomy);
        builder.AddLine(std::u16string_view(u"a"), 1, nullptr);
        builder.AddLine(std::u16string_view(u"b"), 2, nullptr);
        EXPECT_EQ(builder.RemoveFront(c.count), c.removed) << c.count;
        EXPECT_EQ(builder.GetText().str(), c.left) << c.count;
        EXPECT_EQ(builder.GetLineNumber(), 2);
    }
}

}  // namespace
