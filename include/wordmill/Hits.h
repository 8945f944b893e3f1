#pragma once
// Hits: where a search term matched in one line, and the lists and managers that hold them.
//
// Ownership: a hit is shared (CTextLineHitPtr). Copying a hit list copies the pointers, so a later
// change to a hit (its status, written by the NEAR test; its start, moved by shortening for display)
// is seen through every list that holds it. A hit list is held through std::shared_ptr by the line
// that carries it; a hit-list manager by its display line.
//
// Threads: none of these take a lock. A hit list belongs to the thread that searches its line; a
// manager is guarded by the lock of the line list that holds its line. The shared empty manager is
// never written and may be read from any thread.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"
#include "wordmill/SearchTerms.h"

// The status of an operand for one line; an inner node's status is the highest of its children's.
// The search line's match state takes the same values.
namespace LineStatus {
enum Enum : int {
    NotEvaluated = 0,
    NoMatch = 1,
    Pending = 2,  // file mode: waiting for later lines
    Match = 3,
};
}  // namespace LineStatus

// The status of one hit, copied from its term's state when the hit is made. The NEAR test promotes
// Provisional to Confirmed or demotes it to Excluded, never back.
namespace HitStatus {
inline constexpr int NoTerm = 0;
inline constexpr int Provisional = 1;
inline constexpr int Confirmed = 2;
inline constexpr int Excluded = 3;
}  // namespace HitStatus

// The term id of a hit that belongs to no numbered match (every engine but the multi-line one).
inline constexpr int kNoTermId = -1;

class CTextLineHit final {
public:
    CTextLineHit(LONGLONG position, int start, int length, int shift, int termId,
                 std::shared_ptr<INTERNAL_IFC::ISearchTerm> term, int status)
        : position_(position),
          start_(start),
          length_(length),
          shift_(shift),
          termId_(termId),
          term_(std::move(term)),
          status_(status)
    {
    }

    // Character offset in the file: the line's offset plus the start the hit was made with. It keeps
    // its value when the start moves.
    LONGLONG GetPosition() const { return position_; }
    // In characters of the line text's width (bytes of narrow text, UTF-16 units of wide text).
    int GetStart() const { return start_; }
    int GetLength() const { return length_; }
    LONGLONG GetEnd() const { return position_ + length_; }
    // How far shortening for display moved the start towards the beginning: start + shift is the start
    // in the full line.
    int GetShift() const { return shift_; }
    // Groups the hits of one match of the multi-line engine; kNoTermId otherwise.
    int GetTermId() const { return termId_; }
    // Borrowed; may be empty.
    const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& GetTerm() const { return term_; }
    int GetStatus() const { return status_; }
    void SetStatus(int status) { status_ = status; }

    // Only the merged view and shortening for display move a hit.
    void SetStart(int start) { start_ = start; }
    void SetLength(int length) { length_ = length; }
    void SetShift(int shift) { shift_ = shift; }

private:
    LONGLONG position_;
    int start_;
    int length_;
    int shift_;
    int termId_;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> term_;
    int status_;
};

// A shared hit: copying it shares the hit.
class CTextLineHitPtr : public std::shared_ptr<CTextLineHit> {
public:
    CTextLineHitPtr() = default;
    CTextLineHitPtr(std::shared_ptr<CTextLineHit> hit) : std::shared_ptr<CTextLineHit>(std::move(hit)) {}

    // A copy of the term pointer; (*this)->GetTerm() borrows it instead.
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> GetTerm() const { return (*this)->GetTerm(); }
};

// A new hit at start in a line whose first character lies at lineOffset in the file; its status is
// the term's state (HitStatus::NoTerm without a term).
inline CTextLineHitPtr CreateTextLineHit(int start, int length, LONGLONG lineOffset,
                                         const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& term, int termId)
{
    const int status = term ? term->GetState() : HitStatus::NoTerm;
    return std::make_shared<CTextLineHit>(lineOffset + start, start, length, 0, termId, term, status);
}

// The hits of one line in the order they were appended (engines append and walk them as a vector),
// with the text operands' per-line status cache. Lists that only keep hits (a display line's, the
// merged view) are made without the cache, so that their size never depends on the number of terms.
template <typename HitPtr>
class CTextLineHitList : public std::vector<HitPtr> {
public:
    static constexpr std::size_t kInitialTermStatuses = 100;
    static constexpr int kNotCounted = -1;
    struct HitsOnly {};

    CTextLineHitList() : termStatuses_(kInitialTermStatuses, LineStatus::NotEvaluated) {}
    // The hits of the range, shared; no status cache (the operands grow one on first use).
    template <typename Iterator>
    CTextLineHitList(HitsOnly, Iterator first, Iterator last) : std::vector<HitPtr>(first, last)
    {
    }
    explicit CTextLineHitList(HitsOnly) {}
    CTextLineHitList(const CTextLineHitList&) = default;
    CTextLineHitList(CTextLineHitList&&) noexcept = default;
    CTextLineHitList& operator=(const CTextLineHitList&) = default;
    CTextLineHitList& operator=(CTextLineHitList&&) noexcept = default;

