// The distance test, combinations and their budgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Wordmill/booleanexpression/ProximityMgr.h"

namespace operands_test {
namespace {

using namespace BOOLEANEXPRESSION;

// The plain data of a hit, from which any number of separate hit objects can be made. Provisional
// is the default because it is the state that a passing distance test turns into confirmed.
struct HitAt {
    LONGLONG position;
    int length;
    int status = HitStatus::Provisional;
};

CTextLineHitPtr MakeHit(const HitAt& at)
{
    auto hit = CreateTextLineHit(static_cast<int>(at.position), at.length, 0, nullptr, kNoTermId);
    hit->SetStatus(at.status);
    return hit;
}

// A manager with one combination per hit, as a text operand's hits arrive.
CProximityMgr ManagerOf(const std::vector<CTextLineHitPtr>& hits, bool negated)
{
    // The list takes the caller's own hit pointers, not copies of the hits, so what a manager
    // marks shows up in the hits the test still holds.
    auto list = std::make_shared<CTextLineHits>();
    list->assign(hits.begin(), hits.end());
    CProximityMgr manager;
    manager.AddOperandHits(CProximityHitList(0, 100, list, negated));
    return manager;
}

CHitListCombo ComboOf(const CTextLineHitPtr& hit, bool negated)
{
    auto list = std::make_shared<CTextLineHits>();
    list->push_back(hit);
    return CHitListCombo(std::make_shared<CProximityHitList>(0, 100, list, negated));
}

TEST(ProximityMgr, DistanceRunsFromTheEndOfTheFirstHit)
{
    // The distance is the end of the hit that starts first minus the start of the other: {0, 3}
    // and {10, 1} give 10 - 3 = 7. Overlap does not count as near by itself: {0, 100} and {10, 2}
    // give 100 - 10 = 90, which fails a limit of 5.
    const struct {
        HitAt first;
        HitAt second;
        int distance;
        bool near;
    } cases[] = {
        {{0, 2}, {2, 2}, 0, true},                                  // touching
        {{0, 3}, {10, 1}, 7, true},                                 // seven characters between them
        {{0, 3}, {10, 1}, 6, false},   {{10, 1}, {0, 3}, 7, true},  // the order of the sides plays no part
        {{4, 5}, {4, 2}, 2, true},      // equal starts: the second hit counts as the first, d = 2
        {{4, 2}, {4, 5}, 2, false},     // and swapped, d = 5
        {{0, 100}, {10, 2}, 5, false},  // a hit inside another: from the inner start to the outer end
        {{0, 1}, {0, 1}, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CProximityMgr::IsNear(*MakeHit(c.first), *MakeHit(c.second), c.distance), c.near)
            << c.first.position << " and " << c.second.position << " within " << c.distance;
}

TEST(ProximityMgr, NegatedPartnerPassesWhenFarAndExcludesWhenNear)
{
    auto first = MakeHit({0, 1, HitStatus::Confirmed});
    auto far = MakeHit({100, 1, HitStatus::Excluded});
    CTextLineHits out;
    // The gap is 100 - 1 = 99, beyond 10, so the negated partner lets the pair pass. Neither
    // status changes, and only the hit of the side that is not negated goes to out.
    EXPECT_TRUE(CProximityMgr::TestDistance(ComboOf(first, false), ComboOf(far, true), 10, &out));
    EXPECT_EQ(first->GetStatus(), HitStatus::Confirmed);
    EXPECT_EQ(far->GetStatus(), HitStatus::Excluded);
    EXPECT_EQ(out.size(), 1u);

    auto nearHit = MakeHit({5, 1, HitStatus::Provisional});
    // Here the gap is 5 - 1 = 4, within 10, so the pair fails and both hits become excluded, even
    // the one that was confirmed before. The output list may be left out.
    EXPECT_FALSE(CProximityMgr::TestDistance(ComboOf(first, false), ComboOf(nearHit, true), 10, nullptr));
    EXPECT_EQ(first->GetStatus(), HitStatus::Excluded);
    EXPECT_EQ(nearHit->GetStatus(), HitStatus::Excluded);
}

TEST(ProximityMgr, ExcludedHitStaysExcludedInAPassingPair)
{
    auto excluded = MakeHit({0, 1, HitStatus::Excluded});
    auto partner = MakeHit({2, 1});
    CTextLineHits out;
    // The gap is 2 - 1 = 1, exactly the limit. Passing lifts the provisional partner to confirmed
    // but does not bring the excluded hit back, although both go to out.
    EXPECT_TRUE(CProximityMgr::TestDistance(ComboOf(excluded, false), ComboOf(partner, false), 1, &out));
    EXPECT_EQ(excluded->GetStatus(), HitStatus::Excluded);
    EXPECT_EQ(partner->GetStatus(), HitStatus::Confirmed);
    EXPECT_EQ(out.size(), 2u);
}

TEST(ProximityMgr, CrossProductIsExistingMajor)
{
    std::vector<CTextLineHitPtr> a = {MakeHit({0, 1}), MakeHit({10, 1})};
    std::vector<CTextLineHitPtr> b = {MakeHit({20, 1}), MakeHit({30, 1}), MakeHit({40, 1})};
    CProximityMgr target = ManagerOf(a, false);
    // Joins every existing combination with every added one, 2 * 3 = 6. The added side runs
    // fastest, so existing i and added j land at i * 3 + j: combination 2 is (0, 40) and
    // combination 3 starts again with 10.
    target.AddHitLists(ManagerOf(b, false), false, false);
    ASSERT_EQ(target.GetCombos().size(), 6u);
    // Entry 0 comes from the existing side and entry 1 from the added one. Each list holds a
    // single hit, so front() is that hit.
    const auto position = [&](std::size_t combo, std::size_t entry) {
        return target.GetCombos()[combo]->GetEntries()[entry]->GetHits()->front()->GetPosition();
    };
    EXPECT_EQ(position(0, 0), 0);
    EXPECT_EQ(position(0, 1), 20);
    EXPECT_EQ(position(2, 1), 40);
    EXPECT_EQ(position(3, 0), 10);

    CProximityMgr alternatives = ManagerOf(a, false);
    // As alternatives the combinations are appended instead of joined, 2 + 3 = 5. The last
    // argument negates the added ones, though their own manager was built without negation.
    alternatives.AddHitLists(ManagerOf(b, false), true, true);
    ASSERT_EQ(alternatives.GetCombos().size(), 5u);
    EXPECT_TRUE(alternatives.GetCombos()[4]->GetEntries().front()->IsNegated());
}

TEST(ProximityMgr, FilterWithoutPassingPairLeavesNothing)
{
    CProximityMgr left = ManagerOf({MakeHit({0, 1})}, false);
    // The gap is 50 - 1 = 49, over 3. The filter works on the left manager in place, so its
    // combinations are gone after the failure.
    EXPECT_FALSE(left.FilterByDistance(ManagerOf({MakeHit({50, 1})}, false), 3));
    EXPECT_TRUE(left.IsEmpty());
}

TEST(ProximityMgr, CrossProductKeepsItsBudget)
{
    // 100 * 100 = 10000 pairs have to exceed kMaxJoinedCombinations, or the budget is never
    // reached; raise this number if the budget grows beyond that.
    constexpr int kHits = 100;
    std::vector<CTextLineHitPtr> hits;
    hits.reserve(kHits);
    for (int i = 0; i < kHits; ++i)
        hits.push_back(MakeHit({i, 1}));
    CProximityMgr target = ManagerOf(hits, false);
    EXPECT_FALSE(target.IsLimited());
    target.AddHitLists(ManagerOf(hits, false), false, false);
    EXPECT_TRUE(target.IsLimited());
    EXPECT_EQ(target.GetCombos().size(), CProximityMgr::kMaxJoinedCombinations);
}

// The hits of two sides, made twice over with the same positions, so that two ways of testing them
// can be compared by what they mark and what they leave waiting.
class CTwoSides {
public:
    // The left side of a NOT NEAR starts confirmed, unless an earlier test excluded it.
    CTwoSides(std::mt19937& rng, int lines, bool leftGroup, bool notNear) : rng_(rng), leftGroup_(leftGroup)
    {
        // Lines lie 10 apart and hits start 0 to 8 into their line. With a length of up to 3 a hit
        // may end past its line, at 11, but its start alone decides the line it belongs to.
        LONGLONG offset = 0;
        for (int line = 0; line < lines; ++line) {
            offsets_.push_back(offset);
            for (auto* side : {&left_, &right_, &second_})
                for (int i = Between(0, 2); i > 0; --i) {
                    // Between needs its lower bound not above its upper one, so both calls rely on
                    // Excluded not being numbered below Provisional or Confirmed.
                    const int status = notNear && side != &right_
                                           ? Between(HitStatus::Confirmed, HitStatus::Excluded)
                                           : Between(HitStatus::Provisional, HitStatus::Excluded);
                    side->push_back({offset + Between(0, 8), Between(1, 3), status});
                }
            offset += 10;
        }
    }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    const std::vector<LONGLONG>& Offsets() const { return offsets_; }

    // One set of hit objects. The managers are rebuilt for every line but share these hits, so a
    // status set on one line is still there on the next.
    struct Made {
        std::vector<CTextLineHitPtr> left, second, right;
        // The managers of the lines up to end: a single-hit side or, with leftGroup, an AND group.
        CProximityMgr Left(LONGLONG end, bool negated) const
        {
            CProximityMgr manager = ManagerOf(Upto(left, end), negated);
            if (!second.empty() && group)
                manager.AddHitLists(ManagerOf(Upto(second, end), negated), false, false);
            return manager;
        }
        CProximityMgr Right(LONGLONG end, bool negated) const { return ManagerOf(Upto(right, end), negated); }
        bool group = false;
    };

    // Each call makes new hits from the same drawn data, so two results start equal and marks in
    // one never reach the other.
    Made Make() const
    {
        Made made;
        made.group = leftGroup_;
        for (const auto& at : left_)
            made.left.push_back(MakeHit(at));
        for (const auto& at : second_)
            made.second.push_back(MakeHit(at));
        for (const auto& at : right_)
            made.right.push_back(MakeHit(at));
        return made;
    }

private:
    static std::vector<CTextLineHitPtr> Upto(const std::vector<CTextLineHitPtr>& hits, LONGLONG end)
    {
        std::vector<CTextLineHitPtr> kept;
        for (const auto& hit : hits)
            if (hit->GetPosition() < end)
                kept.push_back(hit);
        return kept;
    }

    std::mt19937& rng_;
    bool leftGroup_;
    std::vector<LONGLONG> offsets_;
    std::vector<HitAt> left_, second_, right_;
};

// The fixed order of the sides makes equal indexes in two results stand for the same drawn hit.
std::vector<int> Statuses(const CTwoSides::Made& made)
{
    std::vector<int> statuses;
    for (const auto* side : {&made.left, &made.second, &made.right})
        for (const auto& hit : *side)
            statuses.push_back(hit->GetStatus());
    return statuses;
}

// The lists that can decide a NEAR, each by the positions of its hits.
std::vector<std::vector<LONGLONG>> Deciding(const CPendingLists& lists)
{
    std::vector<std::vector<LONGLONG>> deciding;
    lists.ForEach([&](const CTextLineHits& hits) {
        // A list with even one hit that is not confirmed cannot decide a NEAR and is left out.
        // Call this after all tests have run, since a later line can still exclude a hit.
        if (hits.empty() || std::any_of(hits.begin(), hits.end(), [](const CTextLineHitPtr& h) {
                return h->GetStatus() != HitStatus::Confirmed;
            }))
            return;
        std::vector<LONGLONG> positions;
        // Packs position and length into one number. Lengths stay below 16, so different hits get
        // different numbers: position 12 with length 3 gives 195.
        for (const auto& hit : hits)
            positions.push_back(hit->GetPosition() * 16 + hit->GetLength());
        std::sort(positions.begin(), positions.end());
        deciding.push_back(positions);
    });
    // Testing every pair again on each line adds the same list several times, so order and
    // repetition must not count.
    std::sort(deciding.begin(), deciding.end());
    deciding.erase(std::unique(deciding.begin(), deciding.end()), deciding.end());
    return deciding;
}

// Pairs of single hits found through the hits' order, and only the pairs that hold a hit of the newest
// line, must mark and leave waiting what testing every pair one by one on every line gives.
TEST(ProximityMgr, ShortcutsAgreeWithTestingEveryPairOnEveryLine)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 600; ++round) {
        // Every second round is a NOT NEAR and every third has a left group, so six rounds in a
        // row cover all four pairings.
        const bool rightNegated = round % 2 == 0;
        CTwoSides sides(rng, std::uniform_int_distribution<int>(1, 4)(rng), round % 3 == 0, rightNegated);
        const bool leftNegated = sides.Between(0, 3) == 0;
        const int distance = sides.Between(-1, 12);
        const auto fast = sides.Make();
        const auto slow = sides.Make();
        CPendingLists fastLists, slowLists;
        for (const LONGLONG offset : sides.Offsets()) {
            const LONGLONG end = offset + 10;
            CProximityMgr fastLeft = fast.Left(end, leftNegated), fastRight = fast.Right(end, rightNegated);
            CProximityMgr slowLeft = slow.Left(end, leftNegated), slowRight = slow.Right(end, rightNegated);
            // Without right hits a NEAR has nothing to collect, while in a NOT NEAR the left hits
            // pass unopposed. The fast side collects from the newest line only, the slow side from
            // all lines so far; Deciding removes the repeats.
            if (fastRight.IsEmpty()) {
                if (rightNegated) {
                    fastLeft.CollectLineHits(fastLists, offset);
                    slowLeft.CollectLineHits(slowLists);
                }
                continue;
            }
            // The offset marks where the newest line starts. Pairs wholly before it were tested on
            // earlier lines and have left their marks on the shared hits.
            fastLeft.CollectNearHits(fastRight, &fastLists, distance, offset);
            for (const auto& l : slowLeft.GetCombos())
                for (const auto& r : slowRight.GetCombos()) {
                    CTextLineHits out;
                    if (CProximityMgr::TestDistance(*l, *r, distance, &out) && !out.empty())
                        slowLists.Add(std::make_shared<CTextLineHits>(out));
                }
        }
        EXPECT_EQ(Statuses(fast), Statuses(slow)) << "round " << round;
        EXPECT_EQ(Deciding(fastLists), Deciding(slowLists)) << "round " << round;
    }
}

TEST(ProximityMgr, PendingListsSettleByTheirEnd)
{
    CPendingLists lists;
    auto confirmed = std::make_shared<CTextLineHits>();
    confirmed->push_back(MakeHit({20, 2, HitStatus::Confirmed}));
    auto excluded = std::make_shared<CTextLineHits>();
    excluded->push_back(MakeHit({5, 2, HitStatus::Excluded}));
    lists.Add(confirmed);
    lists.Add(excluded);
    // The hits end at 5 + 2 = 7 and 20 + 2 = 22. A list settles only when the given position is
    // past its end: 7 leaves both waiting, 8 drops the excluded one without a match, and 23, not
    // 22, settles the confirmed one as a match.
    EXPECT_FALSE(lists.Resolve(7));
    EXPECT_EQ(lists.Size(), 2u);
    EXPECT_FALSE(lists.Resolve(8));
    EXPECT_EQ(lists.Size(), 1u);
    EXPECT_FALSE(lists.Resolve(22));
    EXPECT_TRUE(lists.Resolve(23));
    EXPECT_EQ(lists.Size(), 0u);
}

}  // namespace
}  // namespace operands_test
