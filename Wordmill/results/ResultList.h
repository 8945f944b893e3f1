#pragma once
// The result list; see wordmill/ResultList.h for its contract.
//
// Invariants: while a sort order and a comparer are held, the items stand in the comparer's order,
// except items appended by AppendRange (or by Add when the comparer failed), which stay at the end
// until the next Sort. While the totals are clean they equal the sums over the items. While the path
// index is built it counts the full path of every item.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Wordmill/frame/CritSection.h"
#include "Wordmill/frame/ProgressHelper.h"
#include "Wordmill/results/PathIndex.h"
#include "wordmill/ResultList.h"

namespace INTERNAL_RESULT_LIST {

// A lock record as a processing context takes it.
class CCritSectionLockRecord final : public INTERNAL_IFC::ILockRecord {
public:
    explicit CCritSectionLockRecord(CCritSection& section) : section_(section) {}
    std::shared_ptr<INTERNAL_IFC::IScopedLock> Lock() override { return std::make_shared<CQKCritSecLock>(&section_); }

private:
    CCritSection& section_;
};

class CResultList final : public IResultList,
                          public INTERNAL_IFC::IContainerItemList,
                          public INTERNAL_IFC::IContainerItemTraversableList,
                          public INTERNAL_IFC::IPublisher {
public:
    explicit CResultList(bool unique);

    void SetUnique(bool unique) override;
    void Add(const ItemPtr& item) override;
    void Clear() override;
    int GetItemCount() override;
    HRESULT GetAt(int index, ItemPtr* out) override;
    ItemPtr GetItem(int index) override;
    void IgnoreValue(int) override {}
    std::int64_t GetItemsTotal() override;
    HRESULT ProcessFiles(int value, INTERNAL_IFC::IFileProcessContext* context) override;
    int FindNext(int start, bool wrap, ItemPredicate predicate) override;
    void SetNotifyTarget(INTERNAL_IFC::ISubscriber* target) override;
    HRESULT Subscribe(INTERNAL_IFC::ISubscriber* target, int unused) override;
    void Reserve(int count) override;
    ItemPtr GetNextFile(const ItemPtr& item) override;
    ItemPtr GetPreviousFile(const ItemPtr& item) override;
    int GetCount() override;
    std::int64_t GetTotalSize() override;
    std::int64_t GetTotalHits() override;
    bool RemoveItems(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted) override;
    bool RemoveByPath(const CStringW& fullPath) override;
    bool Remove(const ItemPtr& item) override;
    ItemPtr FindByName(const CStringW& name) override;
    bool TryGetAt(int index, ItemPtr& out) override;
    bool FindByPath(const CStringW& fullPath, ItemPtr& out) override;
    std::shared_ptr<IResultList> CreateSubList(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted,
                                               std::vector<INTERNAL_IFC::IContainerItem*>* found) override;
    bool Contains(const ItemPtr& item) override;
    int IndexOf(const ItemPtr& item) override;
    int IndexOfItem(INTERNAL_IFC::IContainerItem* item) override;
    int GetIndicesOf(IResultList* other, std::vector<int>& out) override;
    int GetAll(std::vector<ItemPtr>& out) override;
    int CopyRange(std::vector<ItemPtr>& out, int start, int count) override;
    int CopyFrom(std::vector<ItemPtr>& out, int start) override;
    bool Sort(ItemComparer comparer, const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order, AddHook hook) override;
    bool SetSortOrder(const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order) override;
    std::shared_ptr<INTERNAL_IFC::ISortOrder> GetSortOrder() override;
    std::shared_ptr<IResultList> Clone() override;
    int AppendRange(IResultList* other, int start, int count) override;
    void ForEach(ItemVisitor visit) override;

    void AddItem(int, const ItemPtr& item) override { Add(item); }

private:
    using ItemIterator = std::vector<ItemPtr>::iterator;

    // The callers hold the lock.
    bool HoldsPath(const CStringW& fullPath);
    ItemIterator FindPath(const CStringW& fullPath);
    std::size_t InsertPosition(const ItemPtr& item);
    void Erase(ItemIterator position);
    void UpdateTotals(const ItemPtr& item);
    void RecalculateTotals();
    ItemPtr NearestFile(const ItemPtr& item, int step);

    CCritSection lock_;
    CCritSectionLockRecord lockRecord_{lock_};
    bool totalsDirty_ = false;
    std::int64_t totalSize_ = 0;
    std::int64_t totalHits_ = 0;
    std::vector<ItemPtr> items_;
    CPathIndex paths_;
    INTERNAL_IFC::ISubscriber* notifyTarget_ = nullptr;  // borrowed; may be null
    std::atomic<bool> unique_;
    std::shared_ptr<INTERNAL_IFC::ISortOrder> sortOrder_;
    ItemComparer comparer_;
    AddHook addHook_;
    CProgressHelper progress_;
};

}  // namespace INTERNAL_RESULT_LIST
