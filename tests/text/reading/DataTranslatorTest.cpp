// The character translator: one scan per case, the translation of whole buffers, the shared tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "Wordmill/interpret/text/CharTranslationList.h"
#include "Wordmill/interpret/text/DataTranslator.h"
#include "text/TranslationListGuard.h"

namespace {

// Far above what any source in these tests can produce, the longest being 70 characters, so a scan
// given this maximum ends at a line end or at the end of its source, not at the limit.
constexpr int kRoomy = 1000;

// Gathers what one Scan call hands back through its return value and its out parameters, so that a
// test can compare them by name.
template <typename Char>
struct ScanResult {
    std::basic_string<Char> text;
    int consumed = 0;
    bool lineEnd = false;
    int controls = 0;
};

template <typename Char>
ScanResult<Char> ScanOnce(const CDataTranslator<Char>& translator, std::basic_string_view<Char> source,
                          int maxOutput = kRoomy, CPositionTracker* tracker = nullptr)
{
    ScanResult<Char> result;
    // The slack is added on top of the maximum because Scan lowers its limit when the destination
    // has no room for it. With it, maxOutput is the limit that really applies.
    std::vector<Char> out(static_cast<size_t>(maxOutput) + CDataTranslator<Char>::kOutputSlack);
    int written = 0;
    result.lineEnd =
        translator.Scan(source.data(), out.data(), static_cast<int>(out.size()), static_cast<int>(source.size()),
                        maxOutput, &result.consumed, &written, &result.controls, tracker);
    result.text.assign(out.data(), static_cast<size_t>(written));
    return result;
}

// One row of the table below: how the translator is built, what it reads, and the four results
// expected from a single scan.
struct WideCase {
    const char* name;
    // Bit 0 lets a lone CR end a line and bit 1 does so for LF. The rows with 6 and 5 each clear
    // one of them, which turns that character into an ordinary control.
    int options;
    bool quoteFolding;
    unsigned short keepFormFeed;
    std::u16string_view source;
    std::u16string_view text;
    int consumed;
    bool lineEnd;
    // Counts the characters of runs of at least two controls. A single control still becomes a
    // space but leaves this at 0.
    int controls;
};

TEST(DataTranslator, ScanCutsOneLineAndCollapsesControlRuns)
{
    using namespace std::string_view_literals;
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x02abc" would be read as one escape. The row with NUL needs the sv suffix, since a view
    // made from a plain literal would stop at the NUL and hold only "ab".
    const WideCase cases[] = {
        // name                     opts  fold   ff  source                  text        used  end    ctl
        {"CR LF ends one line", 7, false, 0, u"a\r\nb", u"a", 3, true, 0},
        {"LF alone", 7, false, 0, u"a\nb", u"a", 2, true, 0},
        {"CR alone", 7, false, 0, u"a\rb", u"a", 2, true, 0},
        {"lone CR is control without bit 0", 6, false, 0, u"a\rb\n", u"a b", 4, true, 0},
        {"CR LF still ends without bit 0", 6, false, 0, u"a\r\nb", u"a", 3, true, 0},
        {"LF is control without bit 1", 5, false, 0, u"a\nb\r", u"a b", 4, false, 0},
        {"last CR disappears", 7, false, 0, u"ab\r", u"ab", 3, false, 0},
        {"leading run emits no space", 7, false, 0,
         u"\x01\x02"
         u"abc",
         u"abc", 5, false, 2},
        {"inner run is one space", 7, false, 0,
         u"ab\x01\x01\x01"
         u"cd",
         u"ab cd", 7, false, 3},
        {"single control counts nothing", 7, false, 0,
         u"ab\x01"
         u"cd",
         u"ab cd", 5, false, 0},
        {"run starting with NUL", 7, false, 0,
         u"ab\0\x01"
         u"cd"sv,
         u"abcd", 6, false, 2},
        {"TAB is kept", 7, false, 0, u"a\tb", u"a\tb", 3, false, 0},
        {"FF is control", 7, false, 0, u"a\fb", u"a b", 3, false, 0},
        {"FF kept on request", 7, false, 1, u"a\fb", u"a\fb", 3, false, 0},
        {"no-break space", 7, false, 0, u"a\u00A0b", u"a b", 3, false, 0},
        {"ligatures", 7, false, 0, u"\uFB01\uFB03\uFB05", u"fiffift", 3, false, 0},
        {"quotes kept", 7, false, 0, u"\u2019\u201C", u"\u2019\u201C", 2, false, 0},
        {"quotes folded", 7, true, 0, u"\u2019\u201C\u02BA", u"'\"\"", 3, false, 0},
        {"run after a replaced character is silent", 7, false, 0,
         u"a\u00A0\x01\x01"
         u"b",
         u"a b", 5, false, 2},
        {"line end inside a run", 7, false, 0, u"a\x01\x01\nb", u"a ", 4, true, 2},
    };
    for (const auto& c : cases) {
        // Options, folding and form feed handling are given at construction, so each row builds
        // its own translator. The row's name goes into every message, as the loop would otherwise
        // hide which case failed.
        const CDataTranslator<WCHAR> translator(c.options, c.quoteFolding, c.keepFormFeed);
        const auto result = ScanOnce(translator, c.source);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.consumed, c.consumed) << c.name;
        EXPECT_EQ(result.lineEnd, c.lineEnd) << c.name;
        EXPECT_EQ(result.controls, c.controls) << c.name;
    }
}

