/*
 * Exercises the manager that turns a stream of scanned lines into a result list, where a found
 * line carries the lines before and after it. The Feeder helper plays the part of the scanner: it
 * announces a found line through AddFoundLine, then passes it on with PushLine, so that it can
 * serve as a neighbour of other found lines. Finished lines arrive in the Feeder's list, which the
 * tests read back as numbers. Flush ends a file and destroying the manager has to finish the same
 * work, so the tests compare the list before and after these two events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "Wordmill/linelist/LineList.h"
#include "Wordmill/linelist/LineMgr.h"
#include "Wordmill/linelist/SearchLine.h"
#include "linelist/HitFixtures.h"
#include "support/AllocationCounter.h"

namespace {

using INTERNAL_IFC::ILineList;
using INTERNAL_LINELIST::CLineList;
using linelist_test::MakeHits;
using linelist_test::Numbers;

// A found line as the list shows it: its number and the numbers of its lines before and after.
struct Shown {
    int number;
    std::vector<int> before;
    std::vector<int> after;
    bool operator==(const Shown&) const = default;
};

// Dereferences GetSurrounding unchecked, so it suits lines the manager has completed; a plain text
// line answers null there.
std::vector<Shown> Describe(ILineList& list)
{
    std::vector<Shown> shown;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto line = list.GetAt(i);
        auto* surrounding = line->GetSurrounding();
        shown.push_back(
            {line->GetLineNumber(), Numbers(*surrounding->GetLinesBefore()), Numbers(*surrounding->GetLinesAfter())});
    }
    return shown;
}

// Feeds a manager the way the text object does: a found line first, then the line itself. Every line
// object is kept for the whole file, as a pool of lines-before + lines-after + 1 would keep it long
// enough.
class Feeder {
public:
    // The manager keeps a pointer to the list and may still add lines while it is destroyed. The
    // list is therefore declared before mgr: members are destroyed in reverse order, so the list
    // outlives the manager.
    Feeder(int linesBefore, int linesAfter, int maxLineLength = kNoLengthLimit)
        : mgr(std::make_unique<CLineMgr>(&list, linesBefore, linesAfter, maxLineLength))
    {
    }

    std::shared_ptr<CSearchLine> Feed(int number, std::optional<int> foundState = std::nullopt,
                                      const CTextLineHits* hits = nullptr)
    {
        auto line = std::make_shared<CSearchLine>(true);
        const std::string digits = "line " + std::to_string(number);
        const std::u16string text(digits.begin(), digits.end());
        line->TextRecord().SetWideText(text.data(), static_cast<int>(text.size()));
        line->SetLineNumber(number);
        if (hits)
            line->HitList() = *hits;
        // The found line is announced before it is pushed, while the lines pushed so far are still
        // just its predecessors. The other order would put the line among its own lines before.
        if (foundState) {
            line->SetMatchState(*foundState);
            mgr->AddFoundLine(line, 0);
        }
        // The file-name line is not part of the text, so it is not pushed and cannot become a
        // neighbour of a found line.
        if (!line->IsFileNameLine())
            mgr->PushLine(line);
        lines.push_back(line);
        return line;
    }

    void FeedRange(int first, int last, const std::map<int, int>& found = {})
    {
        // Numbers missing from the map are pushed as plain lines. A number mapped to NoMatch still
        // goes through AddFoundLine, which is how a rejected candidate is tested.
        for (int number = first; number <= last; ++number) {
            const auto state = found.find(number);
            Feed(number, state == found.end() ? std::nullopt : std::optional<int>(state->second));
        }
    }

    CLineList list{100};
    std::unique_ptr<CLineMgr> mgr;
    std::vector<std::shared_ptr<CSearchLine>> lines;
};

TEST(LineMgr, FoundLinesTakeTheirSurroundings)
{
    struct Case {
        const char* what;
        int before;
        int after;
        int lastLine;
        std::map<int, int> found;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"one found line", 2, 1, 5, {{3, LineStatus::Match}}, {{3, {1, 2}, {4}}}},
        {"neighbours share their surroundings once",
         2,
         2,
         8,
         {{3, LineStatus::Match}, {4, LineStatus::Match}},
         {{3, {1, 2}, {}}, {4, {}, {5, 6}}}},
        {"no lines after", 1, 0, 4, {{2, LineStatus::Match}}, {{2, {1}, {}}}},
        {"a miss is dropped", 1, 1, 5, {{2, LineStatus::NoMatch}, {4, LineStatus::Match}}, {{4, {3}, {5}}}},
        {"the first line has nothing before", 3, 1, 3, {{1, LineStatus::Match}}, {{1, {}, {2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Feeder feeder(c.before, c.after);
        feeder.FeedRange(1, c.lastLine, c.found);
        feeder.mgr->Flush();
        EXPECT_EQ(Describe(feeder.list), c.shown);
    }
}

TEST(LineMgr, AFoundLineReachesTheListOnceItsLinesAfterPassed)
{
    Feeder feeder(2, 1);
    feeder.FeedRange(1, 3, {{3, LineStatus::Match}});
    EXPECT_EQ(feeder.list.GetCount(), 0);
    feeder.Feed(4);
    EXPECT_EQ(Describe(feeder.list), (std::vector<Shown>{{3, {1, 2}, {4}}}));

    Feeder immediate(1, 0);
    immediate.FeedRange(1, 2, {{2, LineStatus::Match}});
    EXPECT_EQ(immediate.list.GetCount(), 1) << "without lines after a found line goes at once";
}

TEST(LineMgr, FlushCompletesWithTheLinesAfterSoFar)
{
    Feeder feeder(1, 5);
    // Five lines after are wanted and two have come, so the line is still waiting when the file
    // ends.
    feeder.FeedRange(1, 3, {{1, LineStatus::Match}});
    EXPECT_EQ(feeder.list.GetCount(), 0);
    feeder.mgr->Flush();
    EXPECT_EQ(Describe(feeder.list), (std::vector<Shown>{{1, {}, {2, 3}}}));

    feeder.FeedRange(1, 1, {{1, LineStatus::Match}});
    feeder.mgr->Flush();
    EXPECT_EQ(Describe(feeder.list).back(), (Shown{1, {}, {}})) << "the ring was emptied for the next file";
}

TEST(LineMgr, APendingLineHoldsBackLaterOnes)
{
    Feeder feeder(0, 0);
    const auto pending = feeder.Feed(1, LineStatus::Pending);
    feeder.Feed(2, LineStatus::Match);
    EXPECT_EQ(feeder.list.GetCount(), 0);

    pending->SetMatchState(LineStatus::NoMatch);
    feeder.Feed(3, LineStatus::Match);
    EXPECT_EQ(Numbers(feeder.list), (std::vector<int>{2, 3}));

    Feeder decided(0, 0);
    const auto first = decided.Feed(1, LineStatus::Pending);
    decided.Feed(2, LineStatus::Match);
    first->SetMatchState(LineStatus::Match);
    decided.mgr->Flush();
    EXPECT_EQ(Numbers(decided.list), (std::vector<int>{1, 2}));
}

// Memory that runs out while found lines are completed loses the line being completed at most: the
// rest reach the list when the manager is destroyed, none of them twice.
TEST(LineMgr, AFlushThatFailsCompletesNoLineTwice)
{
    // Each round lets one more allocation succeed before the failure, starting with none. The loop
    // ends with the first round in which Flush gets through, so every point of failure up to there
    // has been tried.
    for (long succeeding = 0;; ++succeeding) {
        SCOPED_TRACE(succeeding);
        Feeder feeder(0, 0);
        const auto first = feeder.Feed(1, LineStatus::Pending);
        for (int number = 2; number <= 4; ++number)
            feeder.Feed(number, LineStatus::Match);
        first->SetMatchState(LineStatus::Match);
        bool failed = false;
        try {
            test_support::AllocationFailure failure(succeeding);
            feeder.mgr->Flush();
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        // The failure object went out of scope with the try block, so the destructor can allocate
        // again and complete what the flush left over.
        feeder.mgr.reset();
        const std::vector<int> numbers = Numbers(feeder.list);
        // Sorted with no equal neighbours means strictly rising: no line came twice and none
        // overtook another.
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) &&
                    std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end())
            << testing::PrintToString(numbers);
        // Of the four lines a failed flush may cost one, hence at least three.
        EXPECT_GE(numbers.size(), failed ? 3u : 4u);
        if (!failed)
            break;
    }
}

TEST(LineMgr, FlushDropsWhatIsStillPending)
{
    Feeder feeder(0, 0);
    feeder.Feed(1, LineStatus::Pending);
    feeder.Feed(2, LineStatus::Match);
    feeder.mgr->Flush();
    EXPECT_EQ(Numbers(feeder.list), (std::vector<int>{2}));
}

TEST(LineMgr, TheFileNameLineGoesAtOnce)
{
    Feeder feeder(2, 3);
    // Two lines before and three after are configured, but the file-name line waits for none of
    // them and is kept apart from the counted lines.
    feeder.Feed(kFileNameLineNumber, LineStatus::Match);
    ASSERT_NE(feeder.list.GetFileNameLine(), nullptr);
    EXPECT_EQ(feeder.list.GetFileNameLine()->GetText(), u"line -99");
    EXPECT_EQ(feeder.list.GetCount(), 0);
    feeder.FeedRange(1, 2, {{2, LineStatus::Match}});
    feeder.mgr->Flush();
    EXPECT_EQ(Describe(feeder.list), (std::vector<Shown>{{2, {1}, {}}})) << "the file-name line is no line before";
}

TEST(LineMgr, DestroyingTheManagerCompletesDecidedLines)
{
    Feeder feeder(1, 2);
    feeder.FeedRange(1, 3, {{2, LineStatus::Match}, {3, LineStatus::NoMatch}});
    feeder.mgr.reset();
    EXPECT_EQ(Describe(feeder.list), (std::vector<Shown>{{2, {1}, {3}}}));
}

TEST(LineMgr, HitLineCarriesTheHitsShortened)
{
    Feeder feeder(1, 0, 10);
    // The hit covers "cd" at 12. With ten characters allowed, the eight left over are split four
    // and four, giving characters 8 to 17. The hit then starts at 3 + 4 = 7 in the excerpt, behind
    // the leading dots.
    const auto hits = MakeHits({{12, 2}});
    const auto found = std::make_shared<CSearchLine>(true);
    found->TextRecord().SetWideText(CStringW(u"0123456789abcdefghij"));
    found->SetLineNumber(2);
    found->HitList() = hits;
    // A line before can also be given directly as text. It has no hits, so it is cut to its first
    // ten characters.
    feeder.mgr->AddLine(1, 0, CStringW(u"a line before that is long"));
    feeder.mgr->AddFoundLine(found, 4);
    feeder.mgr->PushLine(found);

    ASSERT_EQ(feeder.list.GetCount(), 1);
    const auto shown = feeder.list.GetAt(0);
    EXPECT_EQ(shown->GetText(), u"...89abcdefgh...");
    EXPECT_EQ(shown->BorrowText(), shown->GetText().view());
    EXPECT_EQ(shown->GetColumnOffset(), 4);
    CTextLineHits shownHits;
    ASSERT_EQ(shown->GetHitListMgr()->GetHits(shownHits), 1);
    EXPECT_EQ(shown->GetText().Mid(shownHits[0]->GetStart(), 2), u"cd");
    EXPECT_EQ(shown->GetSurrounding()->GetLinesBefore()->GetAt(0)->GetText(), u"a line bef...");
}

// A found line's display line, hits and lists around live as long as someone holds one of them, and
// no longer: each part keeps the others, none keeps itself.
TEST(LineMgr, AFoundLineIsFreedWithItsLastHolder)
{
    // The weak pointers observe without keeping anything alive; the list of lines after is the one
    // part held beyond the block.
    std::weak_ptr<INTERNAL_IFC::ITextLine> line;
    std::weak_ptr<INTERNAL_IFC::ITextLineHitListMgr> hits;
    std::shared_ptr<ILineList> after;
    {
        // The Feeder must end with the block, because its manager and its kept lines could
        // otherwise hold on to the parts being watched.
        Feeder feeder(1, 1);
        const auto found = MakeHits({{0, 4}});
        feeder.Feed(1);
        feeder.Feed(2, LineStatus::Match, &found);
        feeder.Feed(3);
        ASSERT_EQ(feeder.list.GetCount(), 1);
        const auto shown = feeder.list.GetAt(0);
        line = shown;
        hits = shown->GetHitListMgr();
        after = shown->GetSurrounding()->GetLinesAfter();
        feeder.list.Clear(true);
    }
    EXPECT_EQ(Numbers(*after), std::vector<int>{3}) << "a list around outlives the found line's list";
    // The display line is gone although the list after it is still held. The hits are checked once
    // that list has been released too.
    EXPECT_TRUE(line.expired());
    after.reset();
    EXPECT_TRUE(hits.expired());
}

}  // namespace
