// The core line interpreter: lines cut from every reader agree with a plain model of the rules,
// wherever the chunk borders fall; then the limits, numbering, binary check and restore points.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <span>
#include <string_view>

#include "Wordmill/interpret/text/CoreDataInterpreter.h"
#include "Wordmill/interpret/text/DataInterpreterReaderDBCS.h"
#include "Wordmill/interpret/text/DataInterpreterReaderRaw.h"
#include "Wordmill/interpret/text/DataInterpreterReaderString.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF8.h"
#include "Wordmill/linelist/SearchLine.h"
#include "support/AllocationCounter.h"
#include "text/WordScreen.h"
#include "text/reading/ReadingFixtures.h"

namespace {

using namespace reading_test;

// The border tests place their text around this many characters. The value of the 16-bit
// interpreter is used for the 8-bit one as well.
constexpr int kChunk = CCoreDataInterpreter<WCHAR>::kMinChunk;

// The rules of line cutting for lines shorter than the maximum, written plainly over the whole text:
// CR, LF and CR LF end lines; a control run after kept text becomes one space (none at the start of a
// line, after a replaced character, or when it begins with NUL); empty lines are skipped but counted;
// the text ends with a line end of its own.
ReadResult Model(const std::u16string& text, bool narrow)
{
    // Only Kept lets a control character add a space. "a\x01\x02b" becomes "a b": the first
    // control adds the space and moves to Special, where the second adds nothing.
    enum class Previous { LineStart, Kept, Special };
    ReadResult result;
    // The line end that the end of the text stands for. It closes an open last line; after a text
    // that already ended its line it counts one more, empty line. An empty text therefore ends at
    // number 1.
    const std::u16string s = text + u"\r\n";
    std::u16string line;
    Previous previous = Previous::LineStart;
    int number = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            // Takes the LF together with its CR so that the pair counts once. In CR CR LF the
            // first CR stands alone, which makes two line ends.
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            // Counted before the test for an empty line, so skipped lines still use up a number.
            ++number;
            if (!line.empty())
                result.lines.push_back({number, line});
            line.clear();
            previous = Previous::LineStart;
        } else if (c < 0x20 && c != u'\t') {
            // A NUL adds no space but still moves to Special, so controls right after it add none
            // either: NUL and \x01 between a and b give "ab".
            if (previous == Previous::Kept && c != 0)
                line += u' ';
            // Set at the start of a line too. The next kept character sets Kept again, so only a
            // control after that can add a space.
            previous = Previous::Special;
        } else if (!narrow && c == 0x00A0) {
            line += u' ';
            // A replaced character counts as Special, so U+00A0 followed by \x01 gives one space,
            // not two. In narrow text the byte A0 is kept as it is.
            previous = Previous::Special;
        } else if (!narrow && c == 0xFB01) {
            line += u"fi";
            previous = Previous::Special;
        } else {
            line += c;
            previous = Previous::Kept;
        }
    }
    result.endNumber = number;
    return result;
}

// One entry for each reader the model is compared with. Raw is the only one read by the 8-bit
// interpreter, and the tests give it its own palettes.
enum class Source { Utf8, Utf16Little, Utf16Big, StringW, Raw };
constexpr Source kAllSources[] = {Source::Utf8, Source::Utf16Little, Source::Utf16Big, Source::StringW, Source::Raw};

// Encodes the same text for the chosen source, sets up the matching reader and interpreter, and
// collects all lines. Failures to open are returned in the result, not checked here, so tests can
// also expect them.
ReadResult ReadThrough(Source source, const std::u32string& text, int maxLineLength = kDefaultMaxLineLength)
{
    const auto config = MakeConfig(maxLineLength);
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader> reader;
    std::shared_ptr<INTERNAL_IFC::IDataInterpreter> interpreter;
    switch (source) {
        case Source::Utf8:
            reader = std::make_shared<CDataInterpreterReaderUTF8>(MakeStream(EncodeUtf8(text)), 0, false);
            break;
        case Source::Utf16Little:
        case Source::Utf16Big: {
            const bool big = source == Source::Utf16Big;
            reader =
                std::make_shared<CDataInterpreterReaderUTF16>(MakeStream(Utf16Bytes(EncodeUtf16(text), big)), 0, big);
            break;
        }
        case Source::StringW:
            reader = std::make_shared<CDataInterpreterReaderStringW>(CStringW(EncodeUtf16(text)));
            break;
        case Source::Raw: {
            Bytes bytes;
            // Each code point is cut to one byte, so a text compared with the model must stay
            // below U+0100 for this source.
            for (const char32_t c : text)
                bytes.push_back(static_cast<unsigned char>(c));
            reader = std::make_shared<CDataInterpreterReaderRaw>(MakeStream(bytes));
            break;
        }
    }
    // The character type has to fit the reader: raw bytes go to the char interpreter, while the
    // other readers here deliver 16-bit text.
    if (source == Source::Raw)
        interpreter = std::make_shared<CCoreDataInterpreter<char>>(config);
    else
        interpreter = std::make_shared<CCoreDataInterpreter<WCHAR>>(config);
    // The reader has to be set before the lines are read, since Open fails without one. The cast
    // is to a reference, so an interpreter lacking the core interface throws instead of giving
    // null.
    dynamic_cast<INTERNAL_IFC::ICoreDataInterpreter&>(*interpreter).SetReader(reader);
    return ReadAllLines(*interpreter);
}

std::u16string Wide(const std::u32string& text)
{
    return EncodeUtf16(text);
}

