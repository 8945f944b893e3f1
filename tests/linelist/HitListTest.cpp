/*
 * Pins down how the hits of a single text line are sorted, merged, counted, filtered and cloned.
 * Most tests build hits with MakeHits and pass them to a CTextLineHitListMgr, which keeps a list
 * of its own that points to the same hit objects: removing from one list leaves the other alone,
 * but a status written to a hit shows in both. The merged view is kept between calls until a
 * filter removes something, so the order of calls inside a test matters. The last tests also cover
 * CTextLineHits itself, with its per-term status cache.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Wordmill/linelist/TextLineHitListMgr.h"
#include "linelist/HitFixtures.h"

namespace {

using INTERNAL_LINELIST::CTextLineHitListMgr;
using INTERNAL_LINELIST::SharedEmptyHitListMgr;
using linelist_test::FakeTerm;
using linelist_test::HitDesc;
using linelist_test::MakeHits;
using linelist_test::Span;
using linelist_test::Spans;

// Asking for the merged view also makes the manager build it. Tests that filter hits call this
// first, so that a view already exists which the filter has to discard.
std::vector<Span> MergedSpans(CTextLineHitListMgr& mgr)
{
    CTextLineHits merged;
    mgr.GetMergedHits(merged);
    return Spans(merged);
}

TEST(HitList, NewHitTakesPositionAndStatusFromLineAndTerm)
{
    const auto provisional = std::make_shared<FakeTerm>(4, HitStatus::Provisional);
    const auto hit = CreateTextLineHit(7, 3, 1000, provisional, kNoTermId);
    // Line offset 1000 plus start 7 gives 1007, and the length of 3 puts the end at 1010.
    EXPECT_EQ(hit->GetPosition(), 1007);
    EXPECT_EQ(hit->GetEnd(), 1010);
    EXPECT_EQ(hit->GetShift(), 0);
    EXPECT_EQ(hit->GetStatus(), HitStatus::Provisional);
    EXPECT_EQ(hit.GetTerm(), provisional);

    // 10 - 2 = 8. Widening the start as an unsigned 32-bit number would give 4294967304 instead.
    EXPECT_EQ(CreateTextLineHit(-2, 1, 10, nullptr, 5)->GetPosition(), 8) << "a start before the line widens signed";
    // Without a term the status is NoTerm, even though a term id of 5 is given: the id does not
    // stand in for the term.
    EXPECT_EQ(CreateTextLineHit(0, 1, 0, nullptr, 5)->GetStatus(), HitStatus::NoTerm);
}

TEST(HitList, MergedViewHasNoOverlaps)
{
    struct Case {
        const char* what;
        // The arrays behind these lists live as long as the cases array, because the members are
        // initialized in place with braces. A Case returned from a function would point to arrays
        // that are gone.
        std::initializer_list<HitDesc> hits;
        std::vector<Span> merged;
    };
    // A hit is start, length and an optional term id. In the first case {2, 3} ends at 5, so {4,
    // 5}, which ends at 9, is cut to {5, 4}. Groups of different ids follow one another, which is
    // how a hit at 2 can come after one at 5. In the last case {5, 10} is first cut to {10, 5};
    // {6, 20} reaches 26, takes its place and is cut to {10, 16}.
    const Case cases[] = {
        {"the later hit keeps its part beyond", {{2, 3}, {4, 5}}, {{2, 3}, {5, 4}}},
        {"a hit within another is dropped", {{2, 8}, {4, 2}}, {{2, 8}}},
        {"same start: the longer wins, shorter first", {{2, 2}, {2, 6}}, {{2, 6}}},
        {"same start: the longer wins, longer first", {{2, 6}, {2, 2}}, {{2, 6}}},
        {"touching hits stay apart", {{2, 3}, {5, 1}}, {{2, 3}, {5, 1}}},
        {"sorted by start before merging", {{10, 2}, {0, 2}}, {{0, 2}, {10, 2}}},
        {"a later group's wider hit replaces", {{5, 3, 1}, {2, 10, 2}}, {{2, 10}}},
        {"a later group's hit before the end is dropped", {{5, 3, 1}, {2, 2, 2}}, {{5, 3}}},
        {"a replacing hit is cut against the hit before", {{0, 10}, {5, 10}, {6, 20}}, {{0, 10}, {10, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hits = MakeHits(c.hits);
        // Taken before the manager exists, so that a change to the shared hits by sorting or
        // cutting would show.
        const auto given = Spans(hits);
        CTextLineHitListMgr mgr(&hits);
        EXPECT_EQ(MergedSpans(mgr), c.merged);
        EXPECT_EQ(Spans(hits), given) << "merging leaves the hits alone";
    }
}

TEST(HitList, MergedHitsAreCopiesThatKeepTheirFilePosition)
{
    const auto hits = MakeHits({{2, 3}, {4, 5}}, 100);
    CTextLineHitListMgr mgr(&hits);
    CTextLineHits merged;
    ASSERT_EQ(mgr.GetMergedHits(merged), 2);
    EXPECT_NE(merged[1], hits[1]);
    EXPECT_EQ(merged[1]->GetStart(), 5);
    // The cut moves the start from 4 to 5, but the position stays at 100 + 4. After merging,
    // position minus line offset therefore need not equal the start.
    EXPECT_EQ(merged[1]->GetPosition(), 104);
    EXPECT_EQ(hits[1]->GetStart(), 4);
}

TEST(HitList, MultiLineMatchesCountOnce)
{
    const auto hits = MakeHits({{0, 2, 7}, {5, 2, 7}, {10, 2, 8}});
    // Hits with the same term id are one match: 7, 7 and 8 count as two.
    EXPECT_EQ(CTextLineHitListMgr(&hits).GetHitCount(nullptr), 2);

    CTextLineHitListMgr fresh(&hits);
    // Goes in as the id that ended the previous line and comes out as the last id of this one, so
    // a caller can carry it from line to line. With 7 going in, both hits of match 7 are skipped
    // and only 8 counts.
    int lastTermId = 7;
    EXPECT_EQ(fresh.GetHitCount(&lastTermId), 1) << "match 7 began on the line before";
    EXPECT_EQ(lastTermId, 8);
    // Worked out afresh, 3 would give a count of 2. The cached answer ignores the argument and
    // does not write to it, so the first call settles the count.
    lastTermId = 3;
    EXPECT_EQ(fresh.GetHitCount(&lastTermId), 1) << "from the cache";
    EXPECT_EQ(lastTermId, 3);

    const auto plain = MakeHits({{2, 3}, {4, 5}});
    // Hits with kNoTermId are not taken for parts of one match, though their ids are equal; each
    // counts.
    EXPECT_EQ(CTextLineHitListMgr(&plain).GetHitCount(nullptr), 2);
}

TEST(HitList, KeepsOnlyConfirmedHits)
{
    const auto mixed = MakeHits({{0, 1, kNoTermId, HitStatus::Provisional},
                                 {2, 1, kNoTermId, HitStatus::Confirmed},
                                 {4, 1, kNoTermId, HitStatus::Excluded}});
    CTextLineHitListMgr mgr(&mixed);
    ASSERT_EQ(MergedSpans(mgr).size(), 3u);
    EXPECT_TRUE(mgr.KeepStatus2Hits());
    EXPECT_EQ(MergedSpans(mgr), (std::vector<Span>{{2, 1}})) << "the merged view is built again";

    const auto confirmed = MakeHits({{0, 1}, {2, 1}});
    CTextLineHitListMgr kept(&confirmed);
    CTextLineHits before, after;
    kept.GetMergedHits(before);
    EXPECT_FALSE(kept.KeepStatus2Hits());
    kept.GetMergedHits(after);
    // Compares pointers because a rebuilt view would have the same spans and hide the difference.
    EXPECT_EQ(before[0], after[0]) << "nothing removed, the merged view stays";
}

TEST(HitList, RemovesHitsOfTerms)
{
    const auto first = std::make_shared<FakeTerm>(0);
    const auto second = std::make_shared<FakeTerm>(1);
    CTextLineHits hits;
    hits.push_back(CreateTextLineHit(0, 1, 0, first, kNoTermId));
    hits.push_back(CreateTextLineHit(2, 1, 0, second, kNoTermId));
    hits.push_back(CreateTextLineHit(4, 1, 0, nullptr, kNoTermId));
    hits.push_back(CreateTextLineHit(6, 1, 0, second, kNoTermId));
    CTextLineHitListMgr mgr(&hits);
    ASSERT_EQ(MergedSpans(mgr).size(), 4u);

    EXPECT_FALSE(mgr.RemoveHitsOfTerms({}));
    // The numbers are term indexes, not term ids: the hits here have no id at all. An index that
    // no hit uses removes nothing and returns false.
    EXPECT_FALSE(mgr.RemoveHitsOfTerms({5}));
    EXPECT_TRUE(mgr.RemoveHitsOfTerms({1}));
    EXPECT_EQ(MergedSpans(mgr), (std::vector<Span>{{0, 1}, {4, 1}})) << "a hit without a term stays";
    EXPECT_EQ(hits.size(), 4u) << "the manager works on its own copy of the list";
}

TEST(HitList, ManagersWithoutHits)
{
    const CTextLineHits none;
    CTextLineHitListMgr fromNull(nullptr);
    CTextLineHitListMgr fromEmpty(&none);
    for (INTERNAL_IFC::ITextLineHitListMgr* mgr : std::initializer_list<INTERNAL_IFC::ITextLineHitListMgr*>{
             &fromNull, &fromEmpty, SharedEmptyHitListMgr().get()}) {
        // Starts with one hit, so that a count taken from the caller's list would show as 1.
        CTextLineHits out = MakeHits({{0, 1}});
        EXPECT_EQ(mgr->GetHits(out), 0);
        EXPECT_EQ(mgr->GetMergedHits(out), 0);
        EXPECT_EQ(mgr->GetHitCount(nullptr), 0);
        EXPECT_TRUE(mgr->IsEmpty());
        EXPECT_FALSE(mgr->KeepStatus2Hits());
        EXPECT_FALSE(mgr->RemoveHitsOfTerms({0}));
    }
    EXPECT_EQ(SharedEmptyHitListMgr()->GetMemoryUsage(), 64);
    EXPECT_EQ(SharedEmptyHitListMgr(), SharedEmptyHitListMgr());
}

TEST(HitList, MemoryCountsBothListsOnceMerged)
{
    auto hits = MakeHits({{0, 1}, {5, 1}, {9, 1}});
    hits.shrink_to_fit();
    CTextLineHitListMgr mgr(&hits);
    EXPECT_EQ(mgr.GetMemoryUsage(), 40 * 3 + 64);
    mgr.GetHitCount(nullptr);
    // Counting builds the merged view. None of the three hits overlap, so it holds three more
    // entries and the figure goes from 184 to 304.
    EXPECT_EQ(mgr.GetMemoryUsage(), 40 * (3 + 3) + 64);
}

TEST(HitList, CloneSharesTheHitsInNewLists)
{
    const auto hits = MakeHits({{3, 1}, {1, 1}});
    CTextLineHitListMgr mgr(&hits);
    mgr.GetHitCount(nullptr);
    const auto clone = mgr.Clone();
    ASSERT_NE(clone.get(), &mgr);

    CTextLineHits mine, theirs;
    mgr.GetHits(mine);
    clone->GetHits(theirs);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(theirs[0], mine[0]);
    EXPECT_EQ(theirs[0]->GetStart(), 1) << "the sorted order is kept";

    mine[0]->SetStatus(HitStatus::Excluded);
    EXPECT_TRUE(clone->KeepStatus2Hits()) << "a status written through one list is seen through the other";
    EXPECT_EQ(mgr.GetHits(mine), 2) << "the original's list is not the clone's";
}

// A display line keeps the hits of its search line, never the operands' status cache, whose size
// follows the number of terms; a reset clears every status that was written, however it was.
TEST(HitList, DisplayListsCarryNoStatusCacheAndAResetClearsWhatWasWritten)
{
    constexpr std::size_t kHighTermIndex = 9999;
    CTextLineHits searchLine = MakeHits({{4, 6}, {0, 2}});
    searchLine.SetTermStatus(kHighTermIndex, LineStatus::Match);
    searchLine.SetTermStatus(1, LineStatus::NoMatch);
    ASSERT_GT(searchLine.GetTermStatuses().size(), kHighTermIndex);

    CTextLineHitListMgr mgr(&searchLine);
    EXPECT_TRUE(mgr.SortedHits().GetTermStatuses().empty());
    CTextLineHits merged(CTextLineHits::HitsOnly{});
    EXPECT_EQ(mgr.GetMergedHits(merged), 2);
    EXPECT_TRUE(merged.GetTermStatuses().empty());
    CTextLineHits out;
    EXPECT_EQ(mgr.GetHits(out), 2);
    EXPECT_EQ(out.GetTermStatuses().size(), CTextLineHits::kInitialTermStatuses) << "the caller's cache stays";
    // The hit at 0 was given second, so sorting brings searchLine[1] to the front.
    EXPECT_EQ(out[0], searchLine[1]) << "sorted, the hits shared";

    const std::size_t size = searchLine.GetTermStatuses().size();
    searchLine.ResetForNextLine();
    EXPECT_EQ(searchLine.GetTermStatus(kHighTermIndex), LineStatus::NotEvaluated);
    EXPECT_EQ(searchLine.GetTermStatus(1), LineStatus::NotEvaluated);
    // Writes through the reference and so goes past SetTermStatus. The reset must clear this entry
    // too, and must leave the cache at its grown size.
    searchLine.GetTermStatuses()[2] = LineStatus::Pending;
    searchLine.SetTermStatus(3, LineStatus::Match);
    searchLine.ResetForNextLine();
    EXPECT_EQ(searchLine.GetTermStatuses(), std::vector<std::uint32_t>(size, LineStatus::NotEvaluated));
}

TEST(HitList, NearHelpers)
{
    auto list = MakeHits({{4, 6}, {0, 20}, {8, 1}}, 100);
    // The ends are 110, 120 and 109 with the line offset included; the largest belongs to the
    // middle hit, so looking at the last hit would not do.
    EXPECT_EQ(list.GetMaxEnd(), 120);
    EXPECT_EQ(CTextLineHits().GetMaxEnd(), 0);

    CTextLineHits unique;
    unique.AppendUnique(list.begin(), list.end());
    unique.AppendUnique(list.begin(), list.begin() + 2);
    EXPECT_EQ(unique.size(), 3u) << "the same hit objects are not appended twice";
    const auto equal = MakeHits({{4, 6}}, 100);
    unique.AppendUnique(equal.begin(), equal.end());
    EXPECT_EQ(unique.size(), 4u) << "equal contents are a different hit";

    EXPECT_EQ(CTextLineHits().GetTermStatuses().size(), CTextLineHits::kInitialTermStatuses);
}

}  // namespace
