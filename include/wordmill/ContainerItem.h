#pragma once
// The host's description of one file or folder it found. The host implements these interfaces and owns
// the objects; the library reads them and never creates them. Further views of the same object
// (its attributes) are reached by a dynamic cast of the item. Threads: the host's objects are read by
// the thread that is working with them; the host guards them if it shares them.

#include <cstdint>
#include <memory>

#include "platform/CString.h"
#include "platform/Time.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IFileProcessContext;
class ILineList;
class ISearchContentStats;

// The container that holds an item: the folder, archive or device it was found in.
class IContainerParent {
public:
    virtual ~IContainerParent() = default;
    // The parent's path, as the host shows it for the item's location.
    virtual void GetPath(CStringW* path) = 0;
    // The text that, followed by the item's name, gives the item's full path.
    virtual void GetFolder(CStringW* folder) = 0;
};

class IContainerItem {
public:
    virtual ~IContainerItem() = default;
    // The host's total for the item, summed by result lists.
    virtual std::int64_t GetTotal64() = 0;
    // May be empty.
    virtual std::shared_ptr<IContainerParent> GetParent() = 0;
};

// The item kind whose location is its parent's path alone, without the item's location suffix.
inline constexpr int kItemKindLocatedByParent = 2;

class IContainerItemAttributes {
public:
    virtual ~IContainerItemAttributes() = default;
    // The last component of the item's path.
    virtual void GetName(CStringW* name) = 0;
    virtual std::int64_t GetSize() = 0;
    // File times in UTC.
    virtual FILETIME GetModifiedTime() = 0;
    virtual FILETIME GetCreatedTime() = 0;
    virtual FILETIME GetLastAccessTime() = 0;
    virtual bool IsFolder() = 0;
    virtual int GetKind() = 0;
    virtual void GetDisplayName(CStringW* name) = 0;
    // Added to the parent's path to give the item's location, unless its kind is kItemKindLocatedByParent.
    virtual void GetLocationSuffix(CStringW* suffix) = 0;
};

// The view of an item that is a file whose contents were searched.
class IContainerFile {
public:
    virtual ~IContainerFile() = default;
    // Whether GetHitData has found lines to give.
    virtual bool HasHitData() = 0;
    // The item's found lines with their hits; leaves the pointer empty when there are none.
    virtual void GetHitData(std::shared_ptr<ILineList>* lines) = 0;
    // The outcome of the item's content search; leaves the pointer empty when there is none.
    virtual void GetContentStats(std::shared_ptr<ISearchContentStats>* stats) = 0;
    // One step of the host's processing of every file of a result list (IResultList::ProcessFiles);
    // the value is the host's, passed on unchanged.
    virtual HRESULT Process(int value, IFileProcessContext* context) = 0;
};

}  // namespace INTERNAL_IFC
