// The lines a matcher's screen rules out are left out of the line loop only where nobody could tell:
// a search whose searcher names its matcher gives what the same search gives line by line.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "SearchFakes.h"
#include "Wordmill/engine/PatternMatcher.h"
#include "Wordmill/frame/LineScreen.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "support/TestFolder.h"
#include "text/WordScreen.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Hits.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/SearchContentStats.h"

namespace {

using namespace INTERNAL_IFC;
using Lines = std::vector<std::string>;

constexpr int kListLimit = 100000;
constexpr bool kReadAll = true;

// Takes the lines that hold its word, the word one hit. Its screen is the first place in the text
// where the word starts: a line below it cannot hold the word, and the matcher keeps nothing of the
// lines it turns away.
class WordMatcher final : public IPatternMatcher, public ILineScreenSource {
public:
    WordMatcher(std::u16string word, bool screens) : screen(word), word_(std::move(word)), screens_(screens) {}

    HRESULT MatchLine(const std::shared_ptr<ISearchLine>& line) override
    {
        ++lines;
        const auto text = line->TextRecord().GetWideText().view();
        const size_t at = text.find(word_);
        if (at == std::u16string_view::npos)
            return kPatternNotMatched;
        if (line->GetFlag())
            line->HitList().push_back(std::make_shared<CTextLineHit>(
                line->GetOffset() + static_cast<LONGLONG>(at), static_cast<int>(at), static_cast<int>(word_.size()), 0,
                kNoTermId, nullptr, HitStatus::Confirmed));
        matched_ = true;
        return kPatternMatched;
    }
    HRESULT SetExpression(const CStringW&, bool, int, bool, const std::shared_ptr<ISearchTermMgr>&, CStringW*,
                          CStringW*) override
    {
        return E_NOTIMPL;
    }
    HRESULT Clone(std::shared_ptr<IPatternMatcher>*) override { return E_NOTIMPL; }
    bool IsFileMatched() override { return matched_; }
    void ResetFile() override { matched_ = false; }
    void FinishFile(int) override {}
    void ReportMatchedTerms(ILineList*) override {}
    bool ShouldContinue() override { return true; }
    bool IsFound() override { return matched_; }
    std::shared_ptr<ISearchTermMgr> GetSearchTermProvider() override { return nullptr; }
    bool HasPhrase() override { return false; }
    bool IsEmpty() override { return false; }
    std::shared_ptr<IExpressionEngine> GetEngine() override { return nullptr; }
    std::shared_ptr<IExpressionEngine> PushEngine(const std::shared_ptr<IExpressionEngine>&) override
    {
        return nullptr;
    }
    std::shared_ptr<IExpressionEngine> PopEngine() override { return nullptr; }

    ILineScreen* BorrowLineScreen() override { return screens_ ? &screen : nullptr; }

    int lines = 0;
    WordScreen screen;

private:
    std::u16string word_;
    bool screens_;
    bool matched_ = false;
};

// The host's searcher whose verdict is its matcher's, naming the matcher to the text object or not.
class MatcherSearcher final : public IContentSearcher {
public:
    MatcherSearcher(IPatternMatcher& matcher, bool names) : matcher_(matcher), names_(names) {}

    HRESULT MatchLine(const CStringW&, const std::shared_ptr<ISearchLine>& line) override
    {
        ++calls;
        const HRESULT hr = matcher_.MatchLineAndContinue(line, &more_);
        if (hr == S_OK) {
            const auto text = line->TextRecord().GetWideText().view();
            found.push_back(std::to_string(line->GetLineNumber()) + "@" + std::to_string(line->GetOffset()) + ":" +
                            std::string(text.begin(), text.end()));
        }
        return hr;
    }
    bool IsFileMatched() override { return matcher_.IsFileMatched(); }
    void BeginFile() override
    {
        matcher_.ResetFile();
        more_ = matcher_.ShouldContinue();
    }
    void EndFile(int lastLineNumber) override
    {
        lastLines.push_back(lastLineNumber);
        matcher_.FinishFile(lastLineNumber);
    }
    void FinishLines(ILineList* lines) override { matcher_.ReportMatchedTerms(lines); }
    bool WantsMoreLines() override { return more_; }
    void SetFileState(int state) override { fileState = state; }
    bool ReportsWrappedLines() override { return true; }
    IPatternMatcher* BorrowLineMatcher() override { return names_ ? &matcher_ : nullptr; }

