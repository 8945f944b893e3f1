// The marked search for clean lines of 16-bit text against the translator's own search, over random
// text of several scripts, line ends, controls and translated characters.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Wordmill/interpret/text/DataTranslator.h"
#include "Wordmill/interpret/text/WideLineMarks.h"

namespace {

// Letters of three scripts in long runs, with the units the translation treats by name between them.
std::u16string RandomText(std::mt19937& random, size_t size, int rarePercent)
{
    const std::u16string scripts[] = {u"abcxyz", u"\u0416\u0430\u044F\u0401", u"\u03B1\u03C9\u0391", u"\u4E2D\u6587"};
    const std::u16string rare = u"\n\n\r\x01\t\u00A0\u00AB\u2014\uFB01\u2019\xFFFF";
    std::uniform_int_distribution<int> percent(0, 99);
    std::u16string text;
    size_t script = 0;
    while (text.size() < size) {
        if (percent(random) < 2)
            script = random() % std::size(scripts);
        const std::u16string& letters = scripts[script];
        text += percent(random) < rarePercent ? rare[random() % rare.size()] : letters[random() % letters.size()];
        if (percent(random) < 15)
            text += u' ';
    }
    text.resize(size);
    return text;
}

void ExpectSame(bool found, const CDataTranslator<WCHAR>::CleanLine& line, bool expected,
                const CDataTranslator<WCHAR>::CleanLine& expectedLine, size_t from)
{
    ASSERT_EQ(found, expected) << from;
    if (found) {
        ASSERT_EQ(line.length, expectedLine.length) << from;
        ASSERT_EQ(line.consumed, expectedLine.consumed) << from;
    }
}

void ExpectCleanLinesAsTheTranslator(const CDataTranslator<WCHAR>& translator)
{
    std::mt19937 random(9);
    CWideLineMarks marks;
    int clean = 0;
    for (int round = 0; round < 60; ++round) {
        const size_t size = round % 3 == 0 ? 4 * TEXTSCAN::kStopBlock16 : 1 + static_cast<size_t>(random() % 500);
        const std::u16string text = RandomText(random, size, round % 2 ? 2 : 12);
        const int maxOutput = round % 4 == 1 ? 9 : 1000;
        const CopyRun carried = round % 5 == 0 ? CopyRun{} : translator.Lookup().RunAround(0x0416);

        marks.Reset(translator, text.data(), size, carried);
        for (size_t from = 0; from <= size; ++from) {
            CDataTranslator<WCHAR>::CleanLine line, expectedLine;
            CopyRun script = carried, expectedScript = carried;
            const bool found = marks.FindCleanLine(translator, from, maxOutput, &line, &script);
            const bool expected = translator.FindCleanLine(text.data() + from, static_cast<int>(size - from), maxOutput,
                                                           &expectedLine, &expectedScript);
            ExpectSame(found, line, expected, expectedLine, from);
        }

        marks.Reset(translator, text.data(), size, carried);
        CopyRun script = carried;
        for (size_t from = 0; from < size;) {
            CDataTranslator<WCHAR>::CleanLine line, expectedLine;
            CopyRun expectedScript = script;
            const bool expected = translator.FindCleanLine(text.data() + from, static_cast<int>(size - from), maxOutput,
                                                           &expectedLine, &expectedScript);
            const bool found = marks.FindCleanLine(translator, from, maxOutput, &line, &script);
            ExpectSame(found, line, expected, expectedLine, from);
            clean += found ? 1 : 0;
            from += found ? static_cast<size_t>(line.consumed) : 1;
        }
    }
    EXPECT_GT(clean, 50);
}

// Every start, and line by line as the cutter asks, with the script carried, over stretches that end
// inside a block and on its border, with length limits that cut lines, for each kind of line end.
TEST(WideLineMarks, CleanLinesAreTheTranslatorsOwn)
{
    for (const int options : {kDefaultTranslationOptions, kCrEndsLine, kLfEndsLine}) {
        SCOPED_TRACE(options);
        ExpectCleanLinesAsTheTranslator(CDataTranslator<WCHAR>(options, true, 0));
    }
}

}  // namespace
