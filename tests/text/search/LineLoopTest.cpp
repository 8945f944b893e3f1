// The per-line matcher over real files: which lines reach the searcher, which are collected with
// which lines around them, and what a search leaves for the next one.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LanguageIds.h"
#include "SearchFakes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "support/AllocationCounter.h"
#include "support/TestFolder.h"
#include "text/objects/Fakes.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/CreateType.h"
#include "wordmill/FileHash.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/OpenFile.h"
#include "wordmill/SearchContentStats.h"

namespace {

using namespace INTERNAL_IFC;
using search_fakes::Options;
using search_fakes::Searcher;
using search_fakes::Shown;
using Lines = std::vector<std::string>;

constexpr int kListLimit = 1000;
constexpr bool kReadAll = true;
constexpr bool kFirstMatchOnly = false;

struct Outcome {
    Lines shown;
    std::vector<int> matched;  // the line numbers handed to the searcher
    std::shared_ptr<ISearchContentStats> stats;
};

Outcome Search(CTextLibData& text, const CStringW& path, Searcher& searcher, int before, int after, bool readAll,
               INTERNAL_LINELIST::CLineList& list)
{
    Options options(before, after);
    Outcome run;
    EXPECT_EQ(text.SearchContents(&options, &searcher, nullptr, path, readAll, &list, &run.stats), S_OK);
    run.shown = Shown(list);
    run.matched = searcher.matchedNumbers;
    return run;
}

Outcome Search(const std::string& content, const std::u16string& word, int before, int after, bool readAll)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(word);
    INTERNAL_LINELIST::CLineList list(kListLimit);
    return Search(text, folder.Write("file.txt", content), searcher, before, after, readAll, list);
}

TEST(LineLoop, CollectsFoundLinesWithTheLinesAroundThem)
{
    struct Case {
        const char* name;
        std::string content;
        int before;
        int after;
        bool readAll;
        Lines shown;
        std::vector<int> matched;
    };
    const std::string six = "a\nfoo 2\nb\nc\nfoo 5\nd\n";
    const Case cases[] = {
        {"no context", six, 0, 0, kReadAll, {"2:foo 2", "5:foo 5"}, {1, 2, 3, 4, 5, 6}},
        {"around each", six, 1, 1, kReadAll, {"1-a", "2:foo 2", "3-b", "4-c", "5:foo 5", "6-d"}, {1, 2, 3, 4, 5, 6}},
        // More lines before than after: the ring still holds found lines that their slot gave up.
        {"before only",
         "x1\nfoo 2\nfoo 3\nx4\nfoo 5\n",
         3,
         0,
         kReadAll,
         {"1-x1", "2:foo 2", "3:foo 3", "4-x4", "5:foo 5"},
         {1, 2, 3, 4, 5}},
        {"found at the end", "a\nb\nfoo 3", 1, 2, kReadAll, {"2-b", "3:foo 3"}, {1, 2, 3}},
        // Empty lines are not searched and not shown; their numbers are kept.
        {"empty lines", "foo 1\n\n\nc\n", 0, 1, kReadAll, {"1:foo 1", "4-c"}, {1, 4}},
        // Without read-all reading stops at the first found line, and lines keep no text.
        {"first match only", six, 1, 1, kFirstMatchOnly, {"1-", "2:"}, {1, 2}},
        {"no match", "a\nb\n", 1, 1, kReadAll, {}, {1, 2}},
        {"CR alone and CR LF", "a\rfoo 2\r\nb", 0, 0, kReadAll, {"2:foo 2"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Outcome run = Search(c.content, u"foo", c.before, c.after, c.readAll);
        EXPECT_EQ(run.shown, c.shown) << c.name;
        EXPECT_EQ(run.matched, c.matched) << c.name;
        EXPECT_EQ(run.stats->GetAllLinesRead(), c.readAll) << c.name;
    }
}

// A found line the line manager let go of serves as the next line, unless someone else still holds
// it: the lines a host keeps keep their numbers and texts.
TEST(LineLoop, AFoundLineSomeoneKeepsIsNotRefilled)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"foo");
    searcher.keepFound = true;
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const auto path = folder.Write("file.txt", "foo 1\nfoo 2\nb\nfoo 4\nc\n");
    EXPECT_EQ(Search(text, path, searcher, 0, 0, kReadAll, list).shown, (Lines{"1:foo 1", "2:foo 2", "4:foo 4"}));
    // The lines found last in a file stay kept while the next file's lines come, in every slot.
    const auto endsFound = folder.Write("ends.txt", "foo 1\nfoo 2");
    INTERNAL_LINELIST::CLineList next(kListLimit);
    EXPECT_EQ(Search(text, endsFound, searcher, 0, 2, kReadAll, next).shown, (Lines{"1:foo 1", "2:foo 2"}));
    INTERNAL_LINELIST::CLineList third(kListLimit);
    Search(text, folder.Write("other.txt", "x\ny\nz\n"), searcher, 0, 2, kReadAll, third);
    const Lines found = {"1:foo 1", "2:foo 2", "4:foo 4", "1:foo 1", "2:foo 2"};
    Lines kept;
    for (const auto& line : searcher.keptLines) {
        const auto wide = line->TextRecord().GetWideText().view();
        kept.push_back(std::to_string(line->GetLineNumber()) + ":" + std::string(wide.begin(), wide.end()));
    }
    EXPECT_EQ(kept, found);

    // So is the one line an empty file is offered as.
    Searcher takesEvery(u"");
    takesEvery.takeEvery = takesEvery.keepFound = true;
    for (const char* content : {"", "xyz"}) {
        INTERNAL_LINELIST::CLineList each(kListLimit);
        Search(text, folder.Write("each.txt", content), takesEvery, 0, 0, kReadAll, each);
    }
    ASSERT_EQ(takesEvery.keptLines.size(), 2u);
    EXPECT_TRUE(takesEvery.keptLines[0]->TextRecord().GetWideText().IsEmpty());
    EXPECT_NE(takesEvery.keptLines[0], takesEvery.keptLines[1]);
}

