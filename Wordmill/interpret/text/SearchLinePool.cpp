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
    slots_.reserve(size);
    for (size_t i = 0; i < size; ++i)
        slots_.push_back(MakeSlot());
}

void CSearchLinePool::Renew(Slot& at) const
{
    // A line the manager has completed and let go of serves again once the slot alone holds it and its
    // parts: a host may keep a found line's hit list or text record without the line.
    if (at.line.use_count() > 1 || !at.own->KeepsItsPartsAlone())
        at = MakeSlot();
    at.handedOver = false;
}

void CSearchLinePool::Release()
{
    for (Slot& slot : slots_)
        slot.handedOver = false;
}
