/*
 * Forms combinations of term hits, tests pairs of them against a character distance and queues the
 * hits of passing pairs until their verdict. A manager is first filled (AddOperandHits, AddCombos,
 * AddHitLists), then narrowed by FilterByDistance or read out through CollectNearHits or
 * CollectLineHits into a CPendingLists, whose Resolve gives the verdict. Hit objects are shared by
 * pointer throughout, so a status marked in one test is seen by waiting lists and other
 * combinations. Managers of single hits take a path over position-sorted hits; the others go pair
 * by pair through TestDistance.
 */
#include "Wordmill/booleanexpression/ProximityMgr.h"

#include <algorithm>
#include <optional>

namespace BOOLEANEXPRESSION {

namespace {

using HitRefs = std::vector<const CTextLineHitPtr*>;

// Compares by hit object, not by position, so two distinct hits at one place both stay. The list
// keeps addresses of the elements of hits, so that vector must neither change nor go away while
// the list is in use.
void AppendUnique(HitRefs& list, const CTextLineHits& hits)
{
    for (const auto& hit : hits)
        if (std::none_of(list.begin(), list.end(), [&](const CTextLineHitPtr* held) { return *held == hit; }))
            list.push_back(&hit);
}

// A hit that is excluded stays excluded.
void Mark(CTextLineHit& hit, int status)
{
    if (hit.GetStatus() != HitStatus::Excluded)
        hit.SetStatus(status);
}

void Mark(const HitRefs& hits, int status)
{
    for (const CTextLineHitPtr* hit : hits)
        Mark(**hit, status);
}

// True for an empty list as well, which is why Resolve asks for emptiness separately.
bool AllConfirmed(const CTextLineHits& hits)
{
    return std::all_of(hits.begin(), hits.end(),
                       [](const CTextLineHitPtr& hit) { return hit->GetStatus() == HitStatus::Confirmed; });
}

// Needs a combination whose first entry holds a hit, which HoldsSingleHits establishes for its
// callers. The reference points into the entry's own list.
const CTextLineHitPtr& SingleHit(const CHitListCombo& combo)
{
    return combo.GetEntries().front()->GetHits()->front();
}

bool IsNegatedCombo(const CHitListCombo& combo)
{
    return combo.GetEntries().front()->IsNegated();
}

// A term hit that appears on both sides of a pair is listed once.
std::shared_ptr<CTextLineHits> ListOf(std::initializer_list<const CTextLineHitPtr*> hits)
{
    auto list = std::make_shared<CTextLineHits>();
    for (const CTextLineHitPtr* hit : hits)
        if (std::find(list->begin(), list->end(), *hit) == list->end())
            list->push_back(*hit);
    return list;
}

// The single hits of one side in the order of their positions, with the longest of them.
class CSortedHits final {
public:
    // Keeps addresses into the combinations' hit lists, so the manager's combinations must outlive
    // this object and stay unchanged.
    explicit CSortedHits(const CProximityMgr::Combos& combos)
    {
        hits_.reserve(combos.size());
        for (const auto& combo : combos) {
            hits_.push_back(&SingleHit(*combo));
            longest_ = std::max<LONGLONG>(longest_, (*hits_.back())->GetLength());
        }
        // A side's records come line by line, so its hits are usually in order already.
        const auto earlier = [](const CTextLineHitPtr* a, const CTextLineHitPtr* b) {
            return (*a)->GetPosition() < (*b)->GetPosition();
        };
        if (!std::is_sorted(hits_.begin(), hits_.end(), earlier))
            std::stable_sort(hits_.begin(), hits_.end(), earlier);
    }

    std::size_t Size() const { return hits_.size(); }

    // Calls visit for every hit of this side that may be near the hit (from the other side) and
    // starts at or after from: one that starts first must end within the distance of the hit's start,
    // one that starts later must start within the distance of its end.
    template <typename Visit>
    void ForCandidates(const CTextLineHit& hit, int distance, LONGLONG from, Visit&& visit) const
    {
        // A hit that starts first can begin at most its own length before the point where it must
        // end, so the longest length widens the window for all. For a hit from 100 to 103,
        // distance 5 and longest 10, starts from 85 to 108 are visited. The window is a superset:
        // a short hit starting at 85 may end too early, so the caller still has to ask IsNear.
        const LONGLONG lowest = std::max(from, hit.GetPosition() - distance - longest_);
        const LONGLONG highest = std::max(hit.GetPosition(), hit.GetEnd() + distance);
        auto candidate = std::lower_bound(
            hits_.begin(), hits_.end(), lowest,
            [](const CTextLineHitPtr* h, LONGLONG position) { return (*h)->GetPosition() < position; });
        for (; candidate != hits_.end() && (**candidate)->GetPosition() <= highest; ++candidate)
            visit(**candidate);
    }

