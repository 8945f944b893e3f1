#pragma once
// The machinery behind NEAR. The operands below a NEAR hand their hits to a proximity manager, which
// forms the combinations of hits that could satisfy each side, tests pairs of combinations against a
// distance in characters, marks the statuses of the hits involved (HitStatus: Provisional, Confirmed,
// Excluded) and hands the hits of passing combinations to the NEAR operand, where they wait for their
// verdict (CPendingLists). Positions are 64-bit character offsets from the start of the file, so a NEAR
// can span lines.
//
// Distance between two hits: the end of the one that starts first minus the start of the other (with
// equal starts the second counts as the first), taken absolute; the bound is inclusive, so touching
// hits are near at distance 0 and one blank between two words is distance 1.
//
// Work per line: a NEAR tests only the pairs that hold a hit of the current line (a pair of older hits
// was tested when the later of them arrived, and testing it again changes nothing), and pairs of single
// hits, the usual case, are found through the hits' order in the file, so a far pair costs nothing.
//
// Budgets: a manager holds at most kMaxCombinations combinations, a cross product or a filter forms at
// most kMaxJoinedCombinations, one test of two managers tries at most kMaxPairTests pairs of
// combinations of several hits, and a NEAR keeps at most kMaxPendingLists lists waiting; what a budget
// leaves out is dropped, and the manager or the lists say so (IsLimited) so that the NEAR can report it.
//
// Ownership: managers are short-lived working state of one NEAR or one expression node; entries and
// hits are shared between combinations, managers and the lines. Threads: used by the thread that
// evaluates the tree; no lock.

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"
#include "wordmill/Hits.h"

namespace BOOLEANEXPRESSION {

// One line's hits of one operand, with the line's extent.
class CProximityHitList final {
public:
    CProximityHitList(LONGLONG lineStart, int lineLength, std::shared_ptr<CTextLineHits> hits, bool negated)
        : hits_(std::move(hits)), lineEnd_(lineStart + lineLength), negated_(negated)
    {
    }

    const std::shared_ptr<CTextLineHits>& GetHits() const { return hits_; }
    LONGLONG GetLineEnd() const { return lineEnd_; }
    bool IsNegated() const { return negated_; }

    // The same line and flag over other hits.
    CProximityHitList WithHits(std::shared_ptr<CTextLineHits> hits) const
    {
        CProximityHitList copy(*this);
        copy.hits_ = std::move(hits);
        return copy;
    }
    // The same record with the negated flag inverted.
    CProximityHitList Inverted() const
    {
        CProximityHitList copy(*this);
        copy.negated_ = !negated_;
        return copy;
    }

private:
    std::shared_ptr<CTextLineHits> hits_;
    LONGLONG lineEnd_;
    bool negated_;
};

// One combination of hits that together satisfy an operand: one entry per contributing term, each
// holding one hit. Immutable once a manager holds it, so managers share it.
class CHitListCombo final {
public:
    using Entry = std::shared_ptr<CProximityHitList>;

    CHitListCombo() = default;
    explicit CHitListCombo(Entry entry) : entries_{std::move(entry)} {}

    // Appends the source's entries: shared, or with negate as copies whose negated flag is inverted.
    void Append(const CHitListCombo& source, bool negate);

    const std::vector<Entry>& GetEntries() const { return entries_; }
    // Some hit of it lies at or after the position.
    bool HasHitFrom(LONGLONG position) const;

private:
    std::vector<Entry> entries_;
};

// The lists of hits that passed the distance test and wait for their verdict: a list is settled once
// it ends before the window start, when no later line can bring a hit near enough to change a status.
class CPendingLists final {
public:
    static constexpr std::size_t kMaxPendingLists = std::size_t{1} << 16;