// Short lines of ASCII up to exactly length characters, the last one left open.
std::u32string Filler(size_t length)
{
    std::u32string text;
    // The repeated piece is 12 characters long. Filler(30) adds it twice, up to 24, and then six
    // w, so the next text appended begins at exactly index 30.
    while (text.size() + 12 <= length)
        text += U"filler text\n";
    text.append(length - text.size(), U'w');
    return text;
}

// An ASSERT here leaves this helper but not the calling loop, so the other sources and texts still
// run; the label tells which one failed.
void ExpectSameAsModel(Source source, const std::u32string& text, const std::string& label)
{
    const bool narrow = source == Source::Raw;
    // The model works on UTF-16 units, so a character beyond U+FFFF counts as two there, as it
    // does in the lines read.
    const ReadResult expected = Model(Wide(text), narrow);
    const ReadResult actual = ReadThrough(source, text);
    ASSERT_EQ(actual.openResult, S_OK) << label;
    // Checked before the loop, which indexes both lists by the expected size.
    ASSERT_EQ(actual.lines.size(), expected.lines.size()) << label;
    for (size_t i = 0; i < expected.lines.size(); ++i)
        ASSERT_EQ(actual.lines[i], expected.lines[i]) << label << ", line " << i;
    EXPECT_EQ(actual.endNumber, expected.endNumber) << label;
}

TEST(CoreDataInterpreter, SeamsOnChunkBordersChangeNothing)
{
    // Things that must not fall apart at a border: a line end of two characters, characters of
    // several bytes or units, a control run, and a replaced character whose effect reaches the
    // control after it.
    const std::u32string seams[] = {U"\r\n",      U"\r\r\n", U"\U0001F600x", U"\u20ACx",
                                    U"\x01\x01y", U"\x01y",  U"\u00A0\x01y"};
    const std::u32string narrowSeams[] = {U"\r\n", U"\xE9x", U"\x01\x01y", U"\x01y", U"\r\r\n"};
    // A fixed seed makes each run see the same texts, so a failure can be repeated.
    std::mt19937 random(5);
    const std::vector<std::u32string> palette = {U"ab", U" ", U"\n", U"\r\n", U"\x01", U"\u00E9", U"\U0001F600"};
    for (const Source source : kAllSources) {
        const bool narrow = source == Source::Raw;
        // The widest seam character, U+1F600, takes four bytes in UTF-8. At shift -4 it ends
        // exactly at the border, at -3 to -1 the border splits it, and from 0 on it lies behind.
        // The filler is ASCII, so bytes and characters agree up to there.
        for (int shift = -4; shift <= 4; ++shift)
            for (const auto& seam :
                 narrow ? std::span<const std::u32string>(narrowSeams) : std::span<const std::u32string>(seams)) {
                const std::u32string tail = narrow ? U"tail\n" : RandomText(random, palette, 20);
                const int length = kChunk + shift;
                std::u32string text = Filler(static_cast<size_t>(length));
                text.append(seam).append(tail);
                ExpectSameAsModel(
                    source, text,
                    "source " + std::to_string(static_cast<int>(source)) + ", shift " + std::to_string(shift));
            }
    }
}

TEST(CoreDataInterpreter, RandomTextsAgreeWithTheModel)
{
    // Holds each kind of piece the model treats specially, plus the line ends in all their
    // combinations. The NUL is built with a count because a string made from a literal ends at the
    // first NUL.
    const std::vector<std::u32string> palette = {U"word",
                                                 U"a",
                                                 U" ",
                                                 U"\t",
                                                 U"\n",
                                                 U"\r",
                                                 U"\r\n",
                                                 U"\n\n",
                                                 U"\x01",
                                                 U"\x01\x02\x03",
                                                 std::u32string(1, U'\0'),
                                                 U"\f",
                                                 U"\u00E9",
                                                 U"\u20AC",
                                                 U"\U0001F600",
                                                 U"\u00A0",
                                                 U"\uFB01"};
    // Each character here fits in one byte. E9 and A0 are kept unchanged by the narrow rules.
    const std::vector<std::u32string> narrowPalette = {
        U"word", U"a", U" ", U"\t", U"\n", U"\r", U"\r\n", U"\x01\x02", std::u32string(1, U'\0'), U"\xE9", U"\xA0"};
    std::mt19937 random(9);
    for (const Source source : kAllSources) {
        for (int round = 0; round < 3; ++round) {
            const auto& pieces = source == Source::Raw ? narrowPalette : palette;
            ExpectSameAsModel(
                source, RandomText(random, pieces, 40000),
                "source " + std::to_string(static_cast<int>(source)) + ", round " + std::to_string(round));
        }
    }
}

