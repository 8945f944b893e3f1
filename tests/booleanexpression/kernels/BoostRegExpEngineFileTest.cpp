/*
 * Checks an engine that matches an expression against a file's lines joined by line breaks, so
 * that one match can span several lines. The tests feed numbered lines through MatchLine, which
 * may hold them in a window, and FinishFile then decides what is still held. States, hits and
 * IsFileMatched are therefore read after FinishFile, except for the file name line. Some tests set
 * a small window, in lines or in KB, so that passes run before the file ends.
 */
#include "Wordmill/booleanexpression/BoostRegExpEngineFile.h"

#include <gtest/gtest.h>

#include "booleanexpression/kernels/KernelTestSupport.h"
#include "frame/TestLog.h"

namespace {

using namespace kernels_test;
using INTERNAL_IFC::SEARCH_S_MATCH;

// Zero is too small a setting, so the engine takes its defaults, 10000 lines and 10485760
// characters; short test files then wait in the window until FinishFile.
constexpr int kDefaultSetting = 0;
constexpr bool kCollect = true;

struct FileLine {
    int number;
    std::u16string text;
};

// Keeps the terms and the engine together; the terms are declared first and so outlive the engine
// that was given them.
class MultiLine {
public:
    explicit MultiLine(const CStringW& expression, int maxLines = kDefaultSetting, int maxKb = kDefaultSetting)
        : engine(true, false, maxLines, maxKb)
    {
        EXPECT_EQ(engine.SetExpression(expression, false, 0, nullptr, terms.get()), S_OK);
    }

    // Feeds the lines as one file and finishes it; every line must be taken.
    std::vector<std::shared_ptr<CSearchLine>> Run(Width width, const std::vector<FileLine>& file,
                                                  bool collect = kCollect)
    {
        // ResetFile does not empty the window; a second Run starts clean because the first one
        // ended with FinishFile.
        engine.ResetFile();
        std::vector<std::shared_ptr<CSearchLine>> lines;
        for (const auto& fileLine : file) {
            lines.push_back(MakeLine(width, fileLine.text, collect, fileLine.number));
            // SEARCH_S_MATCH says here that the line was taken, not that it matched; the line's
            // state tells the outcome after FinishFile.
            EXPECT_EQ(engine.MatchLine(lines.back()), SEARCH_S_MATCH) << "line " << fileLine.number;
        }
        engine.FinishFile(file.empty() ? 0 : file.back().number);
        return lines;
    }

