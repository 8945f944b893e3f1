// Which interpreters read an item, in which order, and what the user is told afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LanguageIds.h"
#include "SearchFakes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/text/SearchContentStats.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "support/TestFolder.h"
#include "text/objects/Fakes.h"
#include "wordmill/ItemNotification.h"

namespace {

using namespace INTERNAL_IFC;
using search_fakes::Options;
using search_fakes::Searcher;
using Texts = std::vector<std::u16string>;

// How one plug-in slot of Candidates is filled. None leaves the slot without a source; the others
// all install one that claims "fake" files. Fails makes the interpreter's opening return E_FAIL,
// while Unavailable keeps a working interpreter but has the source's status say it is not
// available.
enum class Try { None, Fails, Works, Unavailable };

// The notification a search should leave: its type, and the id of the localized string that is its
// message.
struct Notice {
    int type;
    UINT message;
};

// A "fake" file read by the default interpreter as "default foo", with interpreter plug-ins as the
// first candidate and converter plug-ins as the second.
struct Candidates {
    // Only the first candidate can be disabled; the second is always enabled. The text in the file
    // itself is what the default interpreter finds, so each reader yields a different text and the
    // text seen tells which one read.
    Candidates(Try first, Try second, bool firstEnabled)
    {
        RegisteredInterpreterFactories sources;
        sources.interpreterPlugIns = MakeSource(first, u"first foo", firstEnabled);
        sources.converterPlugIns = MakeSource(second, u"second foo", true);
        text = std::make_unique<CTextLibData>(search_fakes::Config(), std::move(sources));
        path = folder.Write("item.fake", "default foo");
    }

    // A null result leaves the slot in the factories empty. For Unavailable the interpreter would
    // still deliver its text if asked, so that text among the seen ones would reveal that the
    // status was ignored.
    std::unique_ptr<fakes::Source> MakeSource(Try kind, const std::u16string& text, bool enabled)
    {
        if (kind == Try::None)
            return nullptr;
        auto source = std::make_unique<fakes::Source>(std::set<std::u16string>{u"fake"});
        auto interpreter = std::make_shared<fakes::Interpreter>(std::vector<fakes::Line>{{1, text}});
        if (kind == Try::Fails)
            interpreter->openResult = E_FAIL;
        source->interpreter = interpreter;
        source->status->available = kind != Try::Unavailable;
        source->status->enabled = enabled;
        return source;
    }

    // Passes stats in and out: a null pointer lets the search supply its own, a given one may be
    // kept or replaced, and the caller gets whatever is there afterwards. The line list ends with
    // this call, so tests judge by the searcher and the statistics.
    std::shared_ptr<ISearchContentStats> Search(Searcher& searcher, std::shared_ptr<ISearchContentStats> stats = {})
    {
        Options options(0, 0);
        INTERNAL_LINELIST::CLineList list(100);
        EXPECT_EQ(text->SearchContents(&options, &searcher, nullptr, path, true, &list, &stats), S_OK);
        return stats;
    }