// 16-bit text finds its line ends from marks of the whole buffer that pass over the last script's run:
// long stretches of one script, switches within a line and between refills, and kept signs outside
// any run must cut the lines the model cuts.
TEST(CoreDataInterpreter, ScriptStretchesAgreeWithTheModel)
{
    const std::vector<std::u32string> common = {U" ",      U"\n",     U"\r\n",   U"\r",     U"\x01\x02",
                                                U"\u00AB", U"\u00BB", U"\u2014", U"\u00A0", U"\uFB01"};
    // Cyrillic, Greek, Han and Latin words. The last set includes an é, so it is not pure ASCII
    // either.
    const std::vector<std::vector<std::u32string>> scripts = {
        {U"\u0432\u043D\u0438\u043C\u0430\u043D\u0438\u0435", U"\u0441\u043B\u043E\u0432\u043E", U"\u0401"},
        {U"\u03BB\u03CC\u03B3\u03BF\u03C2", U"\u03A9"},
        {U"\u65E5\u672C\u8A9E", U"\u6F22"},
        {U"word", U"caf\u00E9"},
    };
    std::mt19937 random(31);
    // Raw is left out because these scripts do not fit in single bytes.
    for (const Source source : {Source::Utf8, Source::Utf16Little, Source::Utf16Big, Source::StringW}) {
        for (const size_t stretch : {size_t{3}, size_t{400}, size_t{30000}}) {
            std::u32string text;
            // Three chunks of text at the least, so that the reading must refill and a stretch can
            // run across a border.
            while (text.size() < 3 * static_cast<size_t>(kChunk)) {
                std::vector<std::u32string> palette = common;
                const auto& script = scripts[random() % scripts.size()];
                // The script's pieces go in three times, so they are not drowned by the common
                // signs and line ends: the Cyrillic set gives 9 entries beside the 10 common ones.
                for (int weight = 0; weight < 3; ++weight)
                    palette.insert(palette.end(), script.begin(), script.end());
                text += RandomText(random, palette, stretch);
            }
            ExpectSameAsModel(
                source, text,
                "source " + std::to_string(static_cast<int>(source)) + ", stretch " + std::to_string(stretch));
        }
    }
}

// Fixed cases that do not depend on the model. "a\n\nb\n" ends at 4 but "a\n\nb" at 3, because the
// end of the text closes the open b in the second and an extra empty line in the first.
TEST(CoreDataInterpreter, NumbersCountEveryLineEnd)
{
    const struct {
        std::u32string text;
        std::vector<Line> lines;
        int endNumber;
    } cases[] = {
        {U"", {}, 1},
        {U"a\n\nb\n", {{1, u"a"}, {3, u"b"}}, 4},
        {U"a\n\nb", {{1, u"a"}, {3, u"b"}}, 3},
        {U"a\r\rb\r\n", {{1, u"a"}, {3, u"b"}}, 4},
        {U"\x01\x02\n \n", {{2, u" "}}, 3},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadThrough(Source::StringW, c.text);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.endNumber, c.endNumber);
    }
}

TEST(CoreDataInterpreter, LongLinesWrapNearTheMaximum)
{
    // The last case, 30000 characters cut into L and 10000, fixes L at 20000.
    constexpr int L = kDefaultMaxLineLength;  // wrap window 40
    const std::u32string a19999(L - 1, U'a');
    // A line is cut once it reaches the maximum plus the window: L + 39 characters stay whole, L +
    // 40 become L and 40. In the third case there are blanks at L - 30 and at L; the higher one
    // wins, and it opens the second piece, which makes 1 + 50 = 51 characters.
    const struct {
        const char* name;
        std::u32string text;
        std::vector<size_t> lengths;
        size_t restStartsAt;  // index in the text where the second piece begins, when there is one
    } cases[] = {
        {"just below the limit", std::u32string(L + 39, U'a') + U"\n", {L + 39}, 0},
        {"at the limit", std::u32string(L + 40, U'a') + U"\n", {L, 40}, L},
        {"at the limit, highest blank in the window",
         a19999.substr(0, L - 30) + U" " + std::u32string(29, U'b') + U" " + std::u32string(50, U'c') + U"\n",
         {L, 51},
         L},
        {"window without a blank, first blank after",
         std::u32string(L + 10, U'a') + U" " + std::u32string(40, U'b') + U"\n",
         {L + 10, 41},
         L + 10},
        {"no blank at all", std::u32string(30000, U'a') + U"\n", {L, 10000}, L},
    };
    for (const Source source : {Source::StringW, Source::Raw})
        for (const auto& c : cases) {
            const ReadResult result = ReadThrough(source, c.text);
            ASSERT_EQ(result.lines.size(), c.lengths.size()) << c.name;
            for (size_t i = 0; i < c.lengths.size(); ++i) {
                EXPECT_EQ(result.lines[i].text.size(), c.lengths[i]) << c.name;
                EXPECT_EQ(result.lines[i].number, 1) << c.name;  // every piece keeps the line's number
            }
            if (c.lengths.size() > 1) {
                // The blank at which a line is cut is not dropped but begins the next piece, so
                // the pieces together still hold the whole text.
                EXPECT_EQ(result.lines[1].text.front(), static_cast<char16_t>(c.text[c.restStartsAt])) << c.name;
            }
        }
}

TEST(CoreDataInterpreter, WrapLooksOnlyAtGatheredCharacters)
{
    // Maximum 10, window 4. A first line leaves a blank at index 10 of the line buffer; a later line of
    // exactly 10 characters ends at the chunk border and is wrapped at its own blank, not at that one.
    const std::u32string first = U"0123456789 z\n";
    // Ten characters, with the blank at index 7.
    const std::u32string border = U"abcdefg hi";
    std::u32string text = first;
    // What is left between the first line and the border text, kChunk - 23. If that is odd, one
    // piece of three characters makes the rest even, and pieces of two then land exactly on kChunk
    // - 10. The border text so ends with the chunk.
    const size_t filler = kChunk - border.size() - first.size();
    if (filler % 2)
        text += U"xy\n";
    while (text.size() < kChunk - border.size())
        text += U"x\n";
    text += border + U"jk\n";
    // The first line has 12 characters, below the 10 + 4 at which a line is cut, and stays whole.
    // That leaves its blank in the buffer for the later line to trip over.
    const ReadResult result = ReadThrough(Source::StringW, text, 10);
    ASSERT_GE(result.lines.size(), 3u);
    const auto last = result.lines.size() - 1;
    EXPECT_EQ(result.lines[0].text, u"0123456789 z");
    // The line is cut at its own blank, at index 7. The rest, " hi", is carried over the border
    // and joined by "jk" from the next chunk.
    EXPECT_EQ(result.lines[last - 1].text, u"abcdefg");
    EXPECT_EQ(result.lines[last].text, u" hijk");
    EXPECT_EQ(result.lines[last - 1].number, result.lines[last].number);
}