// Memory that runs out wherever a reading is fails that reading alone: the lines the host kept of it
// keep their numbers and texts while the next file is read, and the next file's lines are found.
TEST(LineLoop, MemoryThatRunsOutLeavesTheKeptLinesKept)
{
    struct Around {
        int before;
        int after;
    };
    TestFolder folder;
    const CStringW failing = folder.Write("failing.txt", "foo 1\nfoo 2\nfoo 3\nfoo 4\nfoo 5\n");
    const CStringW next = folder.Write("next.txt", "x\nfoo y\nz\nw\nv\n");
    const auto shown = [](const std::vector<std::shared_ptr<ISearchLine>>& lines) {
        Lines texts;
        for (const auto& line : lines) {
            const auto wide = line->TextRecord().GetWideText().view();
            texts.push_back(std::to_string(line->GetLineNumber()) + ":" + std::string(wide.begin(), wide.end()));
        }
        return texts;
    };
    for (const Around around : {Around{0, 0}, Around{1, 1}}) {
        Options options(around.before, around.after);
        // Fails the allocation after that many others, or none when negative: how many the reading made,
        // and whether it failed.
        const auto read = [&](CTextLibData& text, Searcher& searcher, long succeeding) {
            INTERNAL_LINELIST::CLineList list(kListLimit);
            std::shared_ptr<ISearchContentStats> stats;
            test_support::AllocationCounter counter;
            const test_support::AllocationFailure failure(succeeding);
            text.SearchContents(&options, &searcher, nullptr, failing, kReadAll, &list, &stats);
            return std::make_pair(counter.Count(), !stats || stats->HasErrorNotification());
        };
        long allocations = 0;
        {
            CTextLibData text(search_fakes::Config());
            Searcher searcher(u"foo");
            searcher.keepFound = true;
            allocations = read(text, searcher, -1).first;
        }
        for (long succeeding = 0; succeeding < allocations; ++succeeding) {
            SCOPED_TRACE(testing::Message() << "lines around " << around.before << "/" << around.after
                                            << ", allocations before the failure " << succeeding);
            CTextLibData text(search_fakes::Config());
            Searcher searcher(u"foo");
            searcher.keepFound = true;
            if (!read(text, searcher, succeeding).second)
                continue;
            const Lines kept = shown(searcher.keptLines);
            INTERNAL_LINELIST::CLineList found(kListLimit);
            ASSERT_EQ(Search(text, next, searcher, around.before, around.after, kReadAll, found).shown,
                      (around.before == 0 ? Lines{"2:foo y"} : Lines{"1-x", "2:foo y", "3-z"}));
            const std::vector<std::shared_ptr<ISearchLine>> keptBefore(
                searcher.keptLines.begin(), searcher.keptLines.begin() + static_cast<std::ptrdiff_t>(kept.size()));
            ASSERT_EQ(shown(keptBefore), kept);
        }
    }
}