TEST(DataTranslator, ScanStopsAtTheMaximumOutputAndResumes)
{
    const CDataTranslator<WCHAR> translator(7, false, 0);
    const std::u16string_view source = u"abcdef\n";
    const auto first = ScanOnce(translator, source, 4);
    EXPECT_EQ(first.text, u"abcd");
    EXPECT_FALSE(first.lineEnd);
    // Resumes at the consumed count, not at the length of the text, because the two differ once a
    // character is replaced, dropped or collapsed. Here four characters were used, so the second
    // scan sees "ef" and the LF.
    const auto rest = ScanOnce(translator, source.substr(static_cast<size_t>(first.consumed)), 4);
    EXPECT_EQ(rest.text, u"ef");
    EXPECT_TRUE(rest.lineEnd);

    // A replacement text that starts below the limit is output whole.
    const auto ligature = ScanOnce(translator, std::u16string_view(u"ab\uFB03cd"), 3);
    // Two characters are written when the ligature is reached, and 2 is below 3, so all of "ffi"
    // follows and the output grows to 5. This overshoot is what the slack in the buffer is for.
    EXPECT_EQ(ligature.text, u"abffi");
    EXPECT_EQ(ligature.consumed, 3);

    // A destination without the slack lowers the limit instead of being overrun.
    std::u16string out(6, u'#');
    int consumed = 0;
    int written = 0;
    // The maximum of 100 has no effect here: the six places of the destination decide, and all but
    // one of them are held back as slack. The two null arguments show that the control count and
    // the tracker are optional.
    translator.Scan(u"abcdefgh", out.data(), 6, 8, 100, &consumed, &written, nullptr, nullptr);
    EXPECT_EQ(written, 1);
}

TEST(DataTranslator, WideScanFindsEveryReplacementAmongScripts)
{
    // Runs of kept characters from several blocks, with the replaced characters of those blocks and
    // their neighbours among them at random places.
    struct Unit {
        char16_t ch;
        // With folding, the acute accent U+0301 and the quote U+2019 become an apostrophe. The
        // other units give the same output either way.
        std::u16string_view kept, folded;  // the output without and with quote folding
    };
    // No unit is a line end or a control that collapses with its neighbours, so the expected text
    // is simply the units' outputs joined. U+0300 and U+FB07 stand next to replaced characters and
    // must come through unchanged, which catches a range test that reaches too far.
    const Unit units[] = {
        {u'a', u"a", u"a"},
        {u' ', u" ", u" "},
        {u'\u0416', u"\u0416", u"\u0416"},
        {u'\u0300', u"\u0300", u"\u0300"},
        {u'\u0301', u"\u0301", u"'"},
        {u'\u00A0', u" ", u" "},
        {u'\u00E9', u"\u00E9", u"\u00E9"},
        {u'\u4E2D', u"\u4E2D", u"\u4E2D"},
        {u'\u2019', u"\u2019", u"'"},
        {u'\uFB01', u"fi", u"fi"},
        {u'\uFB07', u"\uFB07", u"\uFB07"},
        {u'\t', u"\t", u"\t"},
    };
    // The fixed seed repeats the same sources on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(4);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<size_t> pick(0, std::size(units) - 1);
    constexpr size_t kLength = 70;
    for (const bool quoteFolding : {false, true}) {
        const CDataTranslator<WCHAR> translator(kDefaultTranslationOptions, quoteFolding, 0);
        for (int round = 0; round < 300; ++round) {
            // Mostly one script, so that the scan's runs are long.
            const size_t script = pick(random);
            std::u16string source;
            std::u16string expected;
            for (size_t i = 0; i < kLength; ++i) {
                // In 70 of 100 cases the round's main unit is taken. The rest draw from all twelve
                // units, which may give the main one again and otherwise interrupts its run at an
                // unpredictable place.
                const Unit& unit = units[percent(random) < 70 ? script : pick(random)];
                source += unit.ch;
                expected += quoteFolding ? unit.folded : unit.kept;
            }
            const auto result = ScanOnce(translator, std::u16string_view(source));
            // Asserts rather than expects, so that one broken replacement ends the test at its
            // first round and does not report hundreds of them.
            ASSERT_EQ(result.text, expected) << quoteFolding << " " << round;
            ASSERT_EQ(result.consumed, static_cast<int>(kLength));
        }
    }
}