// The length is refused by Open, not when the configuration is made, and negative values get the
// same code as zero.
TEST(CoreDataInterpreter, MaximumBelowOneFailsOpen)
{
    for (const int length : {0, -5}) {
        const ReadResult result = ReadThrough(Source::StringW, U"text\n", length);
        EXPECT_EQ(result.openResult, kBadMaxLineLength) << length;
    }
    const ReadResult one = ReadThrough(Source::StringW, U"abc\n", 1);
    EXPECT_EQ(one.lines, (std::vector<Line>{{1, u"a"}, {1, u"b"}, {1, u"c"}}));
    EXPECT_EQ(one.endNumber, 2);
}

// Masking keeps the low seven bits: E9 becomes 69, which is "i". Both character types must do it,
// giving "cafi" from either.
TEST(CoreDataInterpreter, SevenBitMasksEveryCharacter)
{
    auto narrow = std::make_shared<CCoreDataInterpreter<char>>(MakeConfig(kDefaultMaxLineLength, 7, true));
    narrow->SetReader(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(ToBytes("caf\xE9\n"))));
    EXPECT_EQ(ReadAllLines(*narrow).lines, (std::vector<Line>{{1, u"cafi"}}));
    auto wide = std::make_shared<CCoreDataInterpreter<WCHAR>>(MakeConfig(kDefaultMaxLineLength, 7, true));
    wide->SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(u"caf\u00E9\n")));
    EXPECT_EQ(ReadAllLines(*wide).lines, (std::vector<Line>{{1, u"cafi"}}));
}

// A character that masks to CR (0x8D, U+010D) as the last of a chunk, its LF the first of the next:
// one line end, as anywhere else in the file.
TEST(CoreDataInterpreter, SevenBitCrOnAChunkBorderStaysHalfOfCrLf)
{
    // 8D and 10D both give 0D under the mask 7F. The first fits in a byte and tests the 8-bit
    // interpreter, the second is beyond a byte and tests the 16-bit one.
    for (const char32_t masksToCr : {U'\x8D', U'\u010D'}) {
        const bool narrow = masksToCr < 0x100;
        // One short of a chunk, so the character added next is the last of its chunk and the LF
        // opens the following one.
        std::u32string text = Filler(kChunk - 1);
        text += masksToCr;
        text += U"\ntail\n";
        // The model knows no masking, so it is given the text as it looks after the mask, with a
        // plain CR LF at the border.
        std::u16string masked;
        for (const char32_t c : text)
            masked += static_cast<char16_t>(c & 0x7F);
        const auto config = MakeConfig(kDefaultMaxLineLength, 7, true);
        std::shared_ptr<INTERNAL_IFC::IDataInterpreter> interpreter;
        if (narrow) {
            Bytes bytes(text.begin(), text.end());
            auto core = std::make_shared<CCoreDataInterpreter<char>>(config);
            core->SetReader(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(bytes)));
            interpreter = core;
        } else {
            auto core = std::make_shared<CCoreDataInterpreter<WCHAR>>(config);
            core->SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(EncodeUtf16(text))));
            interpreter = core;
        }
        const ReadResult expected = Model(masked, narrow);
        const ReadResult actual = ReadAllLines(*interpreter);
        EXPECT_EQ(actual.lines, expected.lines) << (narrow ? "narrow" : "wide");
        EXPECT_EQ(actual.endNumber, expected.endNumber) << (narrow ? "narrow" : "wide");
    }
}

// Reads the text to its end before asking, because control runs are counted while lines are cut;
// the verdict then covers the whole input.
template <typename Char>
bool IsBinaryAfterReading(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& reader)
{
    CCoreDataInterpreter<Char> interpreter(MakeConfig(kDefaultMaxLineLength));
    interpreter.SetReader(reader);
    ReadAllLines(interpreter);
    return interpreter.IsBinary();
}

TEST(CoreDataInterpreter, BinaryCheckCountsControlRunsAgainstTheSize)
{
    constexpr UINT kShiftJis = 932;
    std::string nulRun(1000, 'a');
    // Replaces characters instead of inserting them, so the size stays 1000 and the run is 11 in
    // 1000, a little over one percent. The second text has 3 in 5000 and is not binary.
    nulRun.replace(500, 11, std::string(11, '\0'));
    std::string smallRun(5000, 'a');
    smallRun.replace(100, 3, "\x01\x02\x03");
    EXPECT_TRUE(IsBinaryAfterReading<char>(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(ToBytes(nulRun)))));
    EXPECT_TRUE(IsBinaryAfterReading<WCHAR>(
        std::make_shared<CDataInterpreterReaderDBCS>(MakeStream(ToBytes(nulRun)), kShiftJis)));
    EXPECT_FALSE(
        IsBinaryAfterReading<char>(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(ToBytes(smallRun)))));

    CCoreDataInterpreter<WCHAR> utf16(MakeConfig(kDefaultMaxLineLength));
    utf16.SetReader(std::make_shared<CDataInterpreterReaderUTF16>(MakeStream({}), 0, false));
    EXPECT_FALSE(utf16.EnableBinaryCheck(true));  // the reader cannot support it
    // Even a text of nothing but NULs is not called binary through this reader, since the check
    // cannot be turned on for it.
    EXPECT_FALSE(IsBinaryAfterReading<WCHAR>(std::make_shared<CDataInterpreterReaderUTF16>(
        MakeStream(Utf16Bytes(std::u16string(20, u'\0'), false)), 0, false)));
}