TEST(LineLoop, TheTextAndHitsAHostKeepsOfAFoundLineStayItsOwn)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"foo");
    searcher.keepParts = true;
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const auto path = folder.Write("file.txt", "foo 1\nfoo 2\nb\nfoo 4\nc\n");
    EXPECT_EQ(Search(text, path, searcher, 0, 0, kReadAll, list).shown, (Lines{"1:foo 1", "2:foo 2", "4:foo 4"}));
    std::vector<std::string> texts;
    for (const auto& record : searcher.keptRecords) {
        const auto wide = record->GetWideText().view();
        texts.emplace_back(wide.begin(), wide.end());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"foo 1", "foo 2", "foo 4"}));
    for (const auto& hits : searcher.keptHitLists)
        EXPECT_EQ(hits->size(), 1U);
}

TEST(LineLoop, AnEmptyFileIsOfferedAsOneEmptyLineThatIsNeverCollected)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"");
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const Outcome run = Search(text, folder.Write("empty.txt", ""), searcher, 1, 1, kReadAll, list);
    EXPECT_EQ(run.matched, std::vector<int>{0});
    EXPECT_EQ(searcher.seenTexts, std::vector<std::u16string>{u""});
    EXPECT_TRUE(run.shown.empty());
}

TEST(LineLoop, PiecesOfACutLineCarryTheirColumnsAndAreReportedOnlyWhenAsked)
{
    TestFolder folder;
    const CStringW path = folder.Write("long.txt", "aaaa bbbb cccc\nshort\n");
    for (const bool reports : {false, true}) {
        CTextLibData text(search_fakes::Config(5));
        Searcher searcher(u"");
        searcher.takeEvery = true;
        searcher.reportsWrapped = reports;
        INTERNAL_LINELIST::CLineList list(kListLimit);
        const Outcome run = Search(text, path, searcher, 0, 0, kReadAll, list);
        std::vector<std::pair<int, int>> pieces;
        pieces.reserve(static_cast<size_t>(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i)
            pieces.emplace_back(list.GetAt(i)->GetLineNumber(), list.GetAt(i)->GetColumnOffset());
        const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 5}, {1, 10}, {2, 0}};
        EXPECT_EQ(pieces, expected);
        EXPECT_EQ(Shown(list), (Lines{"1:aaaa ", "1:bbbb ", "1:cccc", "2:short"}));
        const auto notification = run.stats->GetNotification();
        EXPECT_EQ(notification != nullptr, reports);
        if (notification) {
            EXPECT_EQ(notification->GetMessage(), CStringW(GetLocalizedString(TextId::LinesSplit)));
        }
    }
}

