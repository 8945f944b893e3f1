#pragma once
// Special folders: the folder macros "$(" name ")" that search paths may begin with, the folders each
// stands for, and the expansion of a search path (a macro or environment variables) into the paths
// it means.
//
// Ownership: made by WORDMILL::CreateSpecialFolderMgr; the caller owns the manager and the entries it
// hands out.
//
// Threads: one manager serves one thread at a time; it takes no lock.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "wordmill/StatusCodes.h"

namespace INTERNAL_IFC {

class ISpecialFolderEntry {
public:
    virtual ~ISpecialFolderEntry() = default;
    virtual std::u16string GetName() = 0;
    // The paths the folder had when the entry was made.
    virtual std::vector<std::u16string> GetPaths() = 0;
    virtual int GetId() = 0;
    // "$(" name ")".
    virtual std::u16string GetMacro() = 0;
};

class ISpecialFolder {
public:
    virtual ~ISpecialFolder() = default;
    // The folder's paths at this moment; none when it has none here.
    virtual std::vector<std::u16string> GetFolderPath(int id) = 0;
    // The id of exactly that name (case matters); 0 for none.
    virtual int GetFolderId(const std::u16string& name) = 0;
    // The first name in name order with that id; empty for none.
    virtual std::u16string GetFolderName(int id) = 0;
    // Appends the paths the text stands for: a leading macro's folders, each followed by the rest of
    // the text; else the pieces between ";" of its environment expansion when that changes it; else
    // the text itself. FOLDER_E_UNKNOWN_MACRO and FOLDER_E_NO_PATH after logging.
    virtual HRESULT ExpandMacros(const std::u16string& text, std::vector<std::u16string>* out) = 0;
    // Appends one entry per folder name, in name order, with its paths resolved now.
    virtual HRESULT GetEntries(std::vector<std::shared_ptr<ISpecialFolderEntry>>* out) = 0;
    virtual std::u16string MakeMacro(const std::u16string& name) = 0;
};

}  // namespace INTERNAL_IFC