    // Each found line as the searcher saw it: "number@offset:text".
    Lines found;
    std::vector<int> lastLines;
    int fileState = 0;
    int calls = 0;

private:
    IPatternMatcher& matcher_;
    bool names_;
    bool more_ = true;
};

// What a host can see of one search.
struct Seen {
    HRESULT hr = E_FAIL;
    Lines found;
    Lines listed;  // "number+column:text" of each collected line
    int hits = 0;
    bool matched = false;
    std::vector<int> lastLines;
    int fileState = 0;
    bool allLinesRead = false;
    int stopReason = 0;
    std::string notification;
    int calls = 0;  // of MatchLine
};

Seen Search(CTextLibData& text, const CStringW& path, IPatternMatcher& matcher, bool names, bool readAll)
{
    MatcherSearcher searcher(matcher, names);
    search_fakes::Options options(0, 0);
    INTERNAL_LINELIST::CLineList list(kListLimit);
    std::shared_ptr<ISearchContentStats> stats;
    Seen seen;
    seen.hr = text.SearchContents(&options, &searcher, nullptr, path, readAll, &list, &stats);
    seen.found = searcher.found;
    seen.calls = searcher.calls;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto line = list.GetAt(i);
        seen.listed.push_back(std::to_string(line->GetLineNumber()) + "+" + std::to_string(line->GetColumnOffset()) +
                              ":" + search_fakes::Narrow(line->GetText()));
    }
    seen.hits = list.GetHitCount();
    seen.matched = searcher.IsFileMatched();
    seen.lastLines = searcher.lastLines;
    seen.fileState = searcher.fileState;
    seen.allLinesRead = stats->GetAllLinesRead();
    seen.stopReason = stats->GetStopReason();
    if (const auto notification = stats->GetNotification())
        seen.notification = search_fakes::Narrow(notification->GetMessage());
    return seen;
}

void ExpectSame(const Seen& named, const Seen& plain)
{
    EXPECT_EQ(named.hr, plain.hr);
    EXPECT_EQ(named.found, plain.found);
    EXPECT_EQ(named.listed, plain.listed);
    EXPECT_EQ(named.hits, plain.hits);
    EXPECT_EQ(named.matched, plain.matched);
    EXPECT_EQ(named.lastLines, plain.lastLines);
    EXPECT_EQ(named.fileState, plain.fileState);
    EXPECT_EQ(named.allLinesRead, plain.allLinesRead);
    EXPECT_EQ(named.stopReason, plain.stopReason);
    EXPECT_EQ(named.notification, plain.notification);
}

enum class Encoding { Ansi, Utf16, Utf8 };