TEST(LineLoop, LinesAfterTheLastWantedLineAreReadButNotMatched)
{
    std::string content;
    for (int i = 1; i <= 14; ++i)
        content += (i == 10 || i == 13 ? "foo " : "line ") + std::to_string(i) + "\n";
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"foo");
    searcher.stopMatchingAt = 10;
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const Outcome run = Search(text, folder.Write("stop.txt", content), searcher, 0, 2, kReadAll, list);
    EXPECT_EQ(run.matched, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(run.shown, (Lines{"10:foo 10", "11-line 11", "12-line 12"}));
    EXPECT_EQ(searcher.lastLines, std::vector<int>{12});
}

// The list refuses the third found line: no line is matched after that, and the user is told that
// found lines were left out. With the binary check on, the rest is still read for the check alone.
TEST(LineLoop, AFullTargetListEndsTheMatchingAndSaysSo)
{
    constexpr int kSmallListLimit = 2;
    TestFolder folder;
    const CStringW path = folder.Write("many.txt", "foo 1\nfoo 2\nfoo 3\nfoo 4\nfoo 5\n");
    for (const bool skipCheck : {true, false}) {
        SCOPED_TRACE(skipCheck);
        CTextLibData text(search_fakes::Config());
        Searcher searcher(u"foo");
        searcher.skipBinaryCheck = skipCheck;
        INTERNAL_LINELIST::CLineList list(kSmallListLimit);
        const Outcome run = Search(text, path, searcher, 0, 0, kReadAll, list);
        EXPECT_EQ(run.matched, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(run.shown, (Lines{"1:foo 1", "2:foo 2"}));
        EXPECT_EQ(searcher.lastLines, std::vector<int>{skipCheck ? 3 : 6});
        ASSERT_TRUE(run.stats->GetNotification());
        EXPECT_EQ(run.stats->GetNotification()->GetMessage(), CStringW(GetLocalizedString(TextId::LinesNoLongerKept)));
    }
}

TEST(LineLoop, ABinaryFileIsNeverTakenThoughItsMatchCameFirst)
{
    std::string content = "foo 1\nbar\n";
    for (int i = 0; i < 20; ++i)
        content += "\x01\x02\x03\x04 x\n";
    TestFolder folder;
    const CStringW path = folder.Write("binary.txt", content);
    struct Case {
        bool skipCheck;
        bool readAll;  // with lines after waiting, or stopping at the first match
    };
    for (const Case c : {Case{false, kReadAll}, Case{false, kFirstMatchOnly}, Case{true, kReadAll}}) {
        CTextLibData text(search_fakes::Config());
        Searcher searcher(u"foo");
        searcher.skipBinaryCheck = c.skipCheck;
        INTERNAL_LINELIST::CLineList list(kListLimit);
        const Outcome run = Search(text, path, searcher, 0, 5, c.readAll, list);
        if (c.skipCheck) {
            EXPECT_EQ(run.shown.front(), "1:foo 1");
            EXPECT_EQ(run.stats->GetStopReason(), kStopReasonNone);
            continue;
        }
        EXPECT_TRUE(run.shown.empty()) << c.readAll;
        if (!c.readAll) {
            EXPECT_EQ(run.matched, std::vector<int>{1}) << "the lines after the match are read, not matched";
        }
        EXPECT_EQ(searcher.fileState, kFileStateBinary);
        EXPECT_EQ(run.stats->GetStopReason(), kStopReasonBinary);
        ASSERT_TRUE(run.stats->GetNotification());
        EXPECT_EQ(run.stats->GetNotification()->GetMessage(), CStringW(GetLocalizedString(TextId::BinaryFile)));
    }
}

// A text object whose interpreter plug-ins read every "fake" file with a scripted interpreter.
struct WithScript {
    explicit WithScript(std::shared_ptr<IDataInterpreter> script)
    {
        RegisteredInterpreterFactories sources;
        auto source = std::make_unique<fakes::Source>(std::set<std::u16string>{u"fake"});
        source->interpreter = std::move(script);
        sources.interpreterPlugIns = std::move(source);
        text = std::make_unique<CTextLibData>(search_fakes::Config(), std::move(sources));
        path = folder.Write("item.fake", "not read");
    }
    TestFolder folder;
    std::unique_ptr<CTextLibData> text;
    CStringW path;
};

TEST(LineLoop, AnInvalidLineNumberEndsTheReadingAndKeepsWhatWasFound)
{
    WithScript script(std::make_shared<search_fakes::ScriptInterpreter>(
        std::vector<search_fakes::ScriptLine>{
            {1, kNoLineNumber, u"foo 1"}, {INT_MAX, kNoLineNumber, u"foo max"}, {3, kNoLineNumber, u"foo 3"}},
        true));
    Searcher searcher(u"foo");
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const Outcome run = Search(*script.text, script.path, searcher, 0, 0, kReadAll, list);
    EXPECT_EQ(run.shown, Lines{"1:foo 1"});
    EXPECT_EQ(run.matched, std::vector<int>{1});
    EXPECT_FALSE(run.stats->HasErrorNotification());
    // The gathered text keeps the line without padding towards its number.
    EXPECT_EQ(run.stats->GetText(), CStringW(u"foo 1\r\nfoo max"));
}

// A reading that fails is still ended at the searcher before the item is read again by the default
// pass: what the searcher holds of the failed reading (a whole-file expression's window) must not
// reach the next, and what it found, decided at once or later, is not shown beside what the default
// pass finds.
TEST(LineLoop, AFailedReadingIsEndedAtTheSearcherAndLeavesNoLines)
{
    using search_fakes::ScriptLine;
    constexpr size_t kDecidesAtOnce = 0;
    constexpr size_t kDecidesLater = 5;
    for (const size_t delay : {kDecidesAtOnce, kDecidesLater}) {
        SCOPED_TRACE(delay);
        WithScript script(std::make_shared<search_fakes::ScriptInterpreter>(std::vector<ScriptLine>{
            {1, kNoLineNumber, u"foo 1"}, {2, kNoLineNumber, u"b"}, {ScriptLine::kReadFails, kNoLineNumber, u""}}));
        const CStringW path = script.folder.Write("item.fake", "foo x");
        Options options(0, 0);
        search_fakes::CountingSearcher searcher(u"foo", delay);
        INTERNAL_LINELIST::CLineList list(kListLimit);
        std::shared_ptr<ISearchContentStats> stats;
        EXPECT_EQ(script.text->SearchContents(&options, &searcher, nullptr, path, kReadAll, &list, &stats), S_OK);
        EXPECT_EQ(Shown(list), Lines{"1:foo x"}) << "only the default pass's line";
        EXPECT_EQ(searcher.ended, (std::vector<int>{2, 1})) << "the failed reading, then the default pass";
    }
    // A reading that fails at its opening is ended too.
    auto failsToOpen = std::make_shared<search_fakes::ScriptInterpreter>(std::vector<ScriptLine>{});
    failsToOpen->opens = false;
    WithScript script(failsToOpen);
    Searcher searcher(u"foo");
    INTERNAL_LINELIST::CLineList list(kListLimit);
    Search(*script.text, script.path, searcher, 0, 0, kReadAll, list);
    // No line was read of the failed opening: -1.
    EXPECT_EQ(searcher.lastLines, (std::vector<int>{-1, 1})) << "the failed opening, then the default pass";
}

// An empty text is worth a word only when it came from a document format.
TEST(LineLoop, AnExtractorThatYieldsNoTextSaysSo)
{
    for (const bool extractor : {true, false}) {
        SCOPED_TRACE(extractor);
        const auto plugIn = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{});
        plugIn->textExtractor = extractor;
        WithScript script(plugIn);
        Searcher searcher(u"foo");
        INTERNAL_LINELIST::CLineList list(kListLimit);
        const Outcome run = Search(*script.text, script.path, searcher, 0, 0, kReadAll, list);
        EXPECT_EQ(plugIn->opens, 1);
        const auto notification = run.stats->GetNotification();
        ASSERT_EQ(notification != nullptr, extractor);
        if (notification) {
            EXPECT_EQ(notification->GetType(), kNotificationInformation);
            EXPECT_EQ(notification->GetMessage(), CStringW(GetLocalizedString(TextId::NoTextExtracted)));
        }
    }
}