// The size, which may cost the reader a system call, is asked only of text that holds a counted
// control run, and then once; the verdict is the one the size gives.
TEST(CoreDataInterpreter, BinaryCheckAsksTheSizeOnlyAfterAControlRun)
{
    struct Case {
        std::string text;
        int sizeQuestions;
        bool binary;
    };
    // In the fourth case the final \x04 stands alone, which by the second case is no run, leaving
    // 3 in 301 characters, just under one percent. The last case has 21 in 2521, an even smaller
    // share, and is binary all the same, so the share alone does not decide.
    const Case cases[] = {
        // text                                              size asked  binary
        {std::string(3000, 'a') + "\nplain text\r\n", 0, false},
        {"a\x01" + std::string(50, 'b'), 0, false},  // a lone control character is no run
        {"a\x01\x02" + std::string(50, 'b'), 1, true},
        {"a\x01\x02\x03" + std::string(296, 'b') + "\x04", 1, false},
        {std::string(2500, 'c') + std::string(21, '\x01'), 1, true},
    };
    for (const Case& c : cases) {
        const auto stream = MakeStream(ToBytes(c.text));
        const auto reader = std::make_shared<CDataInterpreterReaderRaw>(stream);
        // Taken after the reader is made, so that questions asked while setting it up are not
        // counted as the interpreter's.
        const int questionsBefore = stream->stats;
        EXPECT_EQ(IsBinaryAfterReading<char>(reader), c.binary) << c.text.size();
        EXPECT_EQ(stream->stats - questionsBefore, c.sizeQuestions) << c.text.size();
    }
}

TEST(CoreDataInterpreter, EndOfInputRepeatsAndCloseReachesTheStream)
{
    // The test keeps its own hold on the stream, so the number of closes can be read after the
    // interpreter is gone.
    const auto stream = MakeStream(ToBytes("one\n"));
    {
        CCoreDataInterpreter<char> interpreter(MakeConfig(kDefaultMaxLineLength));
        // Open without a reader fails but does no lasting harm: the same interpreter opens once it
        // has one.
        EXPECT_EQ(interpreter.Open(CStringW()), E_FAIL);  // no reader yet
        interpreter.SetReader(std::make_shared<CDataInterpreterReaderRaw>(stream));
        const auto line = std::make_shared<CSearchLine>(false);
        ASSERT_EQ(interpreter.Open(CStringW()), S_OK);
        EXPECT_EQ(interpreter.GetNextLine(line), S_OK);
        EXPECT_EQ(interpreter.GetNextLine(line), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
        EXPECT_EQ(interpreter.GetNextLine(line), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
        EXPECT_EQ(line->GetLineNumber(), 2);
        EXPECT_EQ(interpreter.GetInfo()->GetType(), INTERNAL_IFC::kInterpreterFileReader);
    }
    // Exactly one close, though the test never calls Close itself.
    EXPECT_EQ(stream->closes, 1);  // the destructor closes the reader
}

TEST(CoreDataInterpreter, FailingReadFailsOpen)
{
    const auto stream = MakeStream(ToBytes("one\n"));
    CCoreDataInterpreter<char> interpreter(MakeConfig(kDefaultMaxLineLength));
    interpreter.SetReader(std::make_shared<CDataInterpreterReaderRaw>(stream));
    // Switched on after the reader is in place, so the failure can only arise inside Open, which
    // therefore reads the first chunk itself. Its code comes back unchanged.
    stream->failReads = true;
    EXPECT_EQ(interpreter.Open(CStringW()), CMemoryStream::kInjectedFailure);
}

// A restore point made from chosen values, which lets a test start at any place and with any line
// number without reading up to it.
class CRestorePoint final : public INTERNAL_IFC::IRestorePoint {
public:
    CRestorePoint(std::int64_t reader, int buffer, int line) : reader_(reader), buffer_(buffer), line_(line) {}
    std::int64_t GetReaderPosition() override { return reader_; }
    int GetBufferPosition() override { return buffer_; }
    int GetLineNumber() override { return line_; }

private:
    std::int64_t reader_;
    int buffer_;
    int line_;
};

TEST(CoreDataInterpreter, RestorePointResumesAtItsPlace)
{
    CCoreDataInterpreter<WCHAR> interpreter(MakeConfig(kDefaultMaxLineLength));
    interpreter.SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(u"ab\ncd\nef\n")));
    ASSERT_EQ(interpreter.Open(CStringW()), S_OK);
    const auto line = std::make_shared<CSearchLine>(false);
    // The reader goes back to character 3, the c, and the buffer position skips 3 more, "cd" and
    // its line end, so reading starts at "ef". The number is that of the line already passed, 10,
    // so the next line gets 11.
    EXPECT_EQ(interpreter.GotoRestorePoint(std::make_shared<CRestorePoint>(3, 3, 10)), S_OK);
    ASSERT_EQ(interpreter.GetNextLine(line), S_OK);
    EXPECT_EQ(line->TextRecord().GetWideText().str(), u"ef");
    EXPECT_EQ(line->GetLineNumber(), 11);
    // One position before the buffer and one far behind the nine characters of text are both
    // refused.
    for (const int outside : {-1, 100})
        EXPECT_EQ(interpreter.GotoRestorePoint(std::make_shared<CRestorePoint>(0, outside, 1)), kBadRestorePoint);
}