    Terms terms;
    CBoostRegExpEngineFile engine;
};

std::vector<int> StatesOf(const std::vector<std::shared_ptr<CSearchLine>>& lines)
{
    std::vector<int> states;
    states.reserve(lines.size());
    for (const auto& line : lines)
        states.push_back(line->GetMatchState());
    return states;
}

TEST(BoostRegExpEngineFile, MatchAcrossALineBreakGivesEachLineItsPartUnderOneTermId)
{
    for (const Width width : kBothWidths) {
        SCOPED_TRACE(NameOf(width));
        MultiLine m(u"b\\r\\nc");
        const auto lines = m.Run(width, {{1, u"ab"}, {2, u"cd"}, {3, u"e"}});
        EXPECT_EQ(SpansOf(*lines[0]), (Spans{{1, 1}}));
        EXPECT_EQ(SpansOf(*lines[1]), (Spans{{0, 1}}));
        EXPECT_EQ(StatesOf(lines), (std::vector<int>{LineStatus::Match, LineStatus::Match, LineStatus::NoMatch}));
        EXPECT_EQ(lines[0]->FindHitList()->front()->GetTermId(), lines[1]->FindHitList()->front()->GetTermId());
        EXPECT_NE(lines[0]->FindHitList()->front()->GetTermId(), kNoTermId);
        EXPECT_TRUE(m.engine.IsFileMatched());
    }
}

TEST(BoostRegExpEngineFile, SkippedLineNumbersStandAsEmptyLines)
{
    for (const CStringW expression : {u"a\\r\\nb", u"a\\r\\n\\r\\nb"}) {
        MultiLine m(expression);
        m.Run(Width::Wide, {{1, u"a"}, {3, u"b"}});
        EXPECT_EQ(m.engine.IsFileMatched(), expression == CStringW(u"a\\r\\n\\r\\nb")) << Utf8(expression.str());
    }
    // The file's last lines count too, when the last line given is not the file's last.
    MultiLine trailing(u"x\\r\\n\\r\\n$");
    trailing.engine.ResetFile();
    trailing.engine.MatchLine(MakeLine(Width::Wide, u"x", kCollect, 1));
    trailing.engine.FinishFile(3);
    EXPECT_TRUE(trailing.engine.IsFileMatched());
}

TEST(BoostRegExpEngineFile, FileThatNeverMatchesSettlesEveryLineAsNoMatch)
{
    MultiLine m(u"zz");
    const auto lines = m.Run(Width::Narrow, {{1, u"a"}, {2, u"b"}, {3, u"c"}});
    EXPECT_EQ(StatesOf(lines), std::vector<int>(3, LineStatus::NoMatch));
    EXPECT_FALSE(m.engine.IsFileMatched());
}

TEST(BoostRegExpEngineFile, LinesThatDoNotCollectStillMakeTheFileMatched)
{
    MultiLine m(u"a\\r\\nb");
    const auto lines = m.Run(Width::Wide, {{1, u"a"}, {2, u"b"}}, !kCollect);
    EXPECT_TRUE(m.engine.IsFileMatched());
    EXPECT_EQ(HitCount(*lines[0]) + HitCount(*lines[1]), 0u);
}

TEST(BoostRegExpEngineFile, SettingsBelowTheSmallestOrTooLargeGiveTheDefaults)
{
    struct Setting {
        int maxLines, maxKb, lines, characters;
    };
    // Settings of 10, 0 and -5 lines fall back to 10000, while 11 stands and 0x7FFFFFFF is cut to
    // 0x3FFFFFFF. Sizes are in KB: 11 gives 11 * 1024 = 11264 characters and 1048575 still gives
    // 1073740800, but 1048576, which would make 2^30, gives the default.
    const Setting settings[] = {
        {10, 10, 10000, 10485760},         {11, 11, 11, 11264},           {-5, -5, 10000, 10485760},
        {20000, 2097152, 20000, 10485760}, {0, 1048576, 10000, 10485760}, {0x7FFFFFFF, 1048575, 0x3FFFFFFF, 1073740800},
    };
    for (const auto& s : settings) {
        const CBoostRegExpEngineFile engine(true, false, s.maxLines, s.maxKb);
        EXPECT_EQ(engine.GetMaxLines(), s.lines) << s.maxLines;
        EXPECT_EQ(engine.GetMaxCharacters(), s.characters) << s.maxKb;
    }
}

TEST(BoostRegExpEngineFile, FileNameLineIsMatchedAtOnceByItself)
{
    MultiLine m(u"name|e\\r\\nf");
    m.engine.ResetFile();
    const auto name = MakeLine(Width::Wide, u"name", kCollect, kFileNameLineNumber);
    ASSERT_EQ(m.engine.MatchLine(name), SEARCH_S_MATCH);
    EXPECT_EQ(SpansOf(*name), (Spans{{0, 4}}));
    const auto first = MakeLine(Width::Wide, u"first", kCollect, 1);
    m.engine.MatchLine(first);
    m.engine.FinishFile(1);
    EXPECT_EQ(SpansOf(*name), (Spans{{0, 4}}));
    EXPECT_EQ(HitCount(*first), 0u);
}

TEST(BoostRegExpEngineFile, NextFileStartsWithEmptyWindowsAndItsOwnNumbering)
{
    MultiLine m(u"a\\r\\nb");
    // This file has two matches, so an id that went on counting would not be 1 in the next file.
    m.Run(Width::Wide, {{1, u"a"}, {2, u"b"}, {3, u"a"}, {4, u"b"}});
    const auto lines = m.Run(Width::Wide, {{1, u"a"}, {2, u"b"}});
    EXPECT_TRUE(m.engine.IsFileMatched());
    ASSERT_EQ(HitCount(*lines[0]), 1u);
    EXPECT_EQ(lines[0]->FindHitList()->front()->GetTermId(), 1);
}

TEST(BoostRegExpEngineFile, ResetFileAloneKeepsWhatTheWindowHolds)
{
    MultiLine m(u"a\\r\\nb");
    m.engine.MatchLine(MakeLine(Width::Wide, u"a", kCollect, 1));
    m.engine.ResetFile();
    m.engine.MatchLine(MakeLine(Width::Wide, u"b", kCollect, 2));
    m.engine.FinishFile(2);
    EXPECT_TRUE(m.engine.IsFileMatched());
}

// A pass that fails ends the file (the line loop stops at a failed line): what the window held is
// dropped, so the next file neither matches on it nor holds its lines.
TEST(BoostRegExpEngineFile, AFailedPassLeavesNothingToTheNextFile)
{
    ScopedTestLog log;
    // A window of 11 lines is matched at line 22: too complex over the runs of x, found at once in "zzz".
    constexpr int kSmallWindow = 11;
    MultiLine m(u"(x+x+)+y|zzz", kSmallWindow);
    m.engine.ResetFile();
    const auto first = MakeLine(Width::Wide, u"zzz", kCollect, 1);
    HRESULT answer = m.engine.MatchLine(first);
    for (int n = 2; n <= 2 * kSmallWindow && answer == SEARCH_S_MATCH; ++n)
        answer = m.engine.MatchLine(MakeLine(Width::Wide, std::u16string(40, u'x'), kCollect, n));
    EXPECT_TRUE(FAILED(answer));
    // The test's own pointer must be the only one left; a line still in the window would have a
    // second owner.
    EXPECT_EQ(first.use_count(), 1) << "the failed file's lines are let go of";
    // The q fits neither alternative, so a match here could come only from the "zzz" of the failed
    // file.
    const auto lines = m.Run(Width::Wide, {{1, u"q"}});
    EXPECT_FALSE(m.engine.IsFileMatched());
    EXPECT_EQ(StatesOf(lines), std::vector<int>{LineStatus::NoMatch});
}

// With a window of 11 lines the first pass runs at line 22 and settles lines 1 to 11; matches that
// begin after line 11 are left for the next pass, which finds them whole and once.
TEST(BoostRegExpEngineFile, MatchesAcrossPassesAreFoundWholeAndOnce)
{
    constexpr int kSmallWindow = 11;
    constexpr int kLines = 60;
    std::vector<FileLine> file;
    for (int n = 1; n <= kLines; ++n)
        file.push_back({n, u"x"});
    for (const int start : {11, 15, 22, 33, 59}) {
        file[static_cast<size_t>(start - 1)].text = u"foo";
        file[static_cast<size_t>(start)].text = u"bar";
    }
    for (const Width width : kBothWidths) {
        SCOPED_TRACE(NameOf(width));
        MultiLine m(u"foo\\r\\nbar", kSmallWindow);
        const auto lines = m.Run(width, file);
        for (int n = 1; n <= kLines; ++n) {
            auto& line = *lines[static_cast<size_t>(n - 1)];
            const bool matched = file[static_cast<size_t>(n - 1)].text != u"x";
            EXPECT_EQ(HitCount(line), matched ? 1u : 0u) << "line " << n;
            EXPECT_EQ(line.GetMatchState(), matched ? LineStatus::Match : LineStatus::NoMatch) << "line " << n;
        }
    }
}

TEST(BoostRegExpEngineFile, LongLinesRunPassesByCharacters)
{
    constexpr int kSmallKb = 11;
    const std::u16string filler(3000, u'x');
    // Twelve lines of 3000 characters make over 36000, more than three windows of 11 * 1024 =
    // 11264, while the default of 10000 lines is far off. So only the character count can start a
    // pass before FinishFile.
    std::vector<FileLine> file;
    for (int n = 1; n <= 12; ++n)
        file.push_back({n, filler});
    file[6].text = filler + u"foo";
    file[7].text = u"bar" + filler;
    MultiLine m(u"foo\\r\\nbar", kDefaultSetting, kSmallKb);
    const auto lines = m.Run(Width::Wide, file);
    EXPECT_EQ(SpansOf(*lines[6]), (Spans{{3000, 3}}));
    EXPECT_EQ(SpansOf(*lines[7]), (Spans{{0, 3}}));
    for (const auto& line : lines)
        EXPECT_NE(line->GetMatchState(), LineStatus::Pending);
}

// A line longer than the whole window: what the window holds is decided first, and the search goes
// on with nothing lost and nothing reported.
TEST(BoostRegExpEngineFile, LineLongerThanTheWholeWindowIsTakenAfterTheWindowIsDecided)
{
    ScopedTestLog log;
    constexpr int kSmallKb = 11;
    const std::u16string huge(30000, u'y');
    MultiLine m(u"x\\r\\ny|y\\r\\nz|x$", kDefaultSetting, kSmallKb);
    const auto lines = m.Run(Width::Wide, {{1, huge}, {2, u"x"}, {3, huge}, {4, u"z"}, {5, u"x"}});
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(SpansOf(*lines[1]), (Spans{{0, 1}}));
    EXPECT_EQ(SpansOf(*lines[4]), (Spans{{0, 1}}));
    for (const auto& line : lines)
        EXPECT_NE(line->GetMatchState(), LineStatus::Pending);
}

TEST(BoostRegExpEngineFile, EmptyOrRejectedExpressionTakesNoLine)
{
    for (const CStringW expression : {u"", u"(x"}) {
        CBoostRegExpEngineFile engine(true, false, kDefaultSetting, kDefaultSetting);
        Terms terms;
        engine.SetExpression(expression, false, 0, nullptr, terms.get());
        const auto line = MakeLine(Width::Wide, u"x");
        // S_OK means that the line was not taken: it does not become Pending and needs no
        // FinishFile to settle it.
        EXPECT_EQ(engine.MatchLine(line), S_OK);
        EXPECT_EQ(line->GetMatchState(), LineStatus::Match);
    }
}

TEST(BoostRegExpEngineFile, CloneKeepsTheSettingsAndStartsWithoutAFile)
{
    MultiLine m(u"a\\r\\nb", 11, 11);
    m.engine.ResetFile();
    // This line waits in the original's window; if the clone held it too, the b given to the clone
    // below would complete a match.
    m.engine.MatchLine(MakeLine(Width::Wide, u"a", kCollect, 1));
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> clone;
    ASSERT_EQ(m.engine.Clone(&clone), S_OK);
    auto& copy = dynamic_cast<CBoostRegExpEngineFile&>(*clone);
    EXPECT_EQ(copy.GetMaxLines(), 11);
    EXPECT_EQ(copy.GetMaxCharacters(), 11264);
    EXPECT_EQ(copy.GetExpression(), CStringW(u"a\\r\\nb"));
    copy.MatchLine(MakeLine(Width::Wide, u"b", kCollect, 2));
    copy.FinishFile(2);
    EXPECT_FALSE(copy.IsFileMatched());
    EXPECT_NE(dynamic_cast<INTERNAL_IFC::ITrackFileExprEngine*>(clone.get()), nullptr);
}

}  // namespace