    template <typename Visit>
    void ForEachFrom(LONGLONG from, Visit&& visit) const
    {
        auto hit = std::lower_bound(hits_.begin(), hits_.end(), from, [](const CTextLineHitPtr* h, LONGLONG position) {
            return (*h)->GetPosition() < position;
        });
        for (; hit != hits_.end(); ++hit)
            visit(**hit);
    }

private:
    std::vector<const CTextLineHitPtr*> hits_;
    LONGLONG longest_ = 0;
};

}  // namespace

// The inverted entry is a new record because the original may be shared with other combinations,
// whose flag must not flip. Its hit list remains shared, so marks still reach the same hits.
void CHitListCombo::Append(const CHitListCombo& source, bool negate)
{
    entries_.reserve(entries_.size() + source.entries_.size());
    for (const auto& entry : source.entries_)
        entries_.push_back(negate ? std::make_shared<CProximityHitList>(entry->Inverted()) : entry);
}

bool CHitListCombo::HasHitFrom(LONGLONG position) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        const auto& hits = *entry->GetHits();
        return std::any_of(hits.begin(), hits.end(),
                           [&](const CTextLineHitPtr& hit) { return hit->GetPosition() >= position; });
    });
}

bool CPendingLists::Add(std::shared_ptr<CTextLineHits> list)
{
    if (!HasRoom())
        return false;
    // The end is read once and becomes the heap key, so a list must not gain hits after it has
    // been added.
    const LONGLONG end = list->GetMaxEnd();
    waiting_.push_back({end, std::move(list)});
    // The comparison is reversed to keep the smallest end in front; Resolve has to use the same
    // ordering or the heap breaks.
    std::push_heap(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) { return a.end > b.end; });
    return true;
}

bool CPendingLists::Resolve(LONGLONG windowStart)
{
    const auto later = [](const Waiting& a, const Waiting& b) { return a.end > b.end; };
    // The bound is strict: with a window start of 200, a list ending at 199 is settled and one
    // ending at 200 waits on. As the earliest end is in front, the first list that is not due ends
    // the search.
    while (!waiting_.empty() && waiting_.front().end < windowStart) {
        std::pop_heap(waiting_.begin(), waiting_.end(), later);
        const auto settled = std::move(waiting_.back().hits);
        waiting_.pop_back();
        // One hit still provisional or excluded is enough to drop the list without a verdict.
        if (!settled->empty() && AllConfirmed(*settled)) {
            Clear();
            return true;
        }
    }
    return false;
}

// The absolute value also applies to overlapping hits: one from 0 to 10 and one starting at 3 give
// 7, which is far at distance 5. With equal starts the result is the length of the second
// argument, so callers must keep the argument order the same for a given pair. A negative distance
// makes every pair far.
bool CProximityMgr::IsNear(const CTextLineHit& first, const CTextLineHit& second, int distance)
{
    const LONGLONG d = first.GetPosition() >= second.GetPosition() ? second.GetEnd() - first.GetPosition()
                                                                   : first.GetEnd() - second.GetPosition();
    return (d < 0 ? -d : d) <= static_cast<LONGLONG>(distance);
}

// The size is the count before the addition. Once set, the limited flag is not cleared here, so
// one refusal is remembered for the manager's lifetime.
bool CProximityMgr::HasRoom(std::size_t size, std::size_t budget)
{
    if (size < budget)
        return true;
    limited_ = true;
    return false;
}

// A null out is not a dropped list, so it leaves the limited flag alone. When the lists are full,
// makeList is not called, which spares the allocation and leaves whatever it would have moved from
// intact.
template <typename MakeList>
void CProximityMgr::Add(CPendingLists* out, MakeList&& makeList)
{
    if (!out)
        return;
    if (out->HasRoom())
        out->Add(makeList());
    else
        limited_ = true;
}

CProximityMgr::Combos CProximityMgr::SplitHits(const CProximityHitList& hits)
{
    Combos combos;
    combos.reserve(hits.GetHits()->size());
    for (const auto& hit : *hits.GetHits()) {
        auto single = std::make_shared<CTextLineHits>();
        single->push_back(hit);
        // The new record copies the line end and the negated flag, while the hit object itself is
        // shared, so marking it through a combination marks the line's hit.
        combos.push_back(std::make_shared<CHitListCombo>(std::make_shared<CProximityHitList>(hits.WithHits(single))));
    }
    return combos;
}