TEST(DataTranslator, NarrowScanKeepsEveryHighByte)
{
    const CDataTranslator<char> translator(7, true, 0);
    // The wide translator turns 0xA0 into a space, but here it must stay as it is, like the other
    // bytes from 0x80 up, even with quote folding on. Only the two 0x01 bytes change, into one
    // space.
    const std::string source = "\xA0\xE9\x80\xFF\x01\x01x\n";
    const auto result = ScanOnce(translator, std::string_view(source));
    EXPECT_EQ(result.text, "\xA0\xE9\x80\xFF x");
    EXPECT_TRUE(result.lineEnd);
    EXPECT_EQ(result.controls, 2);
}

// A line taken as clean must be exactly what the scan gives (with a whole end), and every line of kept
// characters with a line end inside the limit is taken as clean.
template <typename Char>
void ExpectCleanLinesAsScanned(const std::vector<Char>& palette, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, palette.size() - 1);
    constexpr size_t kLength = 60;
    // The sources have 60 characters, so the first limit never cuts a line, while the second makes
    // lines that are too long for it fail to count as clean.
    constexpr int kLimits[] = {kRoomy, 8};
    for (const int options : {kDefaultTranslationOptions, kLfEndsLine, kCrEndsLine, 0}) {
        const CDataTranslator<Char> translator(options, true, 0);
        // One script run serves all rounds of an option set and both limits, so FindCleanLine may
        // be handed a run left from other text. Its answer must agree with the scan all the same.
        CopyRun script;
        int clean = 0;
        for (int round = 0; round < 300; ++round) {
            std::basic_string<Char> source;
            for (size_t i = 0; i < kLength; ++i)
                source += palette[pick(random)];
            // Every suffix of the source is tried as a line start. With two limits, one round
            // makes 120 comparisons, including starts in the middle of a control run or between CR
            // and LF.
            for (size_t start = 0; start < kLength; ++start) {
                const std::basic_string_view<Char> rest = std::basic_string_view<Char>(source).substr(start);
                for (const int limit : kLimits) {
                    typename CDataTranslator<Char>::CleanLine line;
                    // The script run is carried from start to start, as the line cutter carries it.
                    const bool found =
                        translator.FindCleanLine(rest.data(), static_cast<int>(rest.size()), limit, &line, &script);
                    std::vector<Char> out(static_cast<size_t>(limit) + CDataTranslator<Char>::kOutputSlack);
                    int consumed = 0;
                    int written = 0;
                    int controls = 0;
                    const bool lineEnd = translator.Scan(rest.data(), out.data(), static_cast<int>(out.size()),
                                                         static_cast<int>(rest.size()), limit, &consumed, &written,
                                                         &controls, nullptr, {false, true});
                    // Clean: the scan ended the line, its output is the source's start, every character
                    // of it was kept, and only line-end characters were consumed after it (a NUL drops
                    // out of the output without a trace, so the output alone does not tell).
                    const std::basic_string_view<Char> scanned(out.data(), static_cast<size_t>(written));
                    // Cuts as many source characters as the scan wrote. If the scan wrote more
                    // than the source holds, substr shortens the piece, and the comparison with
                    // the output then fails as it should.
                    const auto text = rest.substr(0, scanned.size());
                    // Replacements can make the text longer than what was consumed: three U+FB01
                    // and an LF consume 4 but write 6. The unsigned difference then wraps to a
                    // huge count, which substr limits to the rest of the source, and such a line
                    // is already ruled out because its output differs from the source.
                    const auto after = rest.substr(text.size(), static_cast<size_t>(consumed) - text.size());
                    const bool allKept = std::all_of(text.begin(), text.end(), [&](Char c) {
                        // The unsigned cast matters for char, where a byte such as 0xE9 may be
                        // negative. An empty text passes this test, so a line consisting of just
                        // its line end counts as clean.
                        return translator.Lookup().ClassOf(static_cast<std::make_unsigned_t<Char>>(c)) ==
                               CharClass::Copy;
                    });
                    const Char cr = static_cast<Char>('\r');
                    const Char lf = static_cast<Char>('\n');
                    const bool lfEnds = translator.Lookup().ClassOf(lf) == CharClass::LfEnd;
                    // Accepts CR, an LF that ends lines under these options, or CR followed by LF.
                    // For "a", NUL, LF the output is still "a", but two characters remain and the
                    // first is no CR, so the line is not clean.
                    const bool onlyLineEnd = after.size() == 1 ? after[0] == cr || (after[0] == lf && lfEnds)
                                                               : after.size() == 2 && after[0] == cr && after[1] == lf;
                    const bool expected = lineEnd && controls == 0 && scanned == text && allKept && onlyLineEnd;
                    // Checks both directions: a line wrongly taken as clean fails, and so does a
                    // clean line that was missed.
                    ASSERT_EQ(found, expected) << options << " " << round << " " << start << " " << limit;
                    if (found) {
                        ++clean;
                        // The length leaves out the line end while consumed includes it, so "ab"
                        // with CR LF gives 2 and 4.
                        ASSERT_EQ(line.length, written);
                        ASSERT_EQ(line.consumed, consumed);
                    }
                }
            }
        }
        // Guards against an empty success, where both sides answer false every time and no clean
        // line is ever compared.
        EXPECT_GT(clean, 0) << options;
    }
}

