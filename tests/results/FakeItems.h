#pragma once
// Host items for the result list's tests: files, folders and cached items with fixed attributes, built
// from a table-friendly description. Every answer is fixed at construction, so any number of threads
// may read an item at once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Time.h"
#include "wordmill/ContainerItem.h"
#include "wordmill/ContainerItemCache.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/LineList.h"
#include "wordmill/ResultList.h"
#include "wordmill/SearchContentStats.h"

namespace fake {

// Which of the host's views an item offers besides its attributes.
enum class View { Attributes, File, Cached };

// Made for designated initializers: a test names only the fields it cares about, and they have to
// appear in the order declared here.
struct ItemData {
    const char16_t* name = u"";
    // A null falls back to name in Item's constructor, so only tests that need the two to differ
    // set it.
    const char16_t* displayName = nullptr;   // the name when null
    // Ends with a backslash since the name is put straight after it, while location has none:
    // "C:\docs\" and "report.txt" give "C:\docs\report.txt".
    const char16_t* folder = u"C:\\docs\\";  // the parent's folder text, which the name follows
    const char16_t* location = u"C:\\docs";  // the parent's path
    const char16_t* suffix = u"";            // the item's location suffix
    bool isFolder = false;
    int kind = 0;
    std::int64_t size = 0;
    std::int64_t total = 0;
    FILETIME modified{};
    FILETIME created{};
    FILETIME accessed{};
    // Decides which class MakeItem creates. The fields lines and notification have an effect only
    // with View::File, and cachedHits only with View::Cached.
    View view = View::Attributes;
    std::shared_ptr<INTERNAL_IFC::ILineList> lines = nullptr;                 // a file's found lines
    std::shared_ptr<INTERNAL_IFC::IItemNotification> notification = nullptr;  // a file's notification
    std::int64_t cachedHits = 0;                                              // a cached item's hit property
};

class Parent final : public INTERNAL_IFC::IContainerParent {
public:
    Parent(const char16_t* location, const char16_t* folder) : location_(location), folder_(folder) {}
    void GetPath(CStringW* path) override { *path = location_; }
    void GetFolder(CStringW* folder) override { *folder = folder_; }

private:
    const CStringW location_;
    const CStringW folder_;
};

// The base of all the fake items. The setters of the interfaces aside, an item has nothing to
// change: its members are const, and getters return copies or the shared parent.
class Item : public INTERNAL_IFC::IContainerItem, public INTERNAL_IFC::IContainerItemAttributes {
public:
    explicit Item(const ItemData& data)
        : data_(data),
          parent_(std::make_shared<Parent>(data.location, data.folder)),
          name_(data.name),
          displayName_(data.displayName ? data.displayName : data.name),
          suffix_(data.suffix)
    {
    }

    std::int64_t GetTotal64() override { return data_.total; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return parent_; }
    void GetName(CStringW* name) override { *name = name_; }
    std::int64_t GetSize() override { return data_.size; }
    FILETIME GetModifiedTime() override { return data_.modified; }
    FILETIME GetCreatedTime() override { return data_.created; }
    FILETIME GetLastAccessTime() override { return data_.accessed; }
    bool IsFolder() override { return data_.isFolder; }
    int GetKind() override { return data_.kind; }
    void GetDisplayName(CStringW* name) override { *name = displayName_; }
    void GetLocationSuffix(CStringW* suffix) override { *suffix = suffix_; }

