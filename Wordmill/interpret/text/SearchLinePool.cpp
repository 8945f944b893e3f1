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

void CSearchLinePool::Renew(Slot& at)
{
    at.handedOver = false;
    if (IsFree(at))
        return;
    lent_.push_back(std::move(at));
    if (lent_.size() > kMostLent)
        lent_.pop_front();
    // The line just lent is still held; the oldest may be free by now. One that grew large is let go
    // of: kept for short lines it would hold its memory for as long as the pool.
    if (IsFree(lent_.front())) {
        Slot oldest = std::move(lent_.front());
        lent_.pop_front();
        if (oldest.own->TextRecord().ReservedBytes() <= kLargestReusedText) {
            at = std::move(oldest);
            return;
        }
    }
    at = MakeSlot();
}