// The file's bytes for text of ASCII, Latin-1 and Cyrillic characters (the last two not in ANSI text).
std::string Encode(const std::u16string& text, Encoding encoding)
{
    std::string bytes;
    switch (encoding) {
        case Encoding::Ansi:
            for (const char16_t c : text)
                bytes += static_cast<char>(c);
            break;
        case Encoding::Utf16:
            bytes = "\xFF\xFE";
            for (const char16_t c : text) {
                bytes += static_cast<char>(c & 0xFF);
                bytes += static_cast<char>(c >> 8);
            }
            break;
        case Encoding::Utf8:
            bytes = "\xEF\xBB\xBF";
            for (const char16_t c : text) {
                if (c < 0x80) {
                    bytes += static_cast<char>(c);
                } else {
                    bytes += static_cast<char>(0xC0 | (c >> 6));
                    bytes += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            break;
    }
    return bytes;
}

// Random lines of words, some of them the needle, some of them longer than the maximum line length,
// with every kind of line end, empty lines, tabs, control characters alone and in runs, and (but in
// ANSI text) letters of two more scripts.
std::u16string RandomText(std::mt19937& random, size_t characters, bool ansi, bool controlRuns)
{
    const std::u16string words[] = {
        u"hay", u"stack", u"needle", u"Needle", u"pin",           u"need",
        u"le",  u"a",     u"\t",     u"\x01",   u"\u00e9t\u00e9", u"\u0438\u0433\u043b\u0430"};
    const std::u16string ends[] = {u"\n", u"\r\n", u"\r", u"\n\n", u"\r\n\r\n\n"};
    const size_t wordKinds = ansi ? 10 : std::size(words);
    std::u16string text;
    while (text.size() < characters) {
        const int length = random() % 16 == 0 ? 40 : 6;
        for (int w = random() % length; w >= 0; --w) {
            size_t kind = random() % wordKinds;
            // The needle and control characters stay rare, so that most lines lie between two candidates.
            if ((kind == 2 || kind == 3 || kind == 9) && random() % 8 != 0)
                kind = 0;
            if (kind == 9 && controlRuns && random() % 4 == 0)
                text += u"\x02\x03";
            text += words[kind];
            text += u' ';
        }
        text += ends[random() % std::size(ends)];
    }
    return text;
}

// A short maximum line length, so that long lines are cut into pieces.
constexpr int kShortMaxLineLength = 60;
// More than two read chunks of the core interpreter.
constexpr size_t kRandomCharacters = 80000;

struct Fixture {
    const char* name;
    std::u16string text;
};

std::vector<Fixture> Fixtures(Encoding encoding)
{
    std::vector<Fixture> fixtures = {
        {"empty", u""},
        {"one line", u"the needle"},
        {"one line, no match", u"hay stack"},
        {"first and last", u"needle 1\nhay\r\nstack\rneedle 4"},
        {"ends in empty lines", u"hay\nneedle\n\nhay\r\n\r\n"},
    };
    std::mt19937 random(7);
    for (int i = 0; i < 6; ++i)
        fixtures.push_back({"random", RandomText(random, kRandomCharacters, encoding == Encoding::Ansi, i % 3 == 2)});
    // A needle across the border of the first two reads, one just below the next border, and a CR LF
    // parted by it.
    std::u16string borders = RandomText(random, kRandomCharacters, encoding == Encoding::Ansi, false);
    borders.replace(32765, 6, u"needle");
    borders.replace(65528, 9, u"\nneedle\r\n");
    fixtures.push_back({"borders", borders});
    return fixtures;
}

struct MatcherKind {
    const char* name;
    std::u16string expression;  // empty: the word matcher's "needle"
    bool caseSensitive;
    bool screensExactly;  // a screen it offers finds the needle alone
};

std::unique_ptr<IPatternMatcher> MakeMatcher(const MatcherKind& kind)
{
    if (kind.expression.empty())
        return std::make_unique<WordMatcher>(u"needle", true);
    auto matcher = std::make_unique<CPatternMatcher>(EngineKind::Boolean, 0, nullptr);
    EXPECT_EQ(matcher->SetExpression(kind.expression, kind.caseSensitive, 0, false, nullptr, nullptr, nullptr), S_OK);
    return matcher;
}

TEST(ScreenedLines, ASearchThatNamesItsMatcherSeesWhatOneLineByLineSees)
{
    const MatcherKind kinds[] = {
        {"word", u"", true, true},
        {"one term, case", u"needle", true, true},
        {"one term", u"needle", false, false},
        {"two terms", u"needle pin", false, false},
        {"or", u"needle OR stack", true, false},
        {"or, no case", u"needle OR stack", false, false},
        {"and not", u"needle AND NOT pin", false, false},
        {"not", u"NOT hay", false, false},
        {"near", u"needle NEAR:3 pin", false, false},
    };
    for (const Encoding encoding : {Encoding::Ansi, Encoding::Utf16, Encoding::Utf8}) {
        TestFolder folder;
        std::vector<CStringW> paths;
        std::vector<std::string> names;
        for (const Fixture& fixture : Fixtures(encoding)) {
            names.push_back(fixture.name);
            paths.push_back(
                folder.Write("file" + std::to_string(paths.size()) + ".txt", Encode(fixture.text, encoding)));
        }
        for (const MatcherKind& kind : kinds) {
            // Short lines wrap; at the usual length the LF-ended lines are counted from the marks.
            for (const auto& [readAll, maxLength] :
                 {std::pair{kReadAll, kShortMaxLineLength}, std::pair{!kReadAll, kShortMaxLineLength},
                  std::pair{kReadAll, kDefaultMaxLineLength}}) {
                CTextLibData text(search_fakes::Config(maxLength));
                const auto named = MakeMatcher(kind);
                const auto plain = MakeMatcher(kind);
                int namedCalls = 0;
                int plainCalls = 0;
                for (size_t i = 0; i < paths.size(); ++i) {
                    SCOPED_TRACE(std::to_string(static_cast<int>(encoding)) + " " + kind.name + " " + names[i] + " " +
                                 std::to_string(i) + (readAll ? " all" : " first"));
                    const Seen seen = Search(text, paths[i], *named, true, readAll);
                    const Seen expected = Search(text, paths[i], *plain, false, readAll);
                    ExpectSame(seen, expected);
                    namedCalls += seen.calls;
                    plainCalls += expected.calls;
                }
                // Most lines lie between two needles: a screen that finds the needle leaves them out.
                auto* source = dynamic_cast<ILineScreenSource*>(named.get());
                if (kind.screensExactly && readAll && source && source->BorrowLineScreen()) {
                    EXPECT_LT(namedCalls * 2, plainCalls) << kind.name;
                }
            }
        }
    }
}

// The screen is asked once for the clean stretch between two candidates, and again after a line that
// is not clean, which may hold what the screen does not see, over growing stretches; the line after
// one of those is handed on, the clean lines after it are left out again.
TEST(ScreenedLines, TheLinesBetweenCandidatesAreLeftOut)
{
    std::u16string content;
    for (int i = 1; i <= 1000; ++i) {
        if (i == 200 || i == 300)
            content += u"con\x01trol " + std::u16string(1, u'0' + i / 100) + u"\n";
        else if (i == 500 || i == 1000)
            content += u"a needle\r\n";
        else if (i % 7 == 0)
            content += u"\n";
        else
            content += u"hay and stack\n";
    }
    for (const Encoding encoding : {Encoding::Ansi, Encoding::Utf16, Encoding::Utf8}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        TestFolder folder;
        const CStringW path = folder.Write("lines.txt", Encode(content, encoding));
        CTextLibData text(search_fakes::Config());
        WordMatcher matcher(u"needle", true);
        MatcherSearcher searcher(matcher, true);
        search_fakes::Options options(0, 0);
        INTERNAL_LINELIST::CLineList list(kListLimit);
        std::shared_ptr<ISearchContentStats> stats;
        ASSERT_EQ(text.SearchContents(&options, &searcher, nullptr, path, kReadAll, &list, &stats), S_OK);
        // From the first line and after the first needle, over the rest of the buffer; after each of
        // the two translated lines over a stretch four times longer each time it held nothing, each
        // stretch ending with a line handed on.
        EXPECT_EQ(matcher.lines, 16);
        EXPECT_EQ(matcher.screen.asked, 8);
        EXPECT_EQ(search_fakes::Shown(list), (Lines{"500:a needle", "1000:a needle"}));
        // The offsets of the found lines count the characters of every line left out, and the last
        // number the lines after them.
        WordMatcher plainMatcher(u"needle", true);
        MatcherSearcher plain(plainMatcher, false);
        INTERNAL_LINELIST::CLineList plainList(kListLimit);
        ASSERT_EQ(text.SearchContents(&options, &plain, nullptr, path, kReadAll, &plainList, &stats), S_OK);
        EXPECT_EQ(searcher.found, plain.found);
        EXPECT_EQ(searcher.lastLines, plain.lastLines);
        EXPECT_GT(plainMatcher.lines, 800);
    }
}

}  // namespace