// More lines than an int counts: the numbers stop at the largest one instead of overflowing.
TEST(CoreDataInterpreter, LineNumbersStopAtTheLargestInt)
{
    // A maximum of 3 makes the five characters of "cdefg" wrap, so the limit is tested on the
    // pieces of a wrapped line as well.
    CCoreDataInterpreter<WCHAR> interpreter(MakeConfig(3));
    interpreter.SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(u"a\nb\ncdefg\n")));
    ASSERT_EQ(interpreter.Open(CStringW()), S_OK);
    // Starts one below the largest int instead of reading billions of lines: the first line takes
    // INT_MAX and each later one would overflow.
    ASSERT_EQ(interpreter.GotoRestorePoint(std::make_shared<CRestorePoint>(0, 0, INT_MAX - 1)), S_OK);
    const auto line = std::make_shared<CSearchLine>(false);
    std::vector<int> numbers;
    while (interpreter.GetNextLine(line) == S_OK)
        numbers.push_back(line->GetLineNumber());
    EXPECT_EQ(numbers, (std::vector<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX}));  // cdefg wraps into two pieces
    EXPECT_EQ(line->GetLineNumber(), INT_MAX);
}

TEST(CoreDataInterpreter, WarmLinesCostNoAllocation)
{
    std::u16string text;
    // The length goes round every 50 lines, so the longest line comes at i = 49, within the 60
    // lines read before counting starts.
    for (int i = 0; i < 2000; ++i)
        text += u"a line that does not match " + std::u16string(i % 50, u'x') + u"\r\n";
    for (const bool wide : {true, false}) {
        std::shared_ptr<INTERNAL_IFC::IDataInterpreter> interpreter;
        if (wide) {
            auto core = std::make_shared<CCoreDataInterpreter<WCHAR>>(MakeConfig(kDefaultMaxLineLength));
            core->SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(text)));
            interpreter = core;
        } else {
            std::string narrow(text.begin(), text.end());
            auto core = std::make_shared<CCoreDataInterpreter<char>>(MakeConfig(kDefaultMaxLineLength));
            core->SetReader(std::make_shared<CDataInterpreterReaderStringA>(CStringA(narrow)));
            interpreter = core;
        }
        ASSERT_EQ(interpreter->Open(CStringW()), S_OK);
        const auto line = std::make_shared<CSearchLine>(false);
        for (int i = 0; i < 60; ++i)  // until the line's record has held the longest line
            ASSERT_EQ(interpreter->GetNextLine(line), S_OK);
        int lines = 0;
        // The count is taken inside the block and checked outside it, so that what the checks may
        // allocate does not count.
        long allocations = 0;
        {
            test_support::AllocationCounter counter;
            while (interpreter->GetNextLine(line) == S_OK)
                ++lines;
            allocations = counter.Count();
        }
        EXPECT_EQ(lines, 2000 - 60);
        EXPECT_EQ(allocations, 0) << (wide ? "wide" : "narrow");
    }
}

// The library's own line is filled without the interface; both ways must give the same lines, numbers,
// results and binary verdicts, wraps and control runs included.
template <typename Char>
void ExpectDirectLinesAsThroughTheInterface(
    const std::function<std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>()>& reader, int maxLineLength,
    const std::string& label)
{
    // Two interpreters step through equal input side by side. Each needs a reader of its own,
    // because reading moves the reader on; that is why a function making readers is passed in.
    CCoreDataInterpreter<Char> throughInterface(MakeConfig(maxLineLength));
    CCoreDataInterpreter<Char> direct(MakeConfig(maxLineLength));
    throughInterface.SetReader(reader());
    direct.SetReader(reader());
    ASSERT_EQ(throughInterface.Open(CStringW()), S_OK) << label;
    ASSERT_EQ(direct.Open(CStringW()), S_OK) << label;
    // Typed as the interface so that GetNextLine gets a line it knows only as ISearchLine, while
    // own is the library's class and goes to NextLine directly.
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> shared = std::make_shared<CSearchLine>(false);
    CSearchLine own(false);
    for (int i = 0;; ++i) {
        const HRESULT expected = throughInterface.GetNextLine(shared);
        ASSERT_EQ(direct.NextLine(own), expected) << label << ", line " << i;
        ASSERT_EQ(own.GetLineNumber(), shared->GetLineNumber()) << label << ", line " << i;
        ASSERT_EQ(own.TextRecord().GetWideText().str(), shared->TextRecord().GetWideText().str())
            << label << ", line " << i;
        // Compared after each line and not just at the end, since the verdict can change as more
        // control runs are read.
        ASSERT_EQ(direct.IsBinary(), throughInterface.IsBinary()) << label << ", line " << i;
        if (expected != S_OK)
            break;
    }
}