TEST(DataTranslator, CleanLinesAreWhatTheScanGives)
{
    // Line ends make up two of the eleven bytes, so lines stay short and many are clean. The high
    // bytes are kept in this variant, whereas the wide palette below has characters that are
    // replaced.
    ExpectCleanLinesAsScanned<char>({'a', 'b', ' ', '\t', '\n', '\r', '\x01', '\0', '\x0C', '\xE9', '\xA0'}, 11);
    ExpectCleanLinesAsScanned<WCHAR>({u'a', u' ', u'\t', u'\n', u'\r', u'\x01', u'\0', u'\x0C', u'\u00A0', u'\u0416',
                                      u'\uFB01', u'\u2019', u'\u4E2D'},
                                     12);
}

TEST(DataTranslator, TrackerRecordsRunsAndLongReplacements)
{
    const CDataTranslator<WCHAR> translator(7, false, 0);
    CPositionTracker tracker;
    // A base other than zero shows that recorded positions are the index in the source plus the
    // base.
    tracker.base = 100;
    ScanOnce(translator,
             std::u16string_view(u"ab\x01\x01"
                                 u"c\uFB03d\x01"),
             kRoomy, &tracker);
    // The source has controls at 2, 3 and 7 and the ligature at 5. The run at 2 is held back until
    // the control at 7 begins, so the ligature comes first and the entries are not sorted by
    // position.
    ASSERT_EQ(tracker.entries.size(), 3u);
    // Runs are recorded when the next one begins or the scan ends; texts at once.
    EXPECT_EQ(tracker.entries[0].position, 105);
    // One source character became three, so the shift is 1 minus 3. For the control runs below,
    // the shift equals the number of controls, and even a single one is recorded.
    EXPECT_EQ(tracker.entries[0].shift, -2);
    EXPECT_EQ(tracker.entries[1].position, 102);
    EXPECT_EQ(tracker.entries[1].shift, 2);
    EXPECT_EQ(tracker.entries[2].position, 107);
    EXPECT_EQ(tracker.entries[2].shift, 1);
}

