#pragma once
// The result list: the items a search has found, in the order the host shows them. It keeps itself
// sorted by a sort order's column, can refuse a second item with the same full path, calls an add hook
// for every item it adds, keeps the total size and hit count of its items and tells one subscriber of
// every addition. The host reaches it as an IResultList, as a plain container of items, as a
// traversable list and as a publisher.
//
// Ownership: the list shares its items with the host. It keeps a clone of its sort order, and its own
// copies of the comparer and the hook. The subscriber is borrowed: it must outlive its subscription or
// be removed (SetNotifyTarget(nullptr)) first. Vectors handed in or out belong to the caller.
//
// Threads: any thread may call any operation. Every operation holds the list's recursive lock for its
// whole run, so a callback may call the list again on its own thread, with these exceptions: the add
// hook runs without the lock (another thread may change the list meanwhile); ProcessFiles holds it,
// within the guard its context gives, only while it copies the items; AppendRange and GetIndicesOf
// copy from the other list before they lock this one. The subscriber, FindNext's predicate and ForEach's function run
// with the lock held: they must not wait for another thread that uses the list. During a sort the comparer is called
// from several threads at once while the caller holds the lock: it must only read the items.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/Progress.h"
#include "wordmill/ScopedLock.h"
#include "wordmill/SortOrder.h"
#include "wordmill/StatusCodes.h"

namespace INTERNAL_RESULT_LIST {
class IResultList;
}

namespace INTERNAL_IFC {

class ISubscriber {
public:
    virtual ~ISubscriber() = default;
    // code is kResultListChanged after every addition; publisher is the list.
    virtual void Notify(INTERNAL_RESULT_LIST::IResultList* publisher, int code) = 0;
};

class IPublisher {
public:
    virtual ~IPublisher() = default;
    // Makes target the one subscriber (null: none); the second argument is not used. S_OK.
    virtual HRESULT Subscribe(ISubscriber* target, int unused) = 0;
};

class IContainerItemList {
public:
    virtual ~IContainerItemList() = default;
    // Add; the first argument is not used.
    virtual void AddItem(int unused, const std::shared_ptr<IContainerItem>& item) = 0;
    virtual void Add(const std::shared_ptr<IContainerItem>& item) = 0;
    virtual void Clear() = 0;
};

class IContainerItemTraversableList {
public:
    virtual ~IContainerItemTraversableList() = default;
    virtual int GetCount() = 0;
    // Empty outside 0 .. GetCount() - 1.
    virtual std::shared_ptr<IContainerItem> GetItem(int index) = 0;
    // Does nothing.
    virtual void IgnoreValue(int value) = 0;
};

// A lock that a processing context takes on the list's behalf.
class ILockRecord {
public:
    virtual ~ILockRecord() = default;
    // Waits for the lock and holds it until the guard is released, which must happen on this thread.
    virtual std::shared_ptr<IScopedLock> Lock() = 0;
};

// The host's side of IResultList::ProcessFiles.
class IFileProcessContext {
public:
    virtual ~IFileProcessContext() = default;
    // Fills *guard with a guard of the lock (ILockRecord::Lock), or leaves it empty to refuse the
    // processing. The request value is the host's (the list passes kProcessFilesLockRequest).
    virtual void AcquireLock(std::shared_ptr<IScopedLock>* guard, ILockRecord* lock, int request) = 0;
    virtual bool IsCancelled() = 0;
};

}  // namespace INTERNAL_IFC