TEST(CoreDataInterpreter, DirectLinesAgreeWithTheInterface)
{
    const std::vector<std::u32string> palette = {U"word",     U" ",    U"\t",     U"\n",     U"\r\n", U"\r",
                                                 U"\x01\x02", U"\x01", U"\u00E9", U"\u20AC", U"\n\n", U"longerword"};
    std::mt19937 random(17);
    // The maximum 7 is shorter than "longerword", so wraps are frequent; 64 wraps only lines
    // joined from several pieces.
    for (const int maxLineLength : {7, 64, kDefaultMaxLineLength}) {
        for (int round = 0; round < 3; ++round) {
            const std::u32string text = RandomText(random, palette, 30000);
            const std::string label = "maximum " + std::to_string(maxLineLength) + ", round " + std::to_string(round);
            // The euro sign loses its upper byte here. That does no harm, because both ways of
            // reading get the same bytes and no model is involved.
            Bytes narrow;
            for (const char32_t c : text)
                narrow.push_back(static_cast<unsigned char>(c));
            ExpectDirectLinesAsThroughTheInterface<char>(
                [&] { return std::make_shared<CDataInterpreterReaderRaw>(MakeStream(narrow)); }, maxLineLength,
                "narrow, " + label);
            const Bytes wide = Utf16Bytes(EncodeUtf16(text), false);
            ExpectDirectLinesAsThroughTheInterface<WCHAR>(
                [&] { return std::make_shared<CDataInterpreterReaderUTF16>(MakeStream(wide), 0, false); },
                maxLineLength, "wide, " + label);
        }
    }
}

// 8-bit and 16-bit text find their line ends from marks of the whole buffer, each its own way. Over ASCII
// both must cut the same lines, under every choice of line ends, with wraps and chunk borders among them.
TEST(CoreDataInterpreter, NarrowLinesAgreeWithWideLinesUnderEveryLineEndChoice)
{
    // Includes controls on both sides of a line end and 7F, the ASCII control that lies outside
    // the range below 20. The last word has 34 characters and must wrap by itself at a maximum of
    // 7.
    const std::vector<std::u32string> palette = {U"word",
                                                 U" ",
                                                 U"\t",
                                                 U"\n",
                                                 U"\r\n",
                                                 U"\r",
                                                 U"\n\n",
                                                 U"\r\r\n",
                                                 U"\x01\x02",
                                                 U"\x0c",
                                                 U"\x1f",
                                                 U"\x7f",
                                                 U"\x01\n\x01",
                                                 std::u32string(1, U'\0'),
                                                 U"a-much-longer-word-than-the-others"};
    // CR and LF can be switched separately, so each is tried alone, both together, and neither
    // with 0.
    const int choices[] = {kDefaultTranslationOptions, kCrEndsLine | kLfEndsLine, kCrEndsLine, kLfEndsLine, 0};
    std::mt19937 random(23);
    for (const int options : choices)
        for (const int maxLineLength : {7, 64, kDefaultMaxLineLength}) {
            const std::u32string text = RandomText(random, palette, 12000);
            Bytes narrow;
            for (const char32_t c : text)
                narrow.push_back(static_cast<unsigned char>(c));
            const auto read = [&](const std::shared_ptr<INTERNAL_IFC::IDataInterpreter>& interpreter,
                                  const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& reader) {
                dynamic_cast<INTERNAL_IFC::ICoreDataInterpreter&>(*interpreter).SetReader(reader);
                return ReadAllLines(*interpreter);
            };
            const auto config = MakeConfig(maxLineLength, options);
            // The wide interpreter serves as the reference. Model cannot, because it always ends
            // lines at both CR and LF and knows no maximum length.
            const ReadResult expected = read(std::make_shared<CCoreDataInterpreter<WCHAR>>(config),
                                             std::make_shared<CDataInterpreterReaderStringW>(CStringW(Wide(text))));
            const ReadResult actual = read(std::make_shared<CCoreDataInterpreter<char>>(config),
                                           std::make_shared<CDataInterpreterReaderRaw>(MakeStream(narrow)));
            const std::string label =
                "options " + std::to_string(options) + ", maximum " + std::to_string(maxLineLength);
            ASSERT_EQ(actual.openResult, S_OK) << label;
            ASSERT_EQ(actual.lines.size(), expected.lines.size()) << label;
            for (size_t i = 0; i < expected.lines.size(); ++i)
                ASSERT_EQ(actual.lines[i], expected.lines[i]) << label << ", line " << i;
            EXPECT_EQ(actual.endNumber, expected.endNumber) << label;
        }
}

}  // namespace

namespace {

// One round: what a single call of PassScreenedLines reports, and the line NextLine gives right
// after it.
struct PassStep {
    int lines;
    // Characters of the passed lines without their line ends; an empty line adds to lines but
    // nothing here.
    int characters;
    // The number of the last passed line that has characters, so empty lines behind it do not move
    // it; 0 when nothing was passed.
    int lastNumber;
    std::u16string next;  // the line NextLine gives after the pass
    int nextNumber;
};

// Takes the first line through NextLine, then alternates passing and taking one line until the
// end. The first line is therefore in no step: the steps start with what is passed after it.
template <typename Char>
std::vector<PassStep> PassThrough(const std::u16string& text, const std::u16string& word, int firstNumber, int* asked)
{
    CCoreDataInterpreter<Char> interpreter(MakeConfig(kDefaultMaxLineLength));
    if constexpr (sizeof(Char) == 1) {
        Bytes bytes(text.begin(), text.end());
        interpreter.SetReader(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(bytes)));
    } else {
        interpreter.SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(text)));
    }
    EXPECT_EQ(interpreter.Open(CStringW()), S_OK);
    // Going back to the very start changes nothing but the numbering: the first line then gets
    // firstNumber + 1.
    EXPECT_EQ(interpreter.GotoRestorePoint(std::make_shared<CRestorePoint>(0, 0, firstNumber)), S_OK);
    CSearchLine line(false);
    WordScreen screen(word);
    std::vector<PassStep> steps;
    EXPECT_EQ(interpreter.NextLine(line), S_OK);
    for (;;) {
        const auto passed = interpreter.PassScreenedLines(screen);
        const HRESULT hr = interpreter.NextLine(line);
        // The end has no text of its own and is marked "(end)", but its number is kept, to show
        // that passed lines were counted.
        steps.push_back({passed.lines, static_cast<int>(passed.characters), passed.lastNumber,
                         hr == S_OK ? line.TextRecord().GetWideText().str() : u"(end)", line.GetLineNumber()});
        if (hr != S_OK)
            break;
    }
    *asked = screen.asked;
    return steps;
}