TEST(LineLoop, ALineGetsOnlyTheAlternateNumberItsSourceGaveIt)
{
    WithScript script(std::make_shared<search_fakes::ScriptInterpreter>(
        std::vector<search_fakes::ScriptLine>{{1, 7, u"bar 1"}, {2, kNoLineNumber, u"foo 2"}, {3, 9, u"foo 3"}}));
    Searcher searcher(u"foo");
    INTERNAL_LINELIST::CLineList list(kListLimit);
    Search(*script.text, script.path, searcher, 0, 0, kReadAll, list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetAltLineNumber(), kNoLineNumber);
    EXPECT_EQ(list.GetAt(1)->GetAltLineNumber(), 9);
}

TEST(LineLoop, ASearchThatCollectsAfterOneThatDidNotKeepsItsHits)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    const CStringW path = folder.Write("hits.txt", "a\nfoo 2\nb\n");
    for (const bool readAll : {false, true}) {
        Searcher searcher(u"foo");
        INTERNAL_LINELIST::CLineList list(kListLimit);
        Search(text, path, searcher, 1, 0, readAll, list);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetHitCount(), readAll ? 1 : 0) << readAll;
    }
}

TEST(LineLoop, TheKeptHashInterpreterForgetsTheSearchersStatus)
{
    TestFolder folder;
    const CStringW path = folder.Write("hashed.txt", "some bytes");
    CTextLibData text(search_fakes::Config());
    text.SetHashTypes(FILEHASH::kSha1);
    Searcher searcher(u"SHA-1:");
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const Outcome run = Search(text, path, searcher, 0, 0, kReadAll, list);
    ASSERT_EQ(run.shown.size(), 1u);
    const int checks = searcher.cancelChecks;
    EXPECT_GT(checks, 0);
    std::shared_ptr<IOpenFile> file;
    EXPECT_GE(text.LoadTextWithCreateType(nullptr, path, kCreateHash, &file, nullptr), 0);
    EXPECT_EQ(searcher.cancelChecks, checks);
}

