#pragma once
// The file list manager: a search expression may name a list file, "=" followed by a path with a
// drive or share root ("=C:\lists\names.txt"), whose lines are the terms to look for. The manager
// recognises such references, turns a list file into one expression of the requested type
// (EngineKinds.h), and splits expressions into their top-level alternatives.
//
// Ownership: made by WORDMILL::CreateFileListMgr; the caller owns it. The configuration passed to
// ExtractAlternations is borrowed for the call.
//
// Threads: one manager serves one thread at a time; it takes no lock.
//
// The order of the operations in the interface is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/StatusCodes.h"

namespace INTERNAL_IFC {

class IConfigDataMgr;

// A list file that names itself, directly or through other list files, nests no deeper than this.
inline constexpr int kMaxFileListDepth = 16;

class IFileListMgr {
public:
    virtual ~IFileListMgr() = default;
    // "=" followed by a path with a drive or share root.
    virtual bool IsFileList(const CStringW& text) = 0;
    // For a file-list reference (or any text when force is set): loads the list file and hands back
    // the expression its lines make and that expression's type; otherwise the text and the type
    // unchanged. On failure *resolvedText is untouched, *errorText (may be null) receives the message
    // and its HRESULT is returned.
    virtual HRESULT Resolve(const CStringW& text, int type, CStringW* resolvedText, int* resolvedType,
                            CStringW* errorText, bool force) = 0;
    // Appends the top-level alternatives of the expression; alternatives is not cleared. The
    // configuration is used for the boolean types only.
    virtual HRESULT ExtractAlternations(const std::shared_ptr<IConfigDataMgr>& config, int type,
                                        const CStringW& expression, std::vector<CStringW>* alternatives) = 0;
    // The expression of the type's family that the text of a list file makes, and its type.
    virtual CStringW BuildListExpression(const CStringW& listText, int type, int* resultType) = 0;
};

}  // namespace INTERNAL_IFC
