#include "Wordmill/interpret/text/SearchLinePool.h"

#include <algorithm>

CSearchLinePool::Slot CSearchLinePool::MakeSlot() const
{
    auto line = std::make_shared<CSearchLine>(collect_);
    CSearchLine* own = line.get();
    return Slot{std::move(line), own, false};
}

void CSearchLinePool::Prepare(size_t size, bool collect)
{
    size = std::max<size_t>(size, 1);
    if (slots_.size() == size && collect_ == collect)
        return;
    collect_ = collect;
    slots_.clear();
    lent_.clear();
    slots_.reserve(size);
    for (size_t i = 0; i < size; ++i)
        slots_.push_back(MakeSlot());
}

bool CSearchLinePool::IsFree(const Slot& slot)
{
    // A host may keep a found line's hit list or text record without the line.
    return slot.line.use_count() == 1 && slot.own->KeepsItsPartsAlone();
}

bool CSearchLinePool::IsShort(const Slot& slot)
{
    return slot.own->TextRecord().ReservedBytes() <= kLargestReusedText;
}

void CSearchLinePool::Renew(Slot& at)
{
    if (!IsFree(at)) {
        // The slot changes only once nothing can throw any more: memory that runs out leaves the line
        // in its slot, still handed over, to be renewed at the slot's next refill.
        Slot next;
        // The oldest lent line may be free by now. One that grew long while lent is let go of.
        if (!lent_.empty() && IsFree(lent_.front())) {
            next = std::move(lent_.front());
            lent_.pop_front();
            if (!IsShort(next))
                next = Slot{};
        }
        if (!next.line)
            next = MakeSlot();
        if (IsShort(at)) {
            lent_.push_back(std::move(at));
            if (lent_.size() > kMostLent)
                lent_.pop_front();
        }
        at = std::move(next);
    }
    at.handedOver = false;
}