    // Not part of a host interface; it lets tests read the name without an out parameter.
    const CStringW& Name() const { return name_; }

protected:
    const ItemData data_;

private:
    const std::shared_ptr<Parent> parent_;
    const CStringW name_;
    const CStringW displayName_;
    const CStringW suffix_;
};

// Content-search statistics that hold a notification and nothing else.
class NotificationStats final : public INTERNAL_IFC::ISearchContentStats {
public:
    // The setters below do nothing, so what the constructor received is what GetNotification keeps
    // returning, whatever the code under test tries to store.
    explicit NotificationStats(std::shared_ptr<INTERNAL_IFC::IItemNotification> notification)
        : notification_(std::move(notification))
    {
    }
    void SetText(const CStringW&, int) override {}
    void SetAllLinesRead(bool) override {}
    void SetCreateType(int) override {}
    void SetNotification(const std::shared_ptr<INTERNAL_IFC::IItemNotification>&) override {}
    void SetInterpreterInfo(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo>&) override {}
    void IgnoreValue(int) override {}
    void SetStopReason(int) override {}
    CStringW GetText() override { return {}; }
    int GetLineCount() override { return 0; }
    bool HasText() override { return false; }
    // The one getter with a positive answer: together with a line count of 0 it describes a file
    // read to its end without any text.
    bool GetAllLinesRead() override { return true; }
    int GetCreateType() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::IItemNotification> GetNotification() override { return notification_; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInterpreterInfo() override { return nullptr; }
    CStringW GetEmptyString() override { return {}; }
    LONGLONG GetMemorySize() override { return 0; }
    HRESULT Reset() override { return S_OK; }
    bool IsFlagged() override { return false; }
    void SetFlagged(bool) override {}
    int GetStopReason() override { return INTERNAL_IFC::kStopReasonNone; }
    void ClearText() override {}
    bool HasErrorNotification() override { return false; }

private:
    const std::shared_ptr<INTERNAL_IFC::IItemNotification> notification_;
};

// Type, message and details stay as constructed; error details and further details offered later
// are dropped.
class Notification final : public INTERNAL_IFC::IItemNotification {
public:
    Notification(int type, const char16_t* message, const char16_t* details)
        : type_(type), message_(message), details_(details)
    {
    }
    void SetErrorDetails(const std::shared_ptr<INTERNAL_IFC::IErrorSource>&) override {}
    int GetType() override { return type_; }
    CStringW GetMessage() override { return message_; }
    CStringW GetDetails() override { return details_; }
    LONGLONG GetMemorySize() override { return 0; }
    void AddDetail(const CStringW&) override {}

private:
    const int type_;
    const CStringW message_;
    const CStringW details_;
};

class File final : public Item, public INTERNAL_IFC::IContainerFile {
public:
    // Without a notification there are no statistics at all, so GetContentStats then hands out a
    // null pointer instead of an empty object.
    explicit File(const ItemData& data)
        : Item(data), stats_(data.notification ? std::make_shared<NotificationStats>(data.notification) : nullptr)
    {
    }
    // Depends on the pointer alone: a line list that is present but empty still counts as hit
    // data.
    bool HasHitData() override { return data_.lines != nullptr; }
    void GetHitData(std::shared_ptr<INTERNAL_IFC::ILineList>* lines) override { *lines = data_.lines; }
    void GetContentStats(std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override { *stats = stats_; }
    HRESULT Process(int, INTERNAL_IFC::IFileProcessContext*) override
    {
        ++processed;
        return S_OK;
    }

    // The only member of a fake item that changes after construction. It is atomic so that Process
    // may run on several threads, and public so that a test can read how often it ran.
    std::atomic<int> processed{0};

private:
    const std::shared_ptr<NotificationStats> stats_;
};

// Item, cache view and property store in one object. Only the hit count can be read from the
// store; there is no cache entry.
class CachedItem final : public Item,
                         public INTERNAL_IFC::IContainerItemCache,
                         public INTERNAL_IFC::IItemPropertyStore {
public:
    using Item::Item;
    std::shared_ptr<INTERNAL_IFC::IContainerItemCacheEntry> GetEntry() override { return nullptr; }
    // The pointer is not null, yet it does not keep the item alive, so a caller has to hold on to
    // the item for as long as it uses the store.
    std::shared_ptr<INTERNAL_IFC::IItemPropertyStore> GetPropertyStore() override
    {
        // The store is the item itself; the aliasing pointer shares nothing and owns nothing.
        return std::shared_ptr<INTERNAL_IFC::IItemPropertyStore>(std::shared_ptr<void>(), this);
    }
    // For any other property the caller's variable is left untouched, so it should hold its
    // default before the call.
    void GetValue(int property, std::int64_t* value) override
    {
        if (property == INTERNAL_IFC::kItemPropertyHitCount)
            *value = data_.cachedHits;
    }
};

// The object is created as its concrete type and returned as the base. Code under test finds the
// further interfaces by casting, which is how the three views differ.
inline std::shared_ptr<Item> MakeItem(const ItemData& data)
{
    switch (data.view) {
        case View::File:
            return std::make_shared<File>(data);
        case View::Cached:
            return std::make_shared<CachedItem>(data);
        default:
            return std::make_shared<Item>(data);
    }
}

// The names of a list's items, in list order.
inline std::vector<std::u16string> NamesOf(INTERNAL_RESULT_LIST::IResultList& list)
{
    std::vector<INTERNAL_RESULT_LIST::ItemPtr> items;
    list.GetAll(items);
    std::vector<std::u16string> names;
    names.reserve(items.size());
    // The static cast does no check, so the list may contain only items that come from MakeItem.
    for (const auto& item : items)
        names.push_back(std::static_pointer_cast<Item>(item)->Name().str());
    return names;
}

// A file time from a calendar date and time in UTC.
inline FILETIME UtcTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                        WORD milliseconds = 0)
{
    // The 0 in third place is the day of the week, which SystemTimeToFileTime ignores; the day of
    // the month comes after it.
    const SYSTEMTIME parts{year, month, 0, day, hour, minute, second, milliseconds};
    FILETIME time{};
    SystemTimeToFileTime(&parts, &time);
    return time;
}

// A file time that no calendar holds.
inline constexpr FILETIME kUnconvertibleTime{0xFFFFFFFFu, 0xFFFFFFFFu};

}  // namespace fake
