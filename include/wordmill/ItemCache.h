#pragma once
// The host's cache of converted text: the text that a slow interpreter (an IFilter, a plug-in, a
// converter) made of an item, kept with its encoding, the file's hash line, the interpreter's
// description and the conversion's meta-data file, so that the next search reads it in place of
// converting again.
//
// Ownership: the cache and its entries are the host's and travel as std::shared_ptr; the library
// keeps an entry only as long as the interpreter over its text lives.
//
// Threads: implemented by the host, which guards them; the library calls them from the thread that
// reads or closes the item's interpreter.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <cstdint>
#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IContainerItem;
class IDataInterpreterInfo;
class ITempFile;

// Code pages of a cached text.
inline constexpr int kCachedTextAnsi = 0;
inline constexpr int kCachedTextUtf8 = 65001;
// IItemCacheEntry::GetState of an entry that must not be used.
inline constexpr int kCacheEntryUnusable = 6;

class IItemCacheEntry {
public:
    virtual ~IItemCacheEntry() = default;
    // The cached text, bytes of GetCodePage.
    virtual void GetText(CStringA* out) = 0;
    // kCachedTextAnsi or kCachedTextUtf8.
    virtual int GetCodePage() = 0;
    virtual bool HasText() = 0;
    virtual int GetState() = 0;
    // Negative when the entry has no meta-data file.
    virtual std::int64_t GetMetaNumber() = 0;
    // Available once IItemCache::PrepareMetaFile succeeded.
    virtual HRESULT GetMetaFile(std::shared_ptr<ITempFile>* out) = 0;
};

class IItemCache {
public:
    virtual ~IItemCache() = default;
    // The longest text, in characters, that the cache accepts.
    virtual int GetMaxTextLength() = 0;
    // The item's entry for that interpreter; *entry stays empty when there is none.
    virtual HRESULT LookupEntry(std::shared_ptr<IItemCacheEntry>* entry, const std::shared_ptr<IContainerItem>& item,
                                const std::shared_ptr<IDataInterpreterInfo>& info) = 0;
    // Stores the item's converted text. hash is a hash line ("SHA-1:..."); metaFile may be empty.
    virtual HRESULT StoreText(const std::shared_ptr<IContainerItem>& item, const CStringA& text, int codePage,
                              const CStringW& hash, const std::shared_ptr<IDataInterpreterInfo>& info,
                              const std::shared_ptr<ITempFile>& metaFile) = 0;
    // Makes the entry's meta-data file available to IItemCacheEntry::GetMetaFile.
    virtual HRESULT PrepareMetaFile(const std::shared_ptr<IItemCacheEntry>& entry) = 0;
};

}  // namespace INTERNAL_IFC
