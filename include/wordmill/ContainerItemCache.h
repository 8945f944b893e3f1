#pragma once
// The host's cached files of an item: the view of a container item through which the text of a
// conversion and its meta-data file are kept with the item and found again.
//
// Ownership: the view is the host's item itself, reached by a dynamic cast; entries and files travel
// as std::shared_ptr. The library never keeps an entry beyond one call.
//
// Threads: implemented by the host, which guards them; the library calls them from the thread that
// reads the item.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <cstdint>
#include <memory>

#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ITempFile;

// The kinds of cached files.
inline constexpr int kCachedTextFile = 1;  // the converted text
inline constexpr int kCachedMetaFile = 2;  // the conversion's meta-data file

class IContainerItemCacheEntry {
public:
    virtual ~IContainerItemCacheEntry() = default;
    virtual HRESULT StoreFile(int kind, const std::shared_ptr<ITempFile>& file) = 0;
    // What is given back, and the result, are the host's.
    virtual HRESULT GetFile(int kind, std::shared_ptr<ITempFile>* file) = 0;
};

// The property of an item's cache that holds the item's hit count.
inline constexpr int kItemPropertyHitCount = 6;

// Properties the host keeps with an item.
class IItemPropertyStore {
public:
    virtual ~IItemPropertyStore() = default;
    // Sets *value when the property is known; leaves it as it was otherwise.
    virtual void GetValue(int property, std::int64_t* value) = 0;
};

class IContainerItemCache {
public:
    virtual ~IContainerItemCache() = default;
    // Empty when the item has no entry.
    virtual std::shared_ptr<IContainerItemCacheEntry> GetEntry() = 0;
    // The item's properties; empty when the cache keeps none, as it does unless the host overrides this.
    virtual std::shared_ptr<IItemPropertyStore> GetPropertyStore() { return nullptr; }
};

}  // namespace INTERNAL_IFC
