#pragma once
// An opened file: the whole text of one item as the host shows it, with its number of lines, the
// path it was read from, the item it belongs to and a display path; or, in the error state, the
// message that tells why the text could not be loaded. Through the item it reaches the converted
// text file and meta-data file that the host's cache keeps for the item.
//
// Ownership: shared as std::shared_ptr; the opened file shares the host's item and owns its texts.
//
// Threads: an opened file takes no lock; it is filled by the loader and read afterwards, one
// thread at a time.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IContainerItem;
class ITempFile;

class IOpenFile {
public:
    virtual ~IOpenFile() = default;
    // May be empty.
    virtual std::shared_ptr<IContainerItem> GetItem() = 0;
    virtual CStringW GetPath() = 0;
    // Lines joined by "\r\n".
    virtual CStringW GetText() = 0;
    virtual int GetLineCount() = 0;
    // True: the text is an error message, not the file's text.
    virtual bool IsError() = 0;
    // The path given at creation, else the item's display name (asked once).
    virtual CStringW GetDisplayPath() = 0;
    // The host's cache entry's answer for the meta-data file; S_FALSE when the item has no entry.
    virtual HRESULT GetCachedMetaFile(std::shared_ptr<ITempFile>* file) = 0;
    // The same for the converted text file.
    virtual HRESULT GetCachedTextFile(std::shared_ptr<ITempFile>* file) = 0;
    virtual void SetText(const CStringW& text, int lineCount) = 0;
    virtual void SetPath(const CStringW& path) = 0;
    // Bytes of the text in UTF-16.
    virtual LONGLONG GetTextSize() = 0;
};

}  // namespace INTERNAL_IFC