void CProximityMgr::AddOperandHits(const CProximityHitList& hits)
{
    AddCombos(SplitHits(hits));
}

void CProximityMgr::AddCombos(const Combos& combos)
{
    for (const auto& combo : combos) {
        if (!HasRoom(combos_.size(), kMaxCombinations))
            return;
        combos_.push_back(combo);
    }
}

// An empty source joined without alternatives empties a manager that already holds combinations,
// since a cross product with nothing is nothing. An empty manager instead takes over the source's
// combinations.
void CProximityMgr::AddHitLists(const CProximityMgr& source, bool alternatives, bool negate)
{
    limited_ = limited_ || source.limited_;
    if (alternatives || combos_.empty()) {
        for (const auto& combo : source.combos_) {
            if (!HasRoom(combos_.size(), kMaxCombinations))
                return;
            if (!negate) {
                combos_.push_back(combo);
                continue;
            }
            auto inverted = std::make_shared<CHitListCombo>();
            inverted->Append(*combo, true);
            combos_.push_back(std::move(inverted));
        }
        return;
    }
    Combos products;
    // A lambda, so that meeting the budget leaves both loops while the swap below still happens.
    // With 100 existing and 100 added combinations, the 4096 places go to the first 40 existing
    // ones with all their partners and to the 41st with 96; the rest are dropped.
    const auto cross = [&] {
        for (const auto& existing : combos_)
            for (const auto& added : source.combos_) {
                if (!HasRoom(products.size(), kMaxJoinedCombinations))
                    return;
                auto product = std::make_shared<CHitListCombo>(*existing);
                product->Append(*added, negate);
                products.push_back(std::move(product));
            }
    };
    cross();
    combos_.swap(products);
}

// Statuses are marked after the loops, so a far pair that fails the test returns without having
// touched any hit. While looping, hits are gathered in two lists, those to confirm and those to
// exclude, and a far negated entry of second overrides the exclusions.
bool CProximityMgr::TestDistance(const CHitListCombo& first, const CHitListCombo& second, int distance,
                                 CTextLineHits* out)
{
    bool sawNegatedFar = false;
    std::optional<HitRefs> nearHits;
    std::optional<HitRefs> negatedNearHits;
    for (const auto& left : first.GetEntries())
        for (const auto& right : second.GetEntries()) {
            const CTextLineHits& leftHits = *left->GetHits();
            const CTextLineHits& rightHits = *right->GetHits();
            // One far pair of hits makes the two entries far; they are near when each hit of one
            // is near each hit of the other.
            const bool farPair = std::any_of(leftHits.begin(), leftHits.end(), [&](const CTextLineHitPtr& l) {
                return std::any_of(rightHits.begin(), rightHits.end(),
                                   [&](const CTextLineHitPtr& r) { return !IsNear(*l, *r, distance); });
            });
            // Example at distance 20: first holds a hit from 5 to 8, second has negated entries
            // starting at 10 and 500. The near one puts both hits up for exclusion, then the far
            // one clears that list and puts the first hit up for confirmation, so the test passes
            // and excludes nothing.
            if (farPair && right->IsNegated()) {
                sawNegatedFar = true;
                AppendUnique(nearHits ? *nearHits : nearHits.emplace(), leftHits);
                negatedNearHits.reset();
            } else if (farPair) {
                return false;
            } else if (!sawNegatedFar) {
                HitRefs& list = left->IsNegated() || right->IsNegated()
                                    ? (negatedNearHits ? *negatedNearHits : negatedNearHits.emplace())
                                    : (nearHits ? *nearHits : nearHits.emplace());
                AppendUnique(list, leftHits);
                AppendUnique(list, rightHits);
            }
        }
    // A near negated entry outweighs any near pairs gathered for confirmation, which then keep
    // their status.
    if (negatedNearHits) {
        Mark(*negatedNearHits, HitStatus::Excluded);
        return false;
    }
    // Reached without a list when one of the combinations has no entries, so there was no pair to
    // judge.
    if (!nearHits)
        return false;
    // Hits excluded by an earlier test keep that status and still go to out; such a list can pass
    // the distance test but is dropped when it settles.
    Mark(*nearHits, HitStatus::Confirmed);
    if (out) {
        out->clear();
        for (const CTextLineHitPtr* hit : *nearHits)
            out->push_back(*hit);
    }
    return true;
}

// The shortcut paths read one flag for the whole side, so a mix of negated and plain combinations
// must answer false here. The first combination needs an entry, as its flag is read before the
// sizes are checked.
bool CProximityMgr::HoldsSingleHits() const
{
    if (combos_.empty())
        return true;
    const bool negated = IsNegatedCombo(*combos_.front());
    return std::all_of(combos_.begin(), combos_.end(), [&](const ComboPtr& combo) {
        const auto& entries = combo->GetEntries();
        return entries.size() == 1 && entries.front()->GetHits()->size() == 1 &&
               entries.front()->IsNegated() == negated;
    });
}

