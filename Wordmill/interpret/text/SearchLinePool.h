#pragma once
// The search lines of the text object's per-line matcher, used in turn: one line per slot, refilled
// line after line, so that a line that matches nothing costs no allocation and no reference count.
//
// A found line belongs to the line manager until the manager completes it, and the manager's ring of
// lines before borrows every line pushed to it for as many further lines: a line handed over stays
// in its slot, untouched, until the slot comes round again, and only then gives way to a new line,
// unless the slot is its only holder by then.
// With lines before + lines after + 1 slots that is late enough for both.
//
// A line still held when its slot comes round is lent: the slot takes the oldest lent line that
// nobody holds any more, else a new one. A search whose lines are decided later (a whole-file
// expression) hands over every line, and its engine and manager let go of them in about the order
// they came, so such a search too refills the same lines over and over. Only lines with short texts
// are lent, at most kMostLent of them, and only for the file: what they keep is bounded by those two
// numbers (a few tens of MiB when a host holds the oldest line all through a long file decided
// later, which stalls the reuse), and nothing is kept between files.
//
// One thread at a time, as the text object that owns it.

#include <memory>
#include <vector>

#include "Wordmill/linelist/SearchLine.h"
#include "common/GrowingRing.h"
#include "wordmill/TextLine.h"

class CSearchLinePool final {
public:
    // Ready for a search over that many slots (at least one) whose lines carry the collect flag. The
    // lines of the last search are kept when both are the same, else replaced.
    void Prepare(size_t size, bool collect);
    // The slot's line, reset for its next text with no alternate line number. Inline: the line loop
    // refills a line for every line it reads.
    const std::shared_ptr<INTERNAL_IFC::ISearchLine>& Refill(size_t slot)
    {
        Slot& at = slots_[slot];
        if (at.handedOver)
            Renew(at);
        at.own->ResetInPlace();
        at.own->SetAltLineNumber(kNoLineNumber);
        return at.line;
    }
    // The same line, for the loop's own calls: direct, without the interface.
    CSearchLine& Line(size_t slot) const { return *slots_[slot].own; }
    // The slot's line was given to the line manager.
    void HandOver(size_t slot) { slots_[slot].handedOver = true; }
    // The file is done: the lent lines are let go of, whoever still holds them.
    void EndFile() { lent_.clear(); }
    // The slot after this one, wrapping to the first.
    size_t Next(size_t slot) const { return slot + 1 < slots_.size() ? slot + 1 : 0; }
    size_t Size() const { return slots_.size(); }

private:
    struct Slot {
        std::shared_ptr<INTERNAL_IFC::ISearchLine> line;
        CSearchLine* own = nullptr;  // the same object
        bool handedOver = false;
    };

    // Lent lines kept for reuse at most; beyond them the oldest is let go of. More than the whole-file
    // expression's window holds by default, with the half it settles at once.
    static constexpr size_t kMostLent = size_t{1} << 15;
    // A line whose texts reserve more bytes than this is neither lent nor refilled from the lent lines:
    // they are many, and a long line is rare.
    static constexpr size_t kLargestReusedText = 512;

    Slot MakeSlot() const;
    // Whether the pool alone holds the line and its parts, so that it may be refilled.
    static bool IsFree(const Slot& slot);
    static bool IsShort(const Slot& slot);
    // After a hand-over: the line serves again when it is free, else it is lent and the slot gets the
    // oldest free lent line or a new one. A throw leaves the slot as it was.
    void Renew(Slot& at);

    std::vector<Slot> slots_;
    CGrowingRing<Slot> lent_;
    bool collect_ = false;
};