    virtual ~CTextLineHitList() = default;

    // Indexed by search-term index (ISearchTerm::GetIndex). Whoever writes through the mutable
    // vector makes the next reset clear every entry; the operands use Get/SetTermStatus, which lets
    // the reset clear only the entries written.
    std::vector<std::uint32_t>& GetTermStatuses()
    {
        clearAll_ = true;
        return termStatuses_;
    }
    const std::vector<std::uint32_t>& GetTermStatuses() const { return termStatuses_; }
    // NotEvaluated for an index beyond the cache.
    LineStatus::Enum GetTermStatus(std::size_t index) const
    {
        return index < termStatuses_.size() ? static_cast<LineStatus::Enum>(termStatuses_[index])
                                            : LineStatus::NotEvaluated;
    }
    // Grows the cache to twice the index when the index lies beyond it.
    void SetTermStatus(std::size_t index, LineStatus::Enum status)
    {
        if (index >= termStatuses_.size())
            termStatuses_.resize(std::max(2 * index, index + 1), LineStatus::NotEvaluated);
        if (termStatuses_[index] == LineStatus::NotEvaluated)
            written_.push_back(static_cast<std::uint32_t>(index));
        termStatuses_[index] = status;
    }

    // The count cached by ITextLineHitListMgr::GetHitCount when this list is a merged view.
    int GetCachedHitCount() const { return hitCount_; }
    void SetCachedHitCount(int count) { hitCount_ = count; }

    // Ready for the next line of text without giving memory back: no hits, every status
    // NotEvaluated (the size kept), no cached count.
    void ResetForNextLine()
    {
        this->clear();
        if (clearAll_)
            std::fill(termStatuses_.begin(), termStatuses_.end(), LineStatus::NotEvaluated);
        else
            for (const std::uint32_t index : written_)
                termStatuses_[index] = LineStatus::NotEvaluated;
        written_.clear();
        clearAll_ = false;
        hitCount_ = kNotCounted;
    }

    // Removes the hits whose term has one of the indexes; hits without a term stay. The others keep
    // their order. True when a hit was removed.
    bool RemoveHitsOfTerms(const std::vector<int>& termIndexes)
    {
        if (termIndexes.empty())
            return false;
        return std::erase_if(*this, [&](const HitPtr& hit) {
                   const auto& term = hit->GetTerm();
                   return term &&
                          std::find(termIndexes.begin(), termIndexes.end(), term->GetIndex()) != termIndexes.end();
               }) > 0;
    }

    // The largest position + length over the hits; 0 for an empty list.
    LONGLONG GetMaxEnd() const
    {
        if (this->empty())
            return 0;
        LONGLONG maxEnd = this->front()->GetEnd();
        for (const auto& hit : *this)
            maxEnd = std::max(maxEnd, hit->GetEnd());
        return maxEnd;
    }

    // Appends each hit of the range unless the same hit object is already in the list.
    template <typename Iterator>
    void AppendUnique(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            if (std::find(this->begin(), this->end(), *first) == this->end())
                this->push_back(*first);
    }

private:
    std::vector<std::uint32_t> termStatuses_;
    // The entries set by SetTermStatus since the last reset; all of them when clearAll_.
    std::vector<std::uint32_t> written_;
    bool clearAll_ = false;
    int hitCount_ = kNotCounted;
};

using CTextLineHits = CTextLineHitList<CTextLineHitPtr>;

namespace INTERNAL_IFC {

// The hits of one display line, sorted by term id then start, with a merged view without overlaps.
class ITextLineHitListMgr {
public:
    virtual ~ITextLineHitListMgr() = default;
    // out becomes a copy of every hit (the hits shared); returns their number.
    virtual int GetHits(CTextLineHitList<CTextLineHitPtr>& out) = 0;
    // out becomes a copy of the merged view, built on first use; returns its number of hits.
    virtual int GetMergedHits(CTextLineHitList<CTextLineHitPtr>& out) = 0;
    // The hits as the host counts them: the hits of one multi-line match count once, also when the
    // match began on an earlier line whose last term id *lastTermId carries in (may be null).
    virtual int GetHitCount(int* lastTermId) = 0;
    virtual LONGLONG GetMemoryUsage() = 0;
    // New lists holding the same hits.
    virtual std::shared_ptr<ITextLineHitListMgr> Clone() = 0;
    // Keeps only the confirmed hits; true when a hit was removed.
    virtual bool KeepStatus2Hits() = 0;
    // As CTextLineHitList::RemoveHitsOfTerms; true when a hit was removed.
    virtual bool RemoveHitsOfTerms(const std::vector<int>& termIndexes) = 0;
    virtual bool IsEmpty() = 0;
};

}  // namespace INTERNAL_IFC
