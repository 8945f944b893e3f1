// The result list: reading, finding, removing and copying items.

#include <algorithm>
#include <unordered_map>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/ResultItemWrapper.h"
#include "Wordmill/results/ResultList.h"

namespace INTERNAL_RESULT_LIST {

namespace {

constexpr int kNotFound = -1;

// The vector must be ordered by std::less over the raw pointers, or the binary search misses
// entries. std::less is used because it gives a total order even to pointers from unrelated
// allocations, which the built-in < does not promise.
bool HoldsPointer(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted, INTERNAL_IFC::IContainerItem* item)
{
    return std::binary_search(sorted.begin(), sorted.end(), item, std::less<>());
}

}  // namespace

// The lock covers only the read, so the count may be out of date once it is returned; callers that
// index with it still need the range checks in GetAt.
int CResultList::GetCount()
{
    CQKCritSecLock lock(&lock_);
    return static_cast<int>(items_.size());
}

int CResultList::GetItemCount()
{
    return GetCount();
}

// On a bad index *out keeps its old value; GetItem and TryGetAt therefore start from an empty
// pointer.
HRESULT CResultList::GetAt(int index, ItemPtr* out)
{
    if (!out)
        return E_POINTER;
    CQKCritSecLock lock(&lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return kIndexOutOfRange;
    *out = items_[static_cast<std::size_t>(index)];
    return S_OK;
}

ItemPtr CResultList::GetItem(int index)
{
    ItemPtr item;
    return SUCCEEDED(GetAt(index, &item)) ? item : nullptr;
}

bool CResultList::TryGetAt(int index, ItemPtr& out)
{
    // Clearing first lets the result of GetAt be ignored: after a bad index out is still null, and
    // the null test below gives false.
    out.reset();
    GetAt(index, &out);
    return out != nullptr;
}

void CResultList::Reserve(int count)
{
    // A negative count must not reach the cast, where it would turn into an enormous unsigned
    // size.
    if (count <= 0)
        return;
    CQKCritSecLock lock(&lock_);
    // Room is only a hint: when it cannot be had, the failure is logged and the list goes on as it was.
    Boundary(__FILE__, [&] { items_.reserve(static_cast<std::size_t>(count)); });
}

// Compares addresses, not names or paths, and gives the first position if the same item is held
// more than once.
int CResultList::IndexOfItem(INTERNAL_IFC::IContainerItem* item)
{
    CQKCritSecLock lock(&lock_);
    const auto found =
        std::find_if(items_.begin(), items_.end(), [item](const ItemPtr& entry) { return entry.get() == item; });
    return found == items_.end() ? kNotFound : static_cast<int>(found - items_.begin());
}

int CResultList::IndexOf(const ItemPtr& item)
{
    return IndexOfItem(item.get());
}

bool CResultList::Contains(const ItemPtr& item)
{
    return IndexOf(item) != kNotFound;
}

// Walks the items in list order, so when several share a display name the current sorting decides
// which one is returned.
ItemPtr CResultList::FindByName(const CStringW& name)
{
    CQKCritSecLock lock(&lock_);
    for (const auto& item : items_)
        if (CResultItemWrapper(item).GetDisplayName().CompareNoCase(name) == 0)
            return item;
    return nullptr;
}

// A linear scan for the first item with this path. The iterator is good only until the list
// changes, so callers use it before they give up the lock.
CResultList::ItemIterator CResultList::FindPath(const CStringW& fullPath)
{
    return std::find_if(items_.begin(), items_.end(),
                        [&fullPath](const ItemPtr& item) { return FullPathOf(item) == fullPath; });
}

bool CResultList::FindByPath(const CStringW& fullPath, ItemPtr& out)
{
    out.reset();
    CQKCritSecLock lock(&lock_);
    const auto found = FindPath(fullPath);
    if (found != items_.end())
        out = *found;
    return out != nullptr;
}

// Gives the index of the first match at or after start, or -1. With five items, start 3 and wrap
// set, it tests 3, 4, 0, 1, 2. The predicate runs with the lock held.
int CResultList::FindNext(int start, bool wrap, ItemPredicate predicate)
{
    CQKCritSecLock lock(&lock_);
    // A negative start is treated like one past the end: with wrap the search begins at 0, without
    // it nothing is found.
    std::size_t from = start < 0 ? items_.size() : static_cast<std::size_t>(start);
    if (from >= items_.size()) {
        if (!wrap || items_.empty())
            return kNotFound;
        from = 0;
    }
    // The predicate may change the list: sizes are read afresh and each item is held while it is tested.
    for (std::size_t at = from; at < items_.size(); ++at)
        if (const ItemPtr item = items_[at]; predicate(item))
            return static_cast<int>(at);
    // The second pass stops before from, so no position is tested twice; the bound also follows a
    // list that shrank during the first pass.
    if (wrap)
        for (std::size_t at = 0; at < std::min(from, items_.size()); ++at)
            if (const ItemPtr item = items_[at]; predicate(item))
                return static_cast<int>(at);
    return kNotFound;
}

// Walks from the item in the direction of step, 1 or -1, past folders and without wrapping. For
// folder, file, folder, file, the next file after index 1 is index 3, and there is none before it.
ItemPtr CResultList::NearestFile(const ItemPtr& item, int step)
{
    CQKCritSecLock lock(&lock_);
    // IndexOf takes the same lock again on this thread, so the lock has to be re-entrant. Holding
    // it out here keeps the position valid for the walk.
    const int position = IndexOf(item);
    if (position == kNotFound)
        return nullptr;
    // The index is a signed int so that a backward walk can reach -1 and end there.
    for (int at = position + step; at >= 0 && static_cast<std::size_t>(at) < items_.size(); at += step)
        if (!CResultItemWrapper(items_[static_cast<std::size_t>(at)]).IsFolder())
            return items_[static_cast<std::size_t>(at)];
    return nullptr;
}

ItemPtr CResultList::GetNextFile(const ItemPtr& item)
{
    return NearestFile(item, 1);
}

ItemPtr CResultList::GetPreviousFile(const ItemPtr& item)
{
    return NearestFile(item, -1);
}

// Matches items by address and leaves the positions in ascending order, whatever the order of the
// other list. When other is null or another implementation, no positions are added.
int CResultList::GetIndicesOf(IResultList* other, std::vector<int>& out)
{
    // The other list is copied under its own lock before this one is taken: holding both at once
    // deadlocks against a thread that asks the same of the two lists the other way round.
    std::vector<ItemPtr> theirs;
    if (auto* list = dynamic_cast<CResultList*>(other))
        list->GetAll(theirs);
    if (!theirs.empty()) {
        CQKCritSecLock lock(&lock_);
        // The map replaces a scan of this list for each of their items. try_emplace keeps the
        // first position of a repeated item, in line with IndexOf.
        std::unordered_map<INTERNAL_IFC::IContainerItem*, int> firstPositions;
        firstPositions.reserve(items_.size());
        for (std::size_t at = 0; at < items_.size(); ++at)
            firstPositions.try_emplace(items_[at].get(), static_cast<int>(at));
        for (const auto& item : theirs)
            if (const auto found = firstPositions.find(item.get()); found != firstPositions.end())
                out.push_back(found->second);
    }
    std::sort(out.begin(), out.end());
    return static_cast<int>(out.size());
}

void CResultList::Erase(ItemIterator position)
{
    // The path has to be taken out of the index first: after the erase the iterator no longer
    // refers to this item.
    paths_.Remove(*position);
    items_.erase(position);
    totalsDirty_ = true;
}

// Removes every entry whose pointer is in the vector, repeats included, in one pass, while Remove
// stops at the first match. The vector must be in the order HoldsPointer needs.
bool CResultList::RemoveItems(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted)
{
    CQKCritSecLock lock(&lock_);
    const auto removed = std::erase_if(items_, [&](const ItemPtr& item) {
        if (!HoldsPointer(sorted, item.get()))
            return false;
        // The predicate runs exactly once per item, so the path index drops one count for each
        // entry removed.
        paths_.Remove(item);
        return true;
    });
    if (removed)
        totalsDirty_ = true;
    return removed != 0;
}

bool CResultList::Remove(const ItemPtr& item)
{
    CQKCritSecLock lock(&lock_);
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end())
        return false;
    Erase(found);
    return true;
}

bool CResultList::RemoveByPath(const CStringW& fullPath)
{
    CQKCritSecLock lock(&lock_);
    const auto found = FindPath(fullPath);
    if (found == items_.end())
        return false;
    Erase(found);
    return true;
}

// Replaces the contents of out, whereas CopyFrom and CopyRange append. The copy shares ownership
// of the items, so it can be walked after the lock is released.
int CResultList::GetAll(std::vector<ItemPtr>& out)
{
    CQKCritSecLock lock(&lock_);
    out = items_;
    return static_cast<int>(out.size());
}

int CResultList::CopyFrom(std::vector<ItemPtr>& out, int start)
{
    CQKCritSecLock lock(&lock_);
    if (start < 0 || static_cast<std::size_t>(start) >= items_.size())
        return 0;
    out.insert(out.end(), items_.begin() + start, items_.end());
    return static_cast<int>(items_.size()) - start;
}

int CResultList::CopyRange(std::vector<ItemPtr>& out, int start, int count)
{
    CQKCritSecLock lock(&lock_);
    const auto size = static_cast<std::int64_t>(items_.size());
    // Done in 64 bits so that an extreme start cannot overflow the subtraction. With 10 items,
    // start 7 and count 5, min(5, 3) takes 3; a start at or past the end, or a count below 1,
    // gives less than 1 and copies nothing.
    const std::int64_t taken = std::min<std::int64_t>(count, size - start);
    if (start < 0 || taken < 1)
        return 0;
    out.reserve(out.size() + static_cast<std::size_t>(taken));
    out.insert(out.end(), items_.begin() + start, items_.begin() + start + static_cast<std::ptrdiff_t>(taken));
    return static_cast<int>(taken);
}

// Uses an index instead of iterators, which an insertion by the visitor could invalidate. The lock
// stays held for the whole walk, so a slow visitor keeps other threads waiting.
void CResultList::ForEach(ItemVisitor visit)
{
    CQKCritSecLock lock(&lock_);
    // The function may change the list: the size is read afresh and each item is held while visited.
    for (std::size_t at = 0; at < items_.size(); ++at) {
        const ItemPtr item = items_[at];
        visit(item);
    }
}

}  // namespace INTERNAL_RESULT_LIST