// What a search of a thousand lines costs in allocations beyond a search of ten: a file of "the
// needle" and lines of one length, so that no buffer grows as the lines go on, searched by a counting
// searcher that decides its lines at once or that many lines later. What a search costs beyond its
// lines may vary from one search to the next with the state of the process and the machine around
// it; the fewest of a few searches is the search's own cost, and a cost per line would still add a
// thousand.
long AllocationsOfManyLinesBeyondFew(int before, int after, size_t delay)
{
    constexpr int kWidth = 10000;
    constexpr int kSearches = 3;
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Options options(before, after);
    const auto write = [&](int lines) {
        std::string content = "the needle\n";
        for (int i = 0; i < lines; ++i)
            content += "a line of plain words " + std::to_string(kWidth + i) + "\n";
        return folder.Write("lines" + std::to_string(lines) + ".txt", content);
    };
    const auto allocations = [&](const CStringW& path) {
        long fewest = LONG_MAX;
        for (int i = 0; i < kSearches; ++i) {
            search_fakes::CountingSearcher searcher(u"needle", delay);
            INTERNAL_LINELIST::CLineList list(kListLimit);
            std::shared_ptr<ISearchContentStats> stats;
            test_support::AllocationCounter counter;
            text.SearchContents(&options, &searcher, nullptr, path, kReadAll, &list, &stats);
            fewest = std::min(fewest, counter.Count());
            EXPECT_EQ(searcher.found, 1);
            EXPECT_EQ(list.GetCount(), 1);
        }
        return fewest;
    };
    const long forFew = allocations(write(10));
    return allocations(write(1000)) - forFew;
}

// A cost per line would add a thousand and a cost per read several; a search's own cost can still
// differ by one or two between searches on a busy machine.
constexpr long kOneOffAllowance = 2;