    // Keeps the list; false (and the list dropped) when the budget is met.
    bool Add(std::shared_ptr<CTextLineHits> list);
    // Settles the lists that end before windowStart: true when one of them holds only confirmed hits,
    // and then every list is let go; the others settled are dropped.
    bool Resolve(LONGLONG windowStart);
    void Clear() { waiting_.clear(); }
    std::size_t Size() const { return waiting_.size(); }
    // Another list would be kept; when not, the budget counts as met.
    bool HasRoom()
    {
        limited_ = limited_ || waiting_.size() >= kMaxPendingLists;
        return waiting_.size() < kMaxPendingLists;
    }
    bool IsLimited() const { return limited_; }
    // Every waiting list, in no particular order.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& waiting : waiting_)
            visit(*waiting.hits);
    }
    // Ready for the next file.
    void Reset()
    {
        Clear();
        limited_ = false;
    }

private:
    struct Waiting {
        LONGLONG end;
        std::shared_ptr<CTextLineHits> hits;
    };

    // A heap with the earliest end on top.
    std::vector<Waiting> waiting_;
    bool limited_ = false;
};

class CProximityMgr final {
public:
    using ComboPtr = std::shared_ptr<CHitListCombo>;
    using Combos = std::vector<ComboPtr>;

    static constexpr LONGLONG kNoAnchor = -1;
    // The newFrom that makes every pair new.
    static constexpr LONGLONG kAllNew = std::numeric_limits<LONGLONG>::min();
    static constexpr std::size_t kMaxCombinations = std::size_t{1} << 16;
    static constexpr std::size_t kMaxJoinedCombinations = std::size_t{1} << 12;
    static constexpr std::size_t kMaxPairTests = std::size_t{1} << 16;

    // Whether the two hits are within the distance (inclusive).
    static bool IsNear(const CTextLineHit& first, const CTextLineHit& second, int distance);
    // One combination per hit, in hit order, each a copy of the record holding that hit alone.
    static Combos SplitHits(const CProximityHitList& hits);

    // Adds SplitHits of the record.
    void AddOperandHits(const CProximityHitList& hits);
    // Adds combinations made by SplitHits (shared).
    void AddCombos(const Combos& combos);
    // Merges the source's combinations: appended as they are with alternatives or into an empty
    // manager, else as the cross product (existing major). With negate the merged entries are inverted.
    void AddHitLists(const CProximityMgr& source, bool alternatives, bool negate);
    // Keeps the merged combination of every pair (this, other) that passes TestDistance; true when
    // one remains. Every pair tested marks statuses.
    bool FilterByDistance(const CProximityMgr& other, int distance);
    // The pairwise test. A pair passes when every entry of first is near every entry of second, or,
    // for a negated entry of second, when first is far from it; passing confirms the hits (out, when
    // given, receives them), a negated entry within the distance excludes them. An excluded hit stays
    // excluded.
    static bool TestDistance(const CHitListCombo& first, const CHitListCombo& second, int distance, CTextLineHits* out);
    // Tests the pairs (this, other) of which one combination holds a hit at or after newFrom; the
    // confirmed hits of each passing pair join out when given. Without out the test runs only for its
    // marking.
    void CollectNearHits(const CProximityMgr& other, CPendingLists* out, int distance, LONGLONG newFrom = kAllNew);
    // Every entry holding a hit at or after newFrom joins out as a list of its own (shared).
    void CollectLineHits(CPendingLists& out, LONGLONG newFrom = kAllNew);

    const Combos& GetCombos() const { return combos_; }
    bool IsEmpty() const { return combos_.empty(); }
    // The end offset of the line at which the NEAR filled this manager; kNoAnchor when unset.
    LONGLONG GetAnchor() const { return anchor_; }
    void SetAnchor(LONGLONG anchor) { anchor_ = anchor; }
    // A budget left something out while this manager was filled or used.
    bool IsLimited() const { return limited_; }

private:
    bool HasRoom(std::size_t size, std::size_t budget);
    bool HoldsSingleHits() const;
    void CollectSingleHitPairs(const CProximityMgr& other, CPendingLists* out, int distance, LONGLONG newFrom);
    bool FilterSingleHitPairs(const CProximityMgr& other, int distance);
    // Makes the list only when out takes it.
    template <typename MakeList>
    void Add(CPendingLists* out, MakeList&& makeList);

    Combos combos_;
    LONGLONG anchor_ = kNoAnchor;
    bool limited_ = false;
};

}  // namespace BOOLEANEXPRESSION
