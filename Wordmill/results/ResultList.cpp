// The result list: storage, adding, totals, sorting, processing and new lists.

#include "Wordmill/results/ResultList.h"

#include <algorithm>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/results/ItemSort.h"
#include "Wordmill/results/ResultSorting.h"
#include "wordmill/LineList.h"

namespace INTERNAL_RESULT_LIST {

namespace {

// Room made at construction: most searches find fewer items.
constexpr std::size_t kInitialCapacity = 1000;

}  // namespace

CResultList::CResultList(bool unique) : unique_(unique)
{
    items_.reserve(kInitialCapacity);
}

void CResultList::SetUnique(bool unique)
{
    unique_ = unique;
}

void CResultList::Add(const ItemPtr& item)
{
    const bool unique = unique_;
    const CStringW fullPath = unique ? FullPathOf(item) : CStringW();
    AddHook hook;
    {
        CQKCritSecLock lock(&lock_);
        if (unique && HoldsPath(fullPath))
            return;
        hook = addHook_;
    }
    // The hook may take other locks or call back into the list: it runs without the list's lock.
    if (hook)
        hook(item, &progress_);

    CQKCritSecLock lock(&lock_);
    // Another thread may have added the same path while the lock was released.
    if (unique && HoldsPath(fullPath))
        return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(InsertPosition(item)), item);
    if (unique)
        paths_.Add(fullPath);
    else
        paths_.Add(item);
    UpdateTotals(item);
    if (notifyTarget_)
        notifyTarget_->Notify(this, kResultListChanged);
}

bool CResultList::HoldsPath(const CStringW& fullPath)
{
    if (!paths_.IsBuilt())
        paths_.Build(items_);
    return paths_.Contains(fullPath);
}

std::size_t CResultList::InsertPosition(const ItemPtr& item)
{
    if (!sortOrder_)
        return items_.size();
    if (!comparer_)
        comparer_ = MakeResultComparer(sortOrder_);
    if (!comparer_)
        return items_.size();
    std::size_t position = items_.size();
    // A comparer that fails costs the item its place, not its entry: it stays at the end.
    Boundary(__FILE__, [&] {
        position =
            static_cast<std::size_t>(std::upper_bound(items_.begin(), items_.end(), item, comparer_) - items_.begin());
    });
    return position;
}

void CResultList::Clear()
{
    CQKCritSecLock lock(&lock_);
    items_.clear();
    paths_.Clear();
    totalsDirty_ = false;
    totalSize_ = 0;
    totalHits_ = 0;
}

void CResultList::UpdateTotals(const ItemPtr& item)
{
    if (totalsDirty_)
        return;
    if (auto* attributes = dynamic_cast<INTERNAL_IFC::IContainerItemAttributes*>(item.get()))
        totalSize_ += attributes->GetSize();
    auto* file = dynamic_cast<INTERNAL_IFC::IContainerFile*>(item.get());
    if (file && file->HasHitData()) {
        std::shared_ptr<INTERNAL_IFC::ILineList> lines;
        file->GetHitData(&lines);
        if (lines)
            totalHits_ += lines->GetHitCount();
    }
}

void CResultList::RecalculateTotals()
{
    totalsDirty_ = false;
    totalSize_ = 0;
    totalHits_ = 0;
    for (const auto& item : items_)
        UpdateTotals(item);
}

std::int64_t CResultList::GetTotalSize()
{
    CQKCritSecLock lock(&lock_);
    if (totalsDirty_)
        RecalculateTotals();
    return totalSize_;
}

std::int64_t CResultList::GetTotalHits()
{
    CQKCritSecLock lock(&lock_);
    if (totalsDirty_)
        RecalculateTotals();
    return totalHits_;
}

std::int64_t CResultList::GetItemsTotal()
{
    CQKCritSecLock lock(&lock_);
    std::int64_t total = 0;
    for (const auto& item : items_)
        total += item->GetTotal64();
    return total;
}