TEST(LineLoop, ALineThatDoesNotMatchCostsNoAllocation)
{
    const long beyond = AllocationsOfManyLinesBeyondFew(2, 2, 0);
    EXPECT_LE(std::abs(beyond), kOneOffAllowance) << beyond;
}

// A searcher that decides its lines later holds every line for a while, and the pool hands it other
// lines meanwhile: the found lines are the ones a searcher that decides at once finds, with their own
// numbers and texts, however long the lines are held, with lines around them or not, file after file.
TEST(LineLoop, LinesDecidedLaterAreFoundAsLinesDecidedAtOnce)
{
    TestFolder folder;
    std::string content = "needle 1\n";
    for (int i = 2; i <= 300; ++i)
        content += (i % 37 == 0 ? "a needle " : "a line ") + std::string(static_cast<size_t>(i % 150), 'w') + "\n";
    // Long lines, which the pool lets go of rather than keep.
    for (const int i : {2, 3, 90})
        content +=
            "long " + std::string(static_cast<size_t>(600 * i), i == 3 ? 'n' : 'w') + (i == 90 ? " needle\n" : "\n");
    content += "last needle";
    const CStringW paths[] = {folder.Write("one.txt", content), folder.Write("two.txt", "needle\nb\nc\nneedle")};
    struct Around {
        int before;
        int after;
    };
    for (const Around around : {Around{0, 0}, Around{1, 2}, Around{3, 0}, Around{0, 2}}) {
        CTextLibData atOnceText(search_fakes::Config());
        CTextLibData laterText(search_fakes::Config());
        for (const size_t delay : {1, 7, 100, 1000}) {
            for (const CStringW& path : paths) {
                auto search = [&](CTextLibData& text, size_t searcherDelay) {
                    search_fakes::CountingSearcher searcher(u"needle", searcherDelay);
                    Options options(around.before, around.after);
                    INTERNAL_LINELIST::CLineList list(kListLimit);
                    std::shared_ptr<ISearchContentStats> stats;
                    EXPECT_EQ(text.SearchContents(&options, &searcher, nullptr, path, kReadAll, &list, &stats), S_OK);
                    return Shown(list);
                };
                const Lines atOnce = search(atOnceText, 0);
                EXPECT_FALSE(atOnce.empty());
                EXPECT_EQ(search(laterText, delay), atOnce)
                    << "delay " << delay << ", lines around " << around.before << "/" << around.after;
            }
        }
    }
}

// Once the pool has as many lines as the searcher holds, the lines it lets go of serve again: a
// thousand lines, each held while ten more come, cost what ten lines do.
TEST(LineLoop, LinesDecidedLaterCostNoAllocationOnceThePoolHasEnough)
{
    const long beyond = AllocationsOfManyLinesBeyondFew(0, 0, 10);
    EXPECT_LE(std::abs(beyond), kOneOffAllowance) << beyond;
}

TEST(LineLoop, ATextInMemoryIsSearchedWholeAndKeepsTheCreateTypeOfItsStatistics)
{
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"foo");
    searcher.nameLine = u"the foo name";
    Options options(0, 0);
    INTERNAL_LINELIST::CLineList list(kListLimit);
    const int created = MakeCreateType(kCreateRegisteredOnly, kPassSecond);
    std::shared_ptr<ISearchContentStats> stats = std::make_shared<CSearchContentStats>(false, created);
    const auto before = stats;
    EXPECT_GE(text.SearchString(&options, &searcher, u"C:\\memory.txt", u"one\r\nfoo two\r\nfoo three", &list, &stats),
              0);
    EXPECT_EQ(Shown(list), (Lines{"2:foo two", "3:foo three"}));
    ASSERT_TRUE(list.GetFileNameLine());
    EXPECT_EQ(list.GetFileNameLine()->GetText(), CStringW(u"the foo name"));
    EXPECT_NE(stats, before);
    EXPECT_EQ(stats->GetCreateType(), created);
    EXPECT_TRUE(stats->GetAllLinesRead());
}

}  // namespace