bool CProximityMgr::FilterByDistance(const CProximityMgr& other, int distance)
{
    limited_ = limited_ || other.limited_;
    // A negated other side is kept off the shortcut because its pairs pass when far, and the
    // shortcut visits a window of near candidates.
    if (!combos_.empty() && !other.combos_.empty() && HoldsSingleHits() && other.HoldsSingleHits() &&
        !IsNegatedCombo(*other.combos_.front()))
        return FilterSingleHitPairs(other, distance);
    Combos kept;
    std::size_t tests = 0;
    const auto testPairs = [&] {
        for (const auto& combo : combos_)
            for (const auto& otherCombo : other.combos_) {
                if (!HasRoom(tests++, kMaxPairTests))
                    return;
                // The test comes before the room check, so pairs go on marking statuses after the
                // kept combinations have reached their budget.
                if (!TestDistance(*combo, *otherCombo, distance, nullptr) ||
                    !HasRoom(kept.size(), kMaxJoinedCombinations))
                    continue;
                auto merged = std::make_shared<CHitListCombo>(*combo);
                merged->Append(*otherCombo, false);
                kept.push_back(std::move(merged));
            }
    };
    testPairs();
    combos_.swap(kept);
    return !combos_.empty();
}

// Single hits on both sides, the other side not negated: only near pairs pass or mark, so only they
// are visited.
bool CProximityMgr::FilterSingleHitPairs(const CProximityMgr& other, int distance)
{
    const bool negated = IsNegatedCombo(*combos_.front());
    std::vector<std::pair<const CTextLineHitPtr*, const CHitListCombo*>> others;
    for (const auto& combo : other.combos_)
        others.emplace_back(&SingleHit(*combo), combo.get());
    // Each hit is sorted together with its combination, so that the matching entries can be
    // appended once a near partner is found.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        return (*a.first)->GetPosition() < (*b.first)->GetPosition();
    });
    LONGLONG longest = 0;
    for (const auto& entry : others)
        longest = std::max<LONGLONG>(longest, (*entry.first)->GetLength());
    Combos kept;
    for (const auto& combo : combos_) {
        const CTextLineHitPtr& hit = SingleHit(*combo);
        const LONGLONG lowest = hit->GetPosition() - distance - longest;
        const LONGLONG highest = std::max(hit->GetPosition(), hit->GetEnd() + distance);
        auto candidate = std::lower_bound(others.begin(), others.end(), lowest, [](const auto& entry, LONGLONG p) {
            return (*entry.first)->GetPosition() < p;
        });
        for (; candidate != others.end() && (*candidate->first)->GetPosition() <= highest; ++candidate) {
            const CTextLineHitPtr& partner = *candidate->first;
            if (!IsNear(*hit, *partner, distance))
                continue;
            // This side negated: a near pair excludes both hits and a far one fails, so no
            // combination is kept.
            if (negated) {
                Mark(*hit, HitStatus::Excluded);
                Mark(*partner, HitStatus::Excluded);
                continue;
            }
            // Checked before marking, so that a pair is confirmed here when its merged combination
            // is also kept. The swap stores what was found before the budget ended the search.
            if (!HasRoom(kept.size(), kMaxJoinedCombinations)) {
                combos_.swap(kept);
                return !combos_.empty();
            }
            Mark(*hit, HitStatus::Confirmed);
            Mark(*partner, HitStatus::Confirmed);
            auto merged = std::make_shared<CHitListCombo>(*combo);
            merged->Append(*candidate->second, false);
            kept.push_back(std::move(merged));
        }
    }
    combos_.swap(kept);
    return !combos_.empty();
}