// The interpreter passes over the clean lines below the screen's answer with the numbers NextLine
// would give them, stops at a line it would translate and passes nothing after it, asks the screen
// once for a clean stretch and again after a translated line, and never passes a line whose number
// would reach the largest int.
TEST(CoreDataInterpreter, PassesOverTheCleanLinesBelowTheScreensAnswer)
{
    struct Case {
        const char* name;
        std::u16string text;
        // An empty word stands for a screen that finds no candidate, so clean lines are passed up
        // to the end.
        std::u16string word;
        int firstNumber;
        std::vector<PassStep> steps;
        int asked;
    };
    const Case cases[] = {
        // The source's end adds a line end of its own, passed over as an empty line: the last number is
        // one more.
        {"to a translated line",
         u"a\nb\n\nc\nx\x01y\nd\ne\n",
         u"",
         0,
         {{3, 2, 4, u"x y", 5}, {0, 0, 0, u"d", 6}, {2, 1, 7, u"(end)", 8}},
         2},
        {"to the candidate",
         u"a\nb\n\nc\nd\nc\n",
         u"c",
         0,
         {{2, 1, 2, u"c", 4}, {0, 0, 0, u"d", 5}, {0, 0, 0, u"c", 6}, {0, 0, 0, u"(end)", 7}},
         2},
        {"from a number below zero", u"a\nb\nc\n", u"", -5, {{3, 2, -2, u"(end)", -1}}, 1},
        {"to the largest int",
         u"a\nb\nc\nd\ne\n",
         u"",
         INT_MAX - 4,
         {{2, 2, INT_MAX - 1, u"d", INT_MAX}, {0, 0, 0, u"e", INT_MAX}, {0, 0, 0, u"(end)", INT_MAX}},
         1},
    };
    for (const Case& c : cases) {
        for (const bool narrow : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (narrow ? ", narrow" : ", wide"));
            int asked = 0;
            const auto steps = narrow ? PassThrough<char>(c.text, c.word, c.firstNumber, &asked)
                                      : PassThrough<WCHAR>(c.text, c.word, c.firstNumber, &asked);
            // Must hold before the steps are compared one by one, since the loop indexes the
            // expected ones too.
            ASSERT_EQ(steps.size(), c.steps.size());
            for (size_t i = 0; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i].lines, c.steps[i].lines) << i;
                EXPECT_EQ(steps[i].characters, c.steps[i].characters) << i;
                EXPECT_EQ(steps[i].lastNumber, c.steps[i].lastNumber) << i;
                EXPECT_EQ(steps[i].next, c.steps[i].next) << i;
                EXPECT_EQ(steps[i].nextNumber, c.steps[i].nextNumber) << i;
            }
            // How often the screen was asked is part of the contract: the results could be right
            // while the text is searched again for each line.
            EXPECT_EQ(asked, c.asked);
        }
    }
}

// Lines translated one after another, with no candidate between them, cost the screen about what
// one look at the text costs, not a look at the rest of the buffer after each of them.
TEST(CoreDataInterpreter, TranslatedLinesDoNotEachAskTheWholeRest)
{
    // 400 of the 20000 lines are translated. With 10 characters in those and 14 in the others, the
    // text has 278400 characters.
    constexpr int kLines = 20000;
    constexpr int kTranslatedEvery = 50;
    std::u16string text;
    for (int i = 0; i < kLines; ++i)
        text += i % kTranslatedEvery == 0 ? u"hay\x01stack\n" : u"hay and stack\n";
    for (const bool narrow : {true, false}) {
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        CCoreDataInterpreter<char> narrowInterpreter(MakeConfig(kDefaultMaxLineLength));
        CCoreDataInterpreter<WCHAR> wideInterpreter(MakeConfig(kDefaultMaxLineLength));
        Bytes bytes(text.begin(), text.end());
        if (narrow)
            narrowInterpreter.SetReader(std::make_shared<CDataInterpreterReaderRaw>(MakeStream(bytes)));
        else
            wideInterpreter.SetReader(std::make_shared<CDataInterpreterReaderStringW>(CStringW(text)));
        // The word does not occur, so the control characters are the only thing in the text that
        // stops a pass.
        WordScreen screen(u"needle");
        CSearchLine line(false);
        // Counts the lines that still came through NextLine. It cannot be zero, as each translated
        // line has to be handed over.
        int handed = 0;
        // Generic, because the two interpreters are different types; only the one that was given a
        // reader is run.
        const auto run = [&](auto& interpreter) {
            ASSERT_EQ(interpreter.Open(CStringW()), S_OK);
            while (interpreter.NextLine(line) == S_OK) {
                ++handed;
                interpreter.PassScreenedLines(screen);
            }
        };
        if (narrow)
            run(narrowInterpreter);
        else
            run(wideInterpreter);
        // Most lines are left out, and the screen looks at a few times the text: asked of the rest of
        // the buffer after each translated line, it would look at some thirty times it.
        EXPECT_LT(handed, kLines / 4);
        EXPECT_LE(screen.unitsAsked, 8 * text.size());
    }
}

}  // namespace