    // Declared before the text object, so it is destroyed after it.
    TestFolder folder;
    std::unique_ptr<CTextLibData> text;
    CStringW path;
};

TEST(CandidateOrder, TriesTheRegisteredInterpretersThenTheDefaultOneAndTellsWhatHappened)
{
    struct Case {
        const char* name;
        Try first;
        Try second;
        bool firstEnabled;
        bool tryAll;
        bool quiet;
        // The texts the searcher saw, in order; empty when no interpreter delivered a line.
        Texts read;
        std::optional<Notice> notice;
    };
    const Texts byDefault{u"default foo"};
    const Notice readerFailed{kNotificationInformation, TextId::RegisteredReaderFailed};
    const Notice laterReader{kNotificationInformation, TextId::LaterReaderUsed};
    const Notice failed{kNotificationError, TextId::SearchFailed};
    // The same pair, Fails then Works, gives "second foo" with LaterReaderUsed when tryAll is set,
    // but "default foo" with RegisteredReaderFailed when it is not. A disabled candidate that
    // fails gets no default reading after it, only an error. Quiet drops RegisteredReaderFailed
    // yet keeps LaterReaderUsed.
    const Case cases[] = {
        {"no candidate", Try::None, Try::None, true, true, false, byDefault, std::nullopt},
        {"registered reads", Try::Works, Try::Works, true, true, false, {u"first foo"}, std::nullopt},
        {"registered fails", Try::Fails, Try::None, true, true, false, byDefault, readerFailed},
        {"second reads", Try::Fails, Try::Works, true, true, false, {u"second foo"}, laterReader},
        {"not all tried", Try::Fails, Try::Works, true, false, false, byDefault, readerFailed},
        {"both fail", Try::Fails, Try::Fails, true, true, false, byDefault, readerFailed},
        {"unavailable", Try::Unavailable, Try::None, true, true, false, byDefault, readerFailed},
        {"disabled fails", Try::Fails, Try::None, false, true, false, {}, failed},
        {"quiet", Try::Fails, Try::None, true, true, true, byDefault, std::nullopt},
        {"quiet, later reader", Try::Fails, Try::Works, true, true, true, {u"second foo"}, laterReader},
    };
    for (const Case& c : cases) {
        Candidates candidates(c.first, c.second, c.firstEnabled);
        Searcher searcher(u"foo");
        searcher.tryAll = c.tryAll;
        searcher.quiet = c.quiet;
        const auto stats = candidates.Search(searcher);
        ASSERT_TRUE(stats) << c.name;
        EXPECT_EQ(searcher.seenTexts, c.read) << c.name;
        const auto notification = stats->GetNotification();
        // Must be an assertion that ends the test, since the block below dereferences the expected
        // notice whenever a notification exists.
        ASSERT_EQ(notification != nullptr, c.notice.has_value()) << c.name;
        if (notification) {
            EXPECT_EQ(notification->GetType(), c.notice->type) << c.name;
            EXPECT_EQ(notification->GetMessage(), CStringW(GetLocalizedString(c.notice->message))) << c.name;
        }
    }
}

TEST(CandidateOrder, ADefaultPassFollowsARegisteredReadWithoutMatchWhenTheSearcherWantsIt)
{
    for (const bool wants : {false, true}) {
        Candidates candidates(Try::Works, Try::None, true);
        // The word is absent from "first foo", so the registered reading succeeds without a match,
        // the condition for the extra pass.
        Searcher searcher(u"default");
        searcher.wantsDefaultPass = wants;
        candidates.Search(searcher);
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        EXPECT_EQ(searcher.seenTexts, wants ? (Texts{u"first foo", u"default foo"}) : Texts{u"first foo"});
    }
}

TEST(CandidateOrder, StatisticsPassedInReadTheItemOnceWithTheirCreateType)
{
    Candidates candidates(Try::Works, Try::None, true);
    Searcher searcher(u"foo");
    const auto given = std::make_shared<CSearchContentStats>();
    // The first candidate works, yet only "default foo" is seen: the create type of the given
    // statistics decides the reader here, and the same object comes back.
    const auto stats = candidates.Search(searcher, given);
    EXPECT_EQ(stats, given);
    EXPECT_EQ(searcher.seenTexts, Texts{u"default foo"});
    EXPECT_EQ(searcher.begins, 1);
}

TEST(CandidateOrder, AStoppedSearchReadsNothingAndSaysItWasStopped)
{
    // Without plug-ins the default interpreter is the only possible reader, so an empty list of
    // texts shows that it was held back too.
    Candidates candidates(Try::None, Try::None, true);
    Searcher searcher(u"foo");
    searcher.stopped = true;
    const auto stats = candidates.Search(searcher);
    ASSERT_TRUE(stats);
    EXPECT_TRUE(searcher.seenTexts.empty());
    const auto notification = stats->GetNotification();
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->GetType(), kNotificationInformation);
    EXPECT_EQ(notification->GetMessage(), CStringW(GetLocalizedString(TextId::SearchStopped)));
    EXPECT_EQ(notification->GetDetails(), CStringW(GetLocalizedString(TextId::SearchedInPart)));
}

TEST(CandidateOrder, AFileThatCannotBeOpenedEndsWithAnErrorNotification)
{
    TestFolder folder;
    CTextLibData text(search_fakes::Config());
    Searcher searcher(u"foo");
    Options options(0, 0);
    INTERNAL_LINELIST::CLineList list(100);
    std::shared_ptr<ISearchContentStats> stats;
    // The call returns S_OK even though the file was never written; the failure shows only in the
    // statistics.
    EXPECT_EQ(text.SearchContents(&options, &searcher, nullptr, folder.Path("missing.txt"), true, &list, &stats), S_OK);
    ASSERT_TRUE(stats);
    EXPECT_TRUE(stats->HasErrorNotification());
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
