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
// One thread at a time, as the text object that owns it.

#include <memory>
#include <vector>

#include "Wordmill/linelist/SearchLine.h"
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
    // The line manager let go of every line (it was flushed): every slot may be refilled.
    void Release();
    // The slot after this one, wrapping to the first.
    size_t Next(size_t slot) const { return slot + 1 < slots_.size() ? slot + 1 : 0; }
    size_t Size() const { return slots_.size(); }

private:
    struct Slot {
        std::shared_ptr<INTERNAL_IFC::ISearchLine> line;
        CSearchLine* own = nullptr;  // the same object
        bool handedOver = false;
    };

    Slot MakeSlot() const;
    // After a hand-over: the line serves again when the slot alone holds it and its parts, else the
    // slot gets a new line.
    void Renew(Slot& at) const;

    std::vector<Slot> slots_;
    bool collect_ = false;
};