void CProximityMgr::CollectNearHits(const CProximityMgr& other, CPendingLists* out, int distance, LONGLONG newFrom)
{
    limited_ = limited_ || other.limited_;
    if (combos_.empty() || other.combos_.empty())
        return;
    if (HoldsSingleHits() && other.HoldsSingleHits()) {
        CollectSingleHitPairs(other, out, distance, newFrom);
        return;
    }
    const auto isNew = [&](const ComboPtr& combo) { return combo->HasHitFrom(newFrom); };
    std::shared_ptr<CTextLineHits> scratch;
    std::size_t tests = 0;
    // The returned flag tells whether to go on: false means the pair budget is used up, not that
    // the pair failed.
    const auto test = [&](const CHitListCombo& combo, const CHitListCombo& otherCombo) {
        if (!HasRoom(tests++, kMaxPairTests))
            return false;
        // The buffer is reused after failed tests. A taken list is moved out, which leaves scratch
        // null, so the next test gets a fresh one and cannot overwrite a waiting list.
        if (out && !scratch)
            scratch = std::make_shared<CTextLineHits>();
        if (scratch)
            scratch->clear();
        if (TestDistance(combo, otherCombo, distance, scratch.get()) && out && !scratch->empty())
            Add(out, [&] { return std::move(scratch); });
        return true;
    };
    // Worked out once per combination of the other side, instead of rescanning its hits for each
    // of this side's.
    std::vector<bool> otherNew;
    otherNew.reserve(other.combos_.size());
    for (const auto& otherCombo : other.combos_)
        otherNew.push_back(isNew(otherCombo));
    for (const auto& combo : combos_) {
        const bool comboNew = isNew(combo);
        for (std::size_t i = 0; i < other.combos_.size(); ++i)
            if ((comboNew || otherNew[i]) && !test(*combo, *other.combos_[i]))
                return;
    }
}

// Single hits on both sides, each side all negated or all not: a pair's outcome is fixed by whether
// its two hits are near. A new hit of this side meets every hit of the other; a new hit of the other
// side meets the older hits of this side, where only a near pair can change anything: facing a negated
// side, this side's hits start confirmed (the left side of a NOT NEAR does), and an older hit already
// has its list from a far partner or from a line without partners, or is excluded.
void CProximityMgr::CollectSingleHitPairs(const CProximityMgr& other, CPendingLists* out, int distance,
                                          LONGLONG newFrom)
{
    // No pair is near at a negative distance, so there is nothing to mark or collect unless the
    // other side is negated, where being far is what confirms a hit.
    if (distance < 0 && !IsNegatedCombo(*other.combos_.front()))
        return;
    const bool negated = IsNegatedCombo(*combos_.front()) || IsNegatedCombo(*other.combos_.front());
    const bool otherNegated = IsNegatedCombo(*other.combos_.front());
    const CSortedHits mine(combos_);
    const CSortedHits theirs(other.combos_);
    const auto nearPair = [&](const CTextLineHitPtr& hit, const CTextLineHitPtr& partner) {
        if (negated) {
            Mark(*hit, HitStatus::Excluded);
            Mark(*partner, HitStatus::Excluded);
            return;
        }
        Mark(*hit, HitStatus::Confirmed);
        Mark(*partner, HitStatus::Confirmed);
        Add(out, [&] { return ListOf({&hit, &partner}); });
    };
    mine.ForEachFrom(newFrom, [&](const CTextLineHitPtr& hit) {
        std::size_t nearCount = 0;
        theirs.ForCandidates(*hit, distance, kAllNew, [&](const CTextLineHitPtr& partner) {
            if (IsNear(*hit, *partner, distance)) {
                ++nearCount;
                nearPair(hit, partner);
            }
        });
        // At least one negated partner is far. With three partners of which one is near, the count
        // is 1 of 3 and the hit gets a single list for the two far ones; nearPair has already
        // excluded it, though, so Mark leaves it and the list cannot win.
        if (otherNegated && nearCount < theirs.Size()) {
            Mark(*hit, HitStatus::Confirmed);
            Add(out, [&] { return ListOf({&hit}); });
        }
    });
    theirs.ForEachFrom(newFrom, [&](const CTextLineHitPtr& partner) {
        mine.ForCandidates(*partner, distance, kAllNew, [&](const CTextLineHitPtr& hit) {
            // Hits at or after newFrom met this partner in the first pass, and taking them again
            // would queue the pair twice. With newFrom 200, a hit at 150 and a partner at 210 pair
            // up here, a hit at 205 did so above. With kAllNew this pass finds nothing.
            if (hit->GetPosition() < newFrom && IsNear(*hit, *partner, distance))
                nearPair(hit, partner);
        });
    });
}

// No distance is tested and no status is marked: the lists wait with the statuses their hits
// already have. An entry shared by several combinations is added once for each of them.
void CProximityMgr::CollectLineHits(CPendingLists& out, LONGLONG newFrom)
{
    for (const auto& combo : combos_)
        for (const auto& entry : combo->GetEntries()) {
            const auto& hits = *entry->GetHits();
            if (std::any_of(hits.begin(), hits.end(),
                            [&](const CTextLineHitPtr& hit) { return hit->GetPosition() >= newFrom; }))
                Add(&out, [&] { return entry->GetHits(); });
        }
}

}  // namespace BOOLEANEXPRESSION
