#pragma once
// The file type list: the text of the result view's type column for a file, one description per
// extension, made once and then shared by everyone in the process. The library registers the list as
// service kFileTypeListId of the host's global manager the first time it needs one; the host reaches
// the same list there by a dynamic cast to IFileTypeList.
//
// Ownership: the global manager holds the list; records travel as std::shared_ptr and never change.
//
// Threads: any thread may call; the list locks itself around every look-up.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "wordmill/HostServices.h"

// The description of one extension.
struct CFileType {
    const CStringW Description;
};

namespace INTERNAL_IFC {

class IFileTypeList : public IUnknownMgr {
public:
    // The record of the name's extension (the text after the last dot that follows the last backslash,
    // in any letter case), made on the first request and the same object afterwards; never empty.
    virtual std::shared_ptr<CFileType> GetFileType(const CStringW& name) = 0;
    // The record's description: the upper-case extension followed by " File", or "File" for a name
    // without extension.
    virtual CStringW GetTypeDescription(const CStringW& name) = 0;
};

}  // namespace INTERNAL_IFC