TEST(DataTranslator, TranslateToCallbackGivesEachLineWithCrLfAndLeavesTheInput)
{
    CDataTranslator<WCHAR> translator(7, false, 0);
    const CStringW input(
        u"a\r\nb\rc\nd\x01\x01"
        u"e\r");
    CStringW output;
    EXPECT_EQ(ApplyTranslatorToString(translator, input, &output), S_OK);
    // CR LF, CR and LF all come out as CR LF. The final CR disappears without ending a line, so
    // nothing follows "d e".
    EXPECT_EQ(output.str(), u"a\r\nb\r\nc\r\nd e");
    EXPECT_EQ(input.str(),
              u"a\r\nb\rc\nd\x01\x01"
              u"e\r");

    CPositionTracker tracker;
    std::vector<std::u16string> pieces;
    // The two controls open the second line and therefore give no space. The last line has no line
    // end in the source, and none is added to its piece.
    const std::u16string text = u"x\n\x01\x01y\nz";
    translator.TranslateToCallback(
        text.data(), static_cast<int>(text.size()),
        [&](const std::u16string& piece) {
            pieces.push_back(piece);
            return S_OK;
        },
        &tracker);
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"x\r\n", u"y\r\n", u"z"}));
    ASSERT_EQ(tracker.entries.size(), 1u);
    EXPECT_EQ(tracker.entries[0].position, 2);  // counted from the start of the whole input
    // The base has moved past all seven characters by the end, although it was 0 when the run at
    // index 2 was recorded.
    EXPECT_EQ(tracker.base, static_cast<std::int64_t>(text.size()));
}

TEST(DataTranslator, FailingWriterStopsTheTranslation)
{
    CDataTranslator<WCHAR> translator(7, false, 0);
    constexpr HRESULT kDiskFull = MakeHResult(0x80070070);
    std::vector<std::u16string> pieces;
    const std::u16string text = u"one\ntwo\nthree\n";
    const HRESULT hr = translator.TranslateToCallback(
        text.data(), static_cast<int>(text.size()),
        [&](const std::u16string& piece) {
            pieces.push_back(piece);
            // Fails on the second piece. The translation must hand back this very code and must
            // not deliver "three".
            return pieces.size() == 2 ? kDiskFull : S_OK;
        },
        nullptr);
    EXPECT_EQ(hr, kDiskFull);
    EXPECT_EQ(pieces.size(), 2u);

    CStringW empty;
    // An empty input is a success with an empty output, not an error.
    EXPECT_EQ(ApplyTranslatorToString(translator, CStringW(), &empty), S_OK);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(DataTranslator, TablesAreSharedPerSetting)
{
    const CDataTranslator<WCHAR> a(7, false, 0), b(7, false, 2), folding(7, true, 0), keepsFormFeed(7, false, 3);
    // Comparing addresses proves that one table is shared; equal contents would not. The values 0
    // and 2 have the same lowest bit, while 3 sets it and so needs another table.
    EXPECT_EQ(&a.Lookup(), &b.Lookup());  // only the lowest bit of keep form feed counts
    EXPECT_NE(&a.Lookup(), &folding.Lookup());
    EXPECT_NE(&a.Lookup(), &keepsFormFeed.Lookup());
    const CDataTranslator<char> narrow(7, false, 0);
    // The lookup takes an unsigned value, so 0xA0 is passed as a number and not as a char that
    // could be negative.
    EXPECT_EQ(narrow.Lookup().ClassOf(0xA0), CharClass::Copy);
}

TEST(DataTranslator, TranslationListReachesNewTranslatorsAndRefreshedOnes)
{
    TranslationListGuard guard;
    // Built before the list changes, to show below that an existing translator keeps its old table
    // until Refresh is called.
    CDataTranslator<WCHAR> before(7, true, 0);
    const std::uint32_t generation = GetCharTranslationGeneration();
    // The list's entry for a ligature replaces it whole; quote folding, applied after the list, wins.
    EXPECT_EQ(ReplaceCharTranslationList({{u'x', u'y'}, {0xFB01, u'X'}, {0x2019, u'Q'}}), generation + 1);
    EXPECT_EQ(GetCharTranslationGeneration(), generation + 1);

    const CDataTranslator<WCHAR> after(7, true, 0);
    // The list turns "x" into "y" and gives "X" in place of the usual "fi". Its "Q" for U+2019 is
    // lost, because folding makes that an apostrophe.
    EXPECT_EQ(ScanOnce(after, std::u16string_view(u"x\uFB01\u2019")).text, u"yX'");
    EXPECT_EQ(ScanOnce(before, std::u16string_view(u"x")).text, u"x");  // keeps its snapshot
    before.Refresh();
    EXPECT_EQ(ScanOnce(before, std::u16string_view(u"x")).text, u"y");

    ReplaceCharTranslationList({});
    const CDataTranslator<WCHAR> cleared(7, true, 0);
    // An empty list removes the entries and brings the built-in replacement back: "x" stays and
    // the ligature is "fi" again.
    EXPECT_EQ(ScanOnce(cleared, std::u16string_view(u"x\uFB01")).text, u"xfi");
}

}  // namespace