HRESULT CResultList::ProcessFiles(int value, INTERNAL_IFC::IFileProcessContext* context)
{
    if (!context)
        return E_POINTER;
    std::vector<ItemPtr> snapshot;
    {
        std::shared_ptr<INTERNAL_IFC::IScopedLock> guard;
        context->AcquireLock(&guard, &lockRecord_, kProcessFilesLockRequest);
        if (!guard)
            return E_FAIL;
        // The guard holds this lock when the context took it as offered; taking it again costs nothing
        // then, and keeps the copy safe from a context that did not.
        CQKCritSecLock lock(&lock_);
        snapshot = items_;
    }
    for (const auto& item : snapshot) {
        if (context->IsCancelled())
            return kOperationCancelled;
        if (auto* file = dynamic_cast<INTERNAL_IFC::IContainerFile*>(item.get()))
            file->Process(value, context);
    }
    return S_OK;
}

void CResultList::SetNotifyTarget(INTERNAL_IFC::ISubscriber* target)
{
    CQKCritSecLock lock(&lock_);
    notifyTarget_ = target;
}

HRESULT CResultList::Subscribe(INTERNAL_IFC::ISubscriber* target, int)
{
    SetNotifyTarget(target);
    return S_OK;
}

bool CResultList::Sort(ItemComparer comparer, const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order, AddHook hook)
{
    CQKCritSecLock lock(&lock_);
    if (!order || !comparer || order->GetColumn() == COLUMN::None) {
        sortOrder_.reset();
        comparer_ = nullptr;
        addHook_ = nullptr;
        return true;
    }
    // The sort works on a copy: when the comparer fails, the list keeps its order.
    std::vector<ItemPtr> sorted = items_;
    if (FAILED(Boundary(__FILE__, [&] { SortItems(sorted, comparer, SortThreadCount()); })))
        return false;
    items_.swap(sorted);
    sortOrder_ = order->Clone();
    comparer_ = std::move(comparer);
    addHook_ = std::move(hook);
    return true;
}

bool CResultList::SetSortOrder(const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order)
{
    CQKCritSecLock lock(&lock_);
    return Sort(MakeResultComparer(order), order, nullptr);
}

std::shared_ptr<INTERNAL_IFC::ISortOrder> CResultList::GetSortOrder()
{
    CQKCritSecLock lock(&lock_);
    return sortOrder_;
}

std::shared_ptr<IResultList> CResultList::Clone()
{
    auto clone = std::make_shared<CResultList>(unique_);
    CQKCritSecLock lock(&lock_);
    clone->items_ = items_;
    clone->totalsDirty_ = totalsDirty_;
    clone->totalSize_ = totalSize_;
    clone->totalHits_ = totalHits_;
    if (sortOrder_)
        clone->sortOrder_ = sortOrder_->Clone();
    return clone;
}

std::shared_ptr<IResultList> CResultList::CreateSubList(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted,
                                                        std::vector<INTERNAL_IFC::IContainerItem*>* found)
{
    auto sub = std::make_shared<CResultList>(false);
    CQKCritSecLock lock(&lock_);
    for (const auto& item : items_) {
        if (!std::binary_search(sorted.begin(), sorted.end(), item.get(), std::less<>()))
            continue;
        sub->items_.push_back(item);
        if (found)
            found->push_back(item.get());
    }
    sub->totalsDirty_ = true;
    return sub;
}

int CResultList::AppendRange(IResultList* other, int start, int count)
{
    if (!other)
        return 0;
    // Copied under the other list's lock alone: the two locks are never held together.
    std::vector<ItemPtr> range;
    const int taken = other->CopyRange(range, start, count);
    if (taken <= 0)
        return taken;
    CQKCritSecLock lock(&lock_);
    for (const auto& item : range)
        paths_.Add(item);
    items_.insert(items_.end(), range.begin(), range.end());
    totalsDirty_ = true;
    return taken;
}

}  // namespace INTERNAL_RESULT_LIST