namespace INTERNAL_RESULT_LIST {

using ItemPtr = std::shared_ptr<INTERNAL_IFC::IContainerItem>;
// True when the first item comes before the second; must be a strict weak ordering.
using ItemComparer = std::function<bool(const ItemPtr&, const ItemPtr&)>;
// Called for every item being added, before it is inserted, with the list's cancellation source.
using AddHook = std::function<void(const ItemPtr&, INTERNAL_IFC::IRunningStatus*)>;
using ItemPredicate = std::function<bool(const ItemPtr&)>;
using ItemVisitor = std::function<void(const ItemPtr&)>;

// The code ISubscriber::Notify receives after every addition.
inline constexpr int kResultListChanged = 0x8065;
// The request value handed to IFileProcessContext::AcquireLock.
inline constexpr int kProcessFilesLockRequest = 1000;

// Items are the same when they are the same object. An item's full path is its parent's folder text
// followed by its name, compared case-sensitively; its name for FindByName is its display name,
// compared ignoring case. Every item must offer IContainerItemAttributes.
class IResultList {
public:
    virtual ~IResultList() = default;
    // Whether later additions refuse an item whose full path is already in the list.
    virtual void SetUnique(bool unique) = 0;
    // Inserts the item where the sort order puts it: after every item equal to it, or at the end when
    // unsorted. A unique list ignores an item whose full path it holds. Reports no failure: when the
    // comparer fails, the failure is logged and the item goes to the end.
    virtual void Add(const ItemPtr& item) = 0;
    virtual void Clear() = 0;
    virtual int GetItemCount() = 0;
    // S_OK and the item, or WORDMILL_E_INDEX_OUT_OF_RANGE with *out untouched; E_POINTER for a null
    // out.
    virtual HRESULT GetAt(int index, ItemPtr* out) = 0;
    // Empty outside 0 .. GetCount() - 1.
    virtual ItemPtr GetItem(int index) = 0;
    // Does nothing.
    virtual void IgnoreValue(int value) = 0;
    // The sum of IContainerItem::GetTotal64 over the items, counted afresh.
    virtual std::int64_t GetItemsTotal() = 0;
    // Calls IContainerFile::Process (value, context) for every item that is a file, in list order, on a
    // copy of the list taken under the guard the context gives. E_FAIL when the context gives no guard;
    // WORDMILL_E_CANCELLED as soon as the context reports cancellation; E_POINTER for a null context;
    // S_OK.
    virtual HRESULT ProcessFiles(int value, INTERNAL_IFC::IFileProcessContext* context) = 0;
    // The position of the first item from start on that the predicate accepts; with wrap, then from 0
    // up to start. A start outside the list gives -1 without wrap and counts as 0 with it. -1 when
    // none is accepted.
    virtual int FindNext(int start, bool wrap, ItemPredicate predicate) = 0;
    // Null removes the subscriber.
    virtual void SetNotifyTarget(INTERNAL_IFC::ISubscriber* target) = 0;
    // SetNotifyTarget; the second argument is not used. S_OK.
    virtual HRESULT Subscribe(INTERNAL_IFC::ISubscriber* target, int unused) = 0;
    // Room for that many items: a hint, of which a count below 1, or room that cannot be had (logged),
    // changes nothing.
    virtual void Reserve(int count) = 0;
    // The nearest item after (before) the item that is not a folder; empty when there is none or the
    // item is not in the list.
    virtual ItemPtr GetNextFile(const ItemPtr& item) = 0;
    virtual ItemPtr GetPreviousFile(const ItemPtr& item) = 0;
    virtual int GetCount() = 0;
    // Sums of the items' sizes and of the hits of the items that are files with hit data.
    virtual std::int64_t GetTotalSize() = 0;
    virtual std::int64_t GetTotalHits() = 0;
    // Removes every item that the vector holds; the vector must be sorted by pointer value. True when
    // something was removed.
    virtual bool RemoveItems(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted) = 0;
    // Remove the first item with that full path, or that object. True when one was removed.
    virtual bool RemoveByPath(const CStringW& fullPath) = 0;
    virtual bool Remove(const ItemPtr& item) = 0;
    // The first item with that display name; empty when there is none.
    virtual ItemPtr FindByName(const CStringW& name) = 0;
    // out is emptied, then given the item when the index is in range; true when it holds one.
    virtual bool TryGetAt(int index, ItemPtr& out) = 0;
    // out is emptied, then given the first item with that full path; true when it holds one.
    virtual bool FindByPath(const CStringW& fullPath, ItemPtr& out) = 0;
    // A new, unsorted, non-unique list of the items that the vector (sorted by pointer value) holds, in
    // this list's order; found (may be null) receives their pointers.
    virtual std::shared_ptr<IResultList> CreateSubList(const std::vector<INTERNAL_IFC::IContainerItem*>& sorted,
                                                       std::vector<INTERNAL_IFC::IContainerItem*>* found) = 0;
    virtual bool Contains(const ItemPtr& item) = 0;
    // Positions of the first entry holding that object; -1 when there is none.
    virtual int IndexOf(const ItemPtr& item) = 0;
    virtual int IndexOfItem(INTERNAL_IFC::IContainerItem* item) = 0;
    // Appends to out this list's position of every item of other (a list made by this library; any
    // other list adds nothing), then sorts the whole of out. Returns out's size.
    virtual int GetIndicesOf(IResultList* other, std::vector<int>& out) = 0;
    // out becomes the items in list order; returns their number.
    virtual int GetAll(std::vector<ItemPtr>& out) = 0;
    // Append count items from start on (fewer at the end of the list) to out; returns how many.
    virtual int CopyRange(std::vector<ItemPtr>& out, int start, int count) = 0;
    // Appends the items from start to the end to out; returns how many (0 for a start outside).
    virtual int CopyFrom(std::vector<ItemPtr>& out, int start) = 0;
    // Sorts the items with the comparer and keeps it, a clone of the order and the hook for later
    // additions. An empty order or comparer, or the order's column COLUMN::None, removes all three and
    // leaves the items as they are. False when the comparer failed (logged): then nothing changed.
    virtual bool Sort(ItemComparer comparer, const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order, AddHook hook) = 0;
    // Sort with the library's comparer of the order's column, and no hook.
    virtual bool SetSortOrder(const std::shared_ptr<INTERNAL_IFC::ISortOrder>& order) = 0;
    // The list's clone of its order; empty when unsorted.
    virtual std::shared_ptr<INTERNAL_IFC::ISortOrder> GetSortOrder() = 0;
    // A new list with the same items, unique flag and sort order; no hook and no subscriber.
    virtual std::shared_ptr<IResultList> Clone() = 0;
    // Appends other's items from start on (other->CopyRange) at the end, even when sorted; the order
    // comes back with the next Sort. Returns how many.
    virtual int AppendRange(IResultList* other, int start, int count) = 0;
    // Calls the function for every item in list order.
    virtual void ForEach(ItemVisitor visit) = 0;
};

}  // namespace INTERNAL_RESULT_LIST
